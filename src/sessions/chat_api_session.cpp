#include "sessions/chat_api_session.h"

namespace morva {

using namespace api;

namespace {

const Json EmptyPayload = Json::object();

// Mentions of the key become "<key>", so that no excerpt of a message shows it.
std::string withoutKey(std::string text, const std::string& key) {
    if (key.empty()) return text;
    for (std::size_t at = 0; (at = text.find(key, at)) != std::string::npos;)
        text.replace(at, key.size(), "<key>");
    return text;
}

// A request of the logon: nothing to send again, and the authentication's bytes hold the key.
Waiting logonRequest(std::string_view command) {
    return Waiting{std::string(command), {}, {}, std::nullopt, false};
}

ChatEvent viewOf(const OwnedChatEvent& owned) {
    ChatEvent event;
    event.id = owned.id;
    if (owned.name) event.name = *owned.name;
    event.flags = owned.flags;
    event.product = owned.product;
    event.text = owned.text;
    return event;
}

}  // namespace

void ChatApiSession::start(const ConnectionParameters& parameters) {
    reset();
    apiKey_ = parameters.ApiKey;
    pending_.push_back(LogonStep::SendingApiKey);
    pending_.push_back(SendNow{request(commands::Authenticate, {{"api_key", apiKey_}},
                                       logonRequest(commands::Authenticate), false)});
    pending_.push_back(LogonSentWithJoin{});
}

void ChatApiSession::feed(std::string_view message) {
    unread_.push_back({std::string(message), nowMs_});
    unreadBytes_ += message.size();
}

// A message gives its outputs one by one; a chat event's strings move to where its views point.
std::optional<SessionOutput> ChatApiSession::next() {
    while (pending_.empty()) {
        if (unread_.empty()) return std::nullopt;
        const Unread unread = std::move(unread_.front());
        unread_.pop_front();
        unreadBytes_ -= unread.message.size();
        handle(unread);
    }
    Output output = std::move(pending_.front());
    pending_.pop_front();
    auto* owned = std::get_if<OwnedChatEvent>(&output);
    if (!owned) return std::get<SessionOutput>(std::move(output));
    current_ = std::move(*owned);
    return viewOf(current_);
}

void ChatApiSession::reset() {
    unread_.clear();
    unreadBytes_ = 0;
    pending_.clear();
    channel_.reset();
    waiting_.clear();
}

std::variant<Outgoing, Refusal> ChatApiSession::bytesOf(const ChatRequest& chatRequest) const {
    auto made = ApiRequestOf(chatRequest, channel_.members());
    if (const auto* why = std::get_if<Refusal>(&made)) return *why;
    auto& api = std::get<ApiRequest>(made);
    Waiting waiting{std::string(api.command), SingleLine(chatRequest), {}, std::move(api.whisper), false};
    return Outgoing{request(api.command, api.payload, std::move(waiting), true), std::nullopt};
}

std::string ChatApiSession::request(std::string_view command, const Json& payload, Waiting waiting,
                                    bool keepBytes) const {
    const std::uint64_t id = waiting_.add(std::move(waiting));
    std::string bytes = MessageText(command, id, payload);
    if (keepBytes) waiting_.find(id)->bytes = bytes;
    return bytes;
}

// A message that echoes the key is read with the key blotted out, so that nothing made of it shows
// the key.
void ChatApiSession::handle(const Unread& unread) {
    const std::string& message = unread.message;
    if (apiKey_.empty() || message.find(apiKey_) == std::string::npos) return read(message, unread.atMs);
    read(withoutKey(message, apiKey_), unread.atMs);
}

// Nothing a message holds escapes as an exception: what cannot be used is told and passed by.
void ChatApiSession::read(const std::string& message, long long atMs) {
    const Json parsed = Json::parse(message, nullptr, false);
    if (parsed.is_discarded()) return malformed("not JSON", message);
    try {
        dispatch(parsed, atMs);
    } catch (const MalformedMessage& e) {
        malformed(e.what(), message);
    } catch (const Json::exception&) {
        malformed("a value of an unexpected type", message);
    }
}

void ChatApiSession::dispatch(const Json& message, long long atMs) {
    if (!message.is_object()) throw MalformedMessage("not a JSON object");
    const std::string& command = StringOf(RequiredField(message, {"command"}), "command");
    const Json* payload = FieldOf(message, {"payload"});
    if (!payload || payload->is_null()) payload = &EmptyPayload;
    if (!payload->is_object()) throw MalformedMessage("\"payload\" is not an object");
    if (command.ends_with("Response")) return responded(command, message);
    channel_.handle(command, *payload, pending_, atMs);
}

void ChatApiSession::responded(const std::string& command, const Json& message) {
    const std::uint64_t id = IdOf(RequiredField(message, {"request_id", "requestId"}), "request_id");
    Waiting* waiting = waiting_.find(id);
    if (!waiting) throw MalformedMessage("a response to no waiting request (" + std::to_string(id) + ")");
    if (ResponseTo(waiting->command) != command)
        throw MalformedMessage("a response of another command than request " + std::to_string(id) + "'s");
    answered(id, *waiting, StatusOf(message));
}

// A rate limit sends the request once more, and gives it up when it is refused again.
void ChatApiSession::answered(std::uint64_t id, Waiting& waiting, ApiStatus status) {
    if (status == HitRateLimit && !waiting.sentAgain && !waiting.bytes.empty()) {
        waiting.sentAgain = true;
        pending_.push_back(RateLimited{waiting.command, waiting.line, waiting.bytes});
        return;
    }
    Waiting done = std::move(waiting);
    waiting_.remove(id);
    if (done.command == commands::Authenticate) return authenticated(status);
    if (done.command == commands::Connect) return connected(status);
    if (status == HitRateLimit) {
        pending_.push_back(RateLimited{done.command, done.line, {}});
    } else if (!status.succeeded()) {
        pending_.push_back(RequestFailed{done.command, done.line, status});
    } else if (done.whisper) {
        pending_.push_back(OwnedChatEvent{EventId::WhisperSent, done.whisper->name, std::nullopt,
                                          std::nullopt, done.whisper->text});
    }
}

// A time-out or a rate limit says nothing against the key: the bot tries again after its back-off.
void ChatApiSession::authenticated(ApiStatus status) {
    if (status == RequestTimedOut || status == HitRateLimit) {
        pending_.push_back(LogonFailed{std::nullopt, status});
    } else if (!status.succeeded()) {
        pending_.push_back(LogonRefused{Credential::ApiKey});
    } else {
        pending_.push_back(LogonStep::EnteringChat);
        pending_.push_back(
            SendNow{request(commands::Connect, EmptyPayload, logonRequest(commands::Connect), false)});
    }
}

void ChatApiSession::connected(ApiStatus status) {
    if (!status.succeeded()) pending_.push_back(LogonFailed{std::nullopt, status});
}

// The key may come in other spellings of JSON (escapes) and be read into what was wrong.
void ChatApiSession::malformed(std::string_view what, const std::string& message) {
    pending_.push_back(BadMessage{Excerpt(withoutKey(std::string(what), apiKey_), 2 * ExcerptBytes),
                                  Excerpt(message, ExcerptBytes)});
}

}  // namespace morva
