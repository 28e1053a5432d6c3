#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "sessions/chat_request.h"

namespace morva {

// What a chat line does, read from its start the way the servers read it.
enum class LineKind {
    Talk,       // no leading "/"
    Emote,      // "/me text", "/emote text"
    Whisper,    // "/w name text" and its other spellings
    KickOrBan,  // "/kick name reason", "/ban name reason"
    Command,    // any other slash line
};

struct LineShape {
    LineKind kind;
    // The bytes every piece of the line repeats: "/w name ", "/me ", or "/kick name " before a reason.
    std::size_t prefix;
};

LineShape ShapeOf(const std::string& line);

// Servers refuse a line longer than they allow. Talk, emotes and whispers longer than maxLine bytes
// become several lines, each with the line's prefix, split at the last blank that lets a piece fit
// (else at the limit, never inside a UTF-8 character); a kick or ban loses the end of its reason, never
// any of the name. Other lines, and every line while maxLine is 0 or less, stay as they are.
std::vector<std::string> ChatPieces(const std::string& line, int maxLine);
// The same for a request, each piece a request of its kind: a say, an emote or a whisper splits its
// text, a kick or a ban cuts its reason, a raw line goes as the operator's line above.
std::vector<ChatRequest> ChatPieces(const ChatRequest& request, int maxLine);

}  // namespace morva
