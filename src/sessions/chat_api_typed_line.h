#pragma once

#include "sessions/chat_request.h"

namespace morva {

// The request a raw line stands for on the bot API, which has no server commands to take it as
// typed: talk; "/me" or "/emote TEXT"; "/w", "/whisper", "/m" or "/msg NAME TEXT"; "/kick" or
// "/ban NAME [reason]"; "/unban" or "/designate NAME" (words after the name are dropped, as the
// servers drop them). Any other slash line, and one without the name or the text it needs, stays the
// raw line it is; so does every request that is not a raw line.
ChatRequest TypedRequest(const ChatRequest& request);

}  // namespace morva
