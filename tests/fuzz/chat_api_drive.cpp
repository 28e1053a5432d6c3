/*
 * Drives a bot-API session with fuzz input and turns each promise the session makes into a trap.
 * RunApiMessages starts the session with a fixed key, can feed it a logon and queue four requests,
 * then feeds the input one line at a time as whole messages. After each feed, drain checks every
 * output by its kind, and ask checks a raw request built from the same line.
 */
#include "chat_api_drive.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "fuzz_input.h"
#include "sessions/chat_api_session.h"
#include "sessions/overloaded.h"

namespace morva::testing {

namespace {

// The key the session is started with; harmless fails any text that contains it.
constexpr std::string_view Key = "FUZZKEY-5f3a9c1e77";

// The messages a logged-on run starts with.
const char* const Logon[] = {
    R"({"command":"Botapiauth.AuthenticateResponse","request_id":1})",
    R"({"command":"Botapichat.ConnectResponse","request_id":2})",
    R"({"command":"Botapichat.UserUpdateEventRequest","payload":{"user_id":1,"toon_name":"[B]bot","flag":["Moderator"]}})",
    R"({"command":"Botapichat.ConnectEventRequest","payload":{"channel":"Op Test"}})",
    R"({"command":"Botapichat.UserUpdateEventRequest","payload":{"user_id":7,"toon_name":"Ann","flag":[]}})",
};

void check(bool promise) {
    if (!promise) __builtin_trap();
}

// Text passes only when it fits in maxBytes, holds no key and has no control byte: a line feed
// (0x0A) or DEL fails it, a space passes.
bool harmless(std::string_view text, std::size_t maxBytes) {
    if (text.size() > maxBytes || text.find(Key) != std::string_view::npos) return false;
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    return true;
}

// The chat drops a shown or joined member without flags and product, and an event about a member
// without a name.
bool wellFormed(const ChatEvent& e) {
    // Channel, Info and Error events must name no member.
    switch (e.id) {
        case EventId::Channel:
        case EventId::Info:
        case EventId::Error:
            return !e.name;
        case EventId::ShowUser:
        case EventId::Join:
            return e.name && !e.name->empty() && e.flags && e.product;
        default:
            return e.name && !e.name->empty();
    }
}

// With exceptions off, nlohmann returns a discarded value for malformed input, which is not an
// object; a well-formed array fails too.
bool oneJsonObject(const std::string& bytes) {
    return nlohmann::json::parse(bytes, nullptr, false).is_object();
}

// Pulls outputs until next() has none. A bad message's description may run to twice the excerpt
// bound, and kinds other than the four handled here go unchecked.
void drain(ChatApiSession& session, ApiOutcome& outcome) {
    while (const auto output = session.next()) {
        std::visit(Overloaded{
                       [&](const ChatEvent& e) {
                           check(wellFormed(e));
                           outcome.chatEvents.push_back(Describe(e));
                       },
                       [&](const BadMessage& e) {
                           check(harmless(e.what, 2 * ChatApiSession::ExcerptBytes));
                           check(harmless(e.excerpt, ChatApiSession::ExcerptBytes));
                           ++outcome.badMessages;
                       },
                       [&](const SendNow& e) { check(oneJsonObject(e.bytes)); },
                       [&](const RateLimited& e) { check(e.bytes.empty() || oneJsonObject(e.bytes)); },
                       [](const auto&) {},
                   },
                   *output);
    }
}

void ask(ChatApiSession& session, const ChatRequest& request) {
    const auto made = session.bytesOf(request);
    if (const auto* outgoing = std::get_if<Outgoing>(&made)) check(oneJsonObject(outgoing->bytes));
}

}  // namespace

ApiOutcome RunApiMessages(std::string_view input, bool loggedOn) {
    ChatApiSession session;
    ConnectionParameters parameters;
    parameters.protocol = Protocol::ChatApi;
    parameters.ApiKey = Key;
    session.start(parameters);
    ApiOutcome outcome;
    drain(session, outcome);
    if (loggedOn) {
        for (const char* message : Logon) session.feed(message);
        drain(session, outcome);
        for (const ChatRequest& request :
             std::vector<ChatRequest>{requests::Say{"hello"}, requests::Whisper{"Ann", "psst"},
                                      requests::Kick{"Ann", ""}, requests::Unban{"Joe"}})
            ask(session, request);
        // Clears what the logon produced, so the outcome covers only the fuzz input.
        outcome = {};
    }
    while (!input.empty()) {
        // A missing newline gives npos, which is clamped to the input's size, and the removal is
        // clamped as well, so a last line with no newline empties the input: a, newline, b feeds a
        // and then b.
        const std::size_t end = std::min(input.find('\n'), input.size());
        const std::string_view message = input.substr(0, end);
        input.remove_prefix(std::min(end + 1, input.size()));
        session.feed(message);
        drain(session, outcome);
        // The session must have consumed each whole message it was fed.
        check(session.unhandled() == 0);
        ask(session, requests::Raw{std::string(message)});
    }
    return outcome;
}

}  // namespace morva::testing
