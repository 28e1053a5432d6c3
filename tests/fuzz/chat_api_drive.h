#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace morva::testing {

// What a bot-API session made of a run of messages.
struct ApiOutcome {
    std::size_t badMessages = 0;
    // Each chat event described, read while its views were valid.
    std::vector<std::string> chatEvents;
};

// Feeds each line of input as one whole message to a bot-API session: one that has only sent its key
// (loggedOn false), or one logged on as [B]bot in "Op Test" with Ann (id 7) there and requests 3 to
// 6 waiting (talk, a whisper to Ann, a kick of Ann, an unban of Joe). After each message it asks for
// a request made of that line too. Stops the run when the session breaks a promise: an exception, a
// bad message shown unbounded, with control bytes or with the key, bytes to send that are not one
// JSON object, an event about a member that names none (or shows one without flags and product), or
// a message left unread.
ApiOutcome RunApiMessages(std::string_view input, bool loggedOn);

}  // namespace morva::testing
