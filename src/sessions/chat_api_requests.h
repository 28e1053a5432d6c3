#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "sessions/chat_api_json.h"
#include "sessions/chat_api_members.h"
#include "sessions/chat_request.h"

namespace morva::api {

// The commands of the bot API's messages.
namespace commands {
inline constexpr std::string_view Authenticate = "Botapiauth.AuthenticateRequest";
inline constexpr std::string_view Connect = "Botapichat.ConnectRequest";
inline constexpr std::string_view SendMessage = "Botapichat.SendMessageRequest";
inline constexpr std::string_view SendEmote = "Botapichat.SendEmoteRequest";
inline constexpr std::string_view SendWhisper = "Botapichat.SendWhisperRequest";
inline constexpr std::string_view KickUser = "Botapichat.KickUserRequest";
inline constexpr std::string_view BanUser = "Botapichat.BanUserRequest";
inline constexpr std::string_view UnbanUser = "Botapichat.UnbanUserRequest";
inline constexpr std::string_view SendSetModerator = "Botapichat.SendSetModeratorRequest";

inline constexpr std::string_view ConnectEvent = "Botapichat.ConnectEventRequest";
inline constexpr std::string_view DisconnectEvent = "Botapichat.DisconnectEventRequest";
inline constexpr std::string_view UserUpdateEvent = "Botapichat.UserUpdateEventRequest";
inline constexpr std::string_view UserLeaveEvent = "Botapichat.UserLeaveEventRequest";
inline constexpr std::string_view MessageEvent = "Botapichat.MessageEventRequest";
}  // namespace commands

// The command of the response that answers a request's command: "...Request" becomes "...Response".
std::string ResponseTo(std::string_view requestCommand);

// A whisper the server carried out is shown as the other protocols' echo of it.
struct Whispered {
    std::string name, text;
};

// A request of the chat as the bot API takes it.
struct ApiRequest {
    std::string_view command;
    Json payload;
    std::optional<Whispered> whisper;
};

// What the API makes of a request (a raw line read as typed first): members are named by their ids,
// a kick's or ban's reason is dropped (the API takes none).
std::variant<ApiRequest, Refusal> ApiRequestOf(const ChatRequest& request, const Members& members);

// A request sent and not yet answered.
struct Waiting {
    std::string command;
    // The chat line it was made from, and its bytes: what a rate limit sends once more. The logon's
    // requests keep no bytes: the authentication holds the key.
    std::string line, bytes;
    std::optional<Whispered> whisper;
    bool sentAgain = false;
};

// The requests waiting for their responses, by request id. Ids count up from 1 per connection; at
// most MaxWaiting wait, and the oldest is forgotten for a new one (a request the send queue dropped is
// never answered).
class WaitingRequests {
public:
    static constexpr std::size_t MaxWaiting = 256;

    std::uint64_t add(Waiting waiting);
    Waiting* find(std::uint64_t id);
    void remove(std::uint64_t id) { waiting_.erase(id); }
    void clear();

private:
    std::map<std::uint64_t, Waiting> waiting_;
    std::uint64_t lastId_ = 0;
};

}  // namespace morva::api
