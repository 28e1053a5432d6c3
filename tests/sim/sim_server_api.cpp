// The simulated server on the bot API: the key, the entry into the chat, and the bot's chat requests,
// each answered with its request id and a status before what it made happen.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <iterator>
#include <utility>

#include "sim/sim_server.h"
#include "testserver/api_messages.h"

namespace morva::sim {

namespace {

using testserver::ApiRequest;
using testserver::ApiStatus;

constexpr std::string_view Authenticate = "Botapiauth.AuthenticateRequest";
constexpr std::string_view Connect = "Botapichat.ConnectRequest";
constexpr std::string_view SetModerator = "Botapichat.SendSetModeratorRequest";
// Says nothing against the key: the bot tries again after its back-off.
constexpr ApiStatus RequestTimedOut{6, 5};

// The answer to the key as the simulation chose the logon's answer: a wrong account or password is a
// refused key, a result the bot does not know a time-out.
ApiStatus keyAnswer(LogonAnswer answer) {
    switch (answer) {
        case LogonAnswer::Accept:
            return testserver::Success;
        case LogonAnswer::WrongAccount:
            return testserver::NotConnected;
        case LogonAnswer::WrongPassword:
            return testserver::BadRequest;
        case LogonAnswer::UnknownResult:
        case LogonAnswer::Silent:  // which answers nothing at all
            break;
    }
    return RequestTimedOut;
}

// A chat request, what it needs of its payload, and the line of the text protocol it stands for: the
// verb, the member its user_id names, then its text.
struct ChatCommand {
    std::string_view command;
    std::string_view verb;
    bool member;
    const char* text;  // the payload's field of text, if it needs one
};
constexpr ChatCommand ChatCommands[] = {
    {"Botapichat.SendMessageRequest", "", false, "message"},
    {"Botapichat.SendEmoteRequest", "/me ", false, "message"},
    {"Botapichat.SendWhisperRequest", "/w ", true, "message"},
    {"Botapichat.KickUserRequest", "/kick ", true, nullptr},
    {"Botapichat.BanUserRequest", "/ban ", true, nullptr},
    {"Botapichat.UnbanUserRequest", "/unban ", false, "toon_name"},
    {SetModerator, "/designate ", true, nullptr},
};

}  // namespace

// A server that keeps silent on the logon answers no key.
void SimServer::apiMessage(const std::string& text) {
    const ApiRequest request = testserver::ReadRequest(text);
    if (!request.wellFormed) noteUnoffered("a message that is no request: " + text.substr(0, 60));
    if (request.command == Authenticate && options_.answer == LogonAnswer::Silent) return;
    handling_ = true;
    refused_ = false;
    const ApiStatus status = request.wellFormed ? apiAnswer(request) : testserver::BadRequest;
    handling_ = false;
    noteRepeat(text, status == testserver::RateLimited);
    say(testserver::Serialized(testserver::ResponseTo(request, status)));
    outbox_ += std::exchange(pending_, {});
}

void SimServer::noteUnoffered(const std::string& what) {
    if (!unoffered_) unoffered_ = what;
}

void SimServer::noteRepeat(const std::string& message, bool rateLimited) {
    const auto [sent, first] = received_.try_emplace(message, rateLimited);
    if (first) return;
    if (!sent->second && !sentAgain_) sentAgain_ = message.substr(0, 80);
    sent->second = false;
}

// A request past the quota is answered "hit rate limit" and not carried out.
ApiStatus SimServer::apiAnswer(const ApiRequest& request) {
    const bool logon = request.command == Authenticate || request.command == Connect;
    if (!logon) return chatRequest(request);
    if (!rate_.admit(nowMs_)) return testserver::RateLimited;
    return request.command == Authenticate ? authenticate(request.payload) : enterChat();
}

// Only the one key is ever accepted; a refused one may be followed by another.
ApiStatus SimServer::authenticate(const nlohmann::json& payload) {
    if (authenticated_) return testserver::BadRequest;
    if (testserver::TextOf(payload, "api_key") != ApiKey) return testserver::NotConnected;
    authenticated_ = options_.answer == LogonAnswer::Accept;
    return keyAnswer(options_.answer);
}

ApiStatus SimServer::enterChat() {
    if (!authenticated_) return testserver::NotConnected;
    if (loggedOn_) return testserver::BadRequest;
    decideLogon("[B]" + std::string(ApiAccount));
    enter(options_.channel);
    return here() ? testserver::Success : testserver::BadRequest;
}

// A chat request is recorded before the quota is checked: it is what the bot asked for all the same.
ApiStatus SimServer::chatRequest(const ApiRequest& request) {
    const auto command = std::ranges::find(ChatCommands, request.command, &ChatCommand::command);
    if (command == std::end(ChatCommands)) {
        noteUnoffered(request.command);
        return testserver::BadRequest;
    }
    if (!loggedOn_) sentEarly(request.command);
    if (!loggedOn_ || !here()) return testserver::NotConnected;
    const SimMember* member = command->member ? memberOf(request.payload) : nullptr;
    const auto text = command->text ? testserver::TextOf(request.payload, command->text) : std::nullopt;
    if ((command->member && !member) || (command->text && !text)) return testserver::BadRequest;
    const std::string line = std::string(command->verb) + (member ? member->name : "") +
                             (member && text ? " " : "") + text.value_or("");
    if (command->verb.empty() && commandAt(line) != std::string::npos) {
        noteUnoffered(line);
        return testserver::BadRequest;
    }
    requests_.push_back(line);
    if (!rate_.admit(nowMs_)) return testserver::RateLimited;
    if (command->command == SetModerator) {
        handOver(member->name);
    } else {
        carryOut(line);
    }
    return refused_ ? testserver::BadRequest : testserver::Success;
}

const SimMember* SimServer::memberOf(const nlohmann::json& payload) const {
    const auto id = testserver::UserIdOf(payload);
    const SimChannel* channel = here();
    if (!id || !channel) return nullptr;
    const auto found = std::ranges::find(channel->members(), *id, &SimMember::id);
    return found == channel->members().end() ? nullptr : &*found;
}

void SimServer::say(const std::string& message) {
    (handling_ ? pending_ : outbox_) += message + '\n';
}

}  // namespace morva::sim
