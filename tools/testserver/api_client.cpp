/*
 * Serves one bot-API WebSocket connection in the test server. Each text frame becomes a request,
 * passes the rate limit and the login-state checks, and is sent through Routes to a handler that
 * acts on the Server. Every request is answered. Events the request caused wait in pending_ and
 * follow the answer; events arriving at other times are sent at once. With pings off, the
 * connection falls silent once the bot is in the chat.
 */
#include "api_client.h"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <utility>

#include "api_events.h"
#include "server.h"

namespace testserver {

using nlohmann::json;

namespace {
constexpr const char* ConnectRequest = "Botapichat.ConnectRequest";
// The bot's product as members see it (on the chat protocols' wire, reversed).
constexpr const char* BotProduct = "TAHC";
// Far beyond any chat line: a bound on what one message may make the server hold.
constexpr quint64 MaxMessageBytes = 64 * 1024;

// A monotonic clock in milliseconds for the rate limiter.
long long nowMs() {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
}

// A missing payload or user_id reads as 0.
bool isUpdateOf(const json& message, std::uint32_t id) {
    return message.value("command", "") == UserUpdateEvent &&
           message.value("payload", json::object()).value("user_id", std::uint32_t{0}) == id;
}
}  // namespace

// Each route names its command, the state it needs and its handler; lookup is a linear search by
// exact name.
const ApiClient::Route ApiClient::Routes[] = {
    {"Botapiauth.AuthenticateRequest", Needs::Nothing, &ApiClient::authenticate},
    {ConnectRequest, Needs::Account, &ApiClient::enterChat},
    {"Botapichat.DisconnectRequest", Needs::Chat, &ApiClient::leaveChat},
    {"Botapichat.SendMessageRequest", Needs::Chat, &ApiClient::sendMessage},
    {"Botapichat.SendEmoteRequest", Needs::Chat, &ApiClient::sendEmote},
    {"Botapichat.SendWhisperRequest", Needs::Chat, &ApiClient::sendWhisper},
    {"Botapichat.KickUserRequest", Needs::Chat, &ApiClient::kickUser},
    {"Botapichat.BanUserRequest", Needs::Chat, &ApiClient::banUser},
    {"Botapichat.UnbanUserRequest", Needs::Chat, &ApiClient::unbanUser},
    {"Botapichat.SendSetModeratorRequest", Needs::Chat, &ApiClient::setModerator},
};

ApiClient::ApiClient(Server& server, const ApiOptions& options, QWebSocket* socket,
                     std::function<void(const ApiClient&)> ended)
    : server_(server),
      options_(options),
      socket_(socket),
      ended_(std::move(ended)),
      rate_(options.rateRequests, options.rateWindowMs) {
    // Caps each incoming message and frame at 64 KiB.
    socket_->setMaxAllowedIncomingMessageSize(MaxMessageBytes);
    socket_->setMaxAllowedIncomingFrameSize(MaxMessageBytes);
    connect(socket_, &QWebSocket::textMessageReceived, this,
            [this](const QString& text) { handle(ReadRequest(text.toUtf8().toStdString())); });
    // The API speaks in text frames only.
    connect(socket_, &QWebSocket::binaryMessageReceived, this, [this] { handle(ApiRequest{}); });
    connect(socket_, &QWebSocket::disconnected, this, [this] { gone(); });
    connect(&pings_, &QTimer::timeout, this, [this] { socket_->ping(); });
    if (options_.pings) pings_.start(options_.pingIntervalMs);
}

ApiClient::~ApiClient() {
    socket_->deleteLater();
}

// handling_ is set around run so that queue holds events back until the answer is sent.
// std::exchange empties pending_ before the flush, and events then go out in order. Without pings,
// a connect that left the bot in the chat turns the connection silent after this flush.
void ApiClient::handle(const ApiRequest& request) {
    if (silent_) return;
    handling_ = true;
    const ApiStatus status = run(request);
    handling_ = false;
    send(ResponseTo(request, status));
    for (const json& message : std::exchange(pending_, {})) send(message);
    if (!options_.pings && member_ && request.command == ConnectRequest) silent_ = true;
}

ApiStatus ApiClient::run(const ApiRequest& request) {
    // Checks run in a fixed order, and every request costs rate first, even a malformed one.
    // Before authentication, every request except authenticate gets NotConnected; for example, an
    // unknown command gives NotConnected before login and BadRequest after it.
    if (!rate_.admit(nowMs())) return RateLimited;
    if (!request.wellFormed) return BadRequest;
    const auto route = std::find_if(std::begin(Routes), std::end(Routes),
                                    [&](const Route& r) { return request.command == r.command; });
    if (!account_ && (route == std::end(Routes) || route->needs != Needs::Nothing)) return NotConnected;
    if (route == std::end(Routes)) return BadRequest;
    if (route->needs == Needs::Chat && !member_) return NotConnected;
    // Calls the route's member-function pointer on this object.
    return (this->*route->handler)(request.payload);
}

// A refused key is answered and nothing else happens; the client may try another.
ApiStatus ApiClient::authenticate(const json& payload) {
    // A second authenticate is refused once an account is set.
    if (account_) return BadRequest;
    const auto key = payload.find("api_key");
    if (key == payload.end() || !key->is_string()) return BadRequest;
    account_ = options_.accountOf(key->get<std::string>());
    return account_ ? Success : NotConnected;
}

// The bot's own update goes first, then the channel, then the members already there.
ApiStatus ApiClient::enterChat(const json&) {
    if (member_) return BadRequest;
    // The member is named "[B]" followed by the account name.
    member_ = &server_.addLinkedMember(*this, "[B]" + *account_);
    member_->product = BotProduct;
    server_.join(*member_, options_.channel);
    // A banned bot is removed again at once, and its connect is answered BadRequest.
    if (member_->channel.empty()) {  // banned: the server has said so
        outOfChat();
        return BadRequest;
    }
    const std::uint32_t self = member_->id;
    // Join events were queued in pending_ because handling_ is true. stable_partition moves the
    // bot's own user updates to the front and keeps every other event in order.
    std::stable_partition(pending_.begin(), pending_.end(),
                          [self](const json& message) { return isUpdateOf(message, self); });
    return Success;
}

ApiStatus ApiClient::leaveChat(const json&) {
    outOfChat();
    return Success;
}

ApiStatus ApiClient::sendMessage(const json& payload) {
    const auto text = TextOf(payload, "message");
    if (!text) return BadRequest;
    server_.talk(*member_, *text);
    return Success;
}

ApiStatus ApiClient::sendEmote(const json& payload) {
    const auto text = TextOf(payload, "message");
    if (!text) return BadRequest;
    server_.emote(*member_, *text);
    return Success;
}

ApiStatus ApiClient::sendWhisper(const json& payload) {
    const auto text = TextOf(payload, "message");
    // The route guarantees member_ here, which target needs.
    Client* to = target(payload);
    if (!text || !to) return BadRequest;
    server_.whisper(*member_, *to, *text);
    return Success;
}

ApiStatus ApiClient::kickUser(const json& payload) {
    Client* member = target(payload);
    // The third argument chooses a kick (false) or a ban (true).
    return member && server_.kickOrBan(*member_, *member, false) ? Success : BadRequest;
}

ApiStatus ApiClient::banUser(const json& payload) {
    Client* member = target(payload);
    return member && server_.kickOrBan(*member_, *member, true) ? Success : BadRequest;
}

ApiStatus ApiClient::unbanUser(const json& payload) {
    const auto name = TextOf(payload, "toon_name");
    return name && server_.unban(*member_, *name) ? Success : BadRequest;
}

ApiStatus ApiClient::setModerator(const json& payload) {
    Client* member = target(payload);
    return member && server_.handOver(*member_, *member) ? Success : BadRequest;
}

Client* ApiClient::target(const json& payload) const {
    const auto id = UserIdOf(payload);
    // Members are looked up relative to the bot's own member.
    return id ? server_.memberById(*member_, *id) : nullptr;
}

void ApiClient::deliver(const ChatEvent& event) {
    // Events with no API form are dropped.
    if (auto message = ApiEventOf(event)) queue(std::move(*message));
}

void ApiClient::close() {
    socket_->close();
}

void ApiClient::expelled() {
    // The disconnect event is queued before the member is removed. If a request is being handled,
    // it waits in pending_ behind the answer.
    queue(Event(DisconnectEvent, json::object()));
    outOfChat();
}

// The member is logged off and forgotten; the connection stays, and may enter the chat again.
void ApiClient::outOfChat() {
    // Does nothing when the bot is not in the chat, so repeated calls are harmless.
    if (!member_) return;
    server_.gone(*member_);
    member_ = nullptr;
}

void ApiClient::queue(json message) {
    if (handling_) {
        pending_.push_back(std::move(message));
    } else {
        send(message);
    }
}

void ApiClient::send(const json& message) {
    // A silent connection drops every outgoing message.
    if (!silent_) socket_->sendTextMessage(QString::fromStdString(Serialized(message)));
}

void ApiClient::gone() {
    pings_.stop();
    outOfChat();
    // std::exchange clears ended_ before the call, so the callback runs only once even if gone
    // runs again.
    if (ended_) std::exchange(ended_, nullptr)(*this);
}

}  // namespace testserver
