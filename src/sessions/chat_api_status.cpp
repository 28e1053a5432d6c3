/*
 * Gives each of the four known bot-API statuses its wording by exact area and code; any other
 * status, success included, reads "error".
 */
#include "sessions/chat_api_status.h"

namespace morva {

std::string_view MeaningOf(ApiStatus status) {
    if (status == NotConnectedToChat) return "not connected to chat";
    if (status == BadRequest) return "bad request";
    if (status == RequestTimedOut) return "request timed out";
    if (status == HitRateLimit) return "hit rate limit";
    return "error";
}

}  // namespace morva
