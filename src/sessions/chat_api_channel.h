#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "sessions/chat_api_json.h"
#include "sessions/chat_api_members.h"
#include "sessions/chat_api_user.h"
#include "sessions/chat_event.h"
#include "sessions/session_output.h"

namespace morva::api {

// A chat event that holds its own strings, while it waits to be taken out of the session.
struct OwnedChatEvent {
    EventId id{};
    std::optional<std::string> name;
    std::optional<UserFlags> flags;
    std::optional<ProductCode> product;
    std::string text;
};
using Output = std::variant<SessionOutput, OwnedChatEvent>;
using Outputs = std::deque<Output>;

// The bot API's events of the channel, made into the chat events of every protocol. The first user
// update names the bot; the channel's event shows whom the bot knows by then; the members' updates
// that follow at once are the members already there (shown), later ones joins. Only timing tells the
// two apart: the listing ends at the first other event or at a pause of ListingPauseMs. An update of
// a known member changes its flags or product.
class ChannelEvents {
public:
    // The server lists the members in one burst; a new member after a pause this long has joined.
    static constexpr long long ListingPauseMs = 1000;

    // Handles one server event (its command ends in "EventRequest") that came at atMs. Throws
    // MalformedMessage, having made no output, for an event it cannot use.
    void handle(std::string_view command, const Json& payload, Outputs& out, long long atMs);
    void reset();
    const Members& members() const { return members_; }

private:
    // Whether the update was of a new member: the listing of those already there goes on.
    bool userUpdate(const Json& payload, Outputs& out);
    void newMember(const UserUpdate& update, Outputs& out);
    void entered(const Json& payload, Outputs& out);
    void left(const Json& payload, Outputs& out);
    void message(const Json& payload, Outputs& out);

    Members members_;
    bool named_ = false;
    bool inChannel_ = false;
    bool listing_ = false;
    long long listedAtMs_ = 0;
};

}  // namespace morva::api
