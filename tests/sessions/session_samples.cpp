/*
 * Builds the raw bytes that the session tests feed to readers, and turns what the readers give
 * back into one-line strings so a test can compare whole vectors of text. Dword and Packet set the
 * binary frame layout, and ChatEventPacket and FriendAddedMessage build on it. All three variant
 * Describe overloads route through one overloaded visitor, so they share their wording.
 */
#include "sessions/session_samples.h"

#include "sessions/overloaded.h"

namespace morva::testing {

std::string Dword(std::uint32_t value) {
    std::string bytes;
    // Takes the low byte first: 0x01020304 gives the bytes 04 03 02 01.
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

std::string Packet(std::uint8_t id, const std::string& body) {
    // The length counts the four header bytes too, so a 10-byte body gives 14, written as 0E 00;
    // only the low 16 bits of a larger length are kept.
    const std::size_t length = body.size() + 4;
    return std::string{'\xFF', static_cast<char>(id), static_cast<char>(length & 0xFF),
                       static_cast<char>((length >> 8) & 0xFF)} +
           body;
}

std::string ChatEventPacket(std::uint32_t eventId, std::uint32_t flags, std::uint32_t ping,
                            const std::string& name, const std::string& text) {
    // The fields go in the order event id, flags, ping, then the three filler dwords, then name
    // and text, each closed by a NUL.
    return Packet(0x0F, Dword(eventId) + Dword(flags) + Dword(ping) + Dword(0x0100007F) + Dword(0xBAADF00D) +
                            Dword(0x4C4C554E) + name + '\0' + text + '\0');
}

std::string FriendAddedMessage(const std::string& account, const std::string& product,
                               const std::string& location) {
    const std::string body = account + '\0' + "\x01\x02" + product + location + '\0';
    // This uses the same header layout as Packet with id 0x67, written by hand. For account "Al"
    // and a product and location of four bytes each, the body is 3 + 2 + 4 + 4 + 1 = 14 bytes and
    // the length is 18.
    const std::size_t length = body.size() + 4;
    return std::string("\xFF\x67") + static_cast<char>(length & 0xFF) + static_cast<char>(length >> 8) + body;
}

std::string Describe(const ChatEvent& event) {
    std::string text = std::to_string(static_cast<long>(event.id));
    // Appends a labelled field only when the optional holds a value, so an absent field leaves no
    // trace in the line.
    const auto field = [&text](const char* label, const std::optional<std::string_view>& value) {
        if (value) text.append(" ").append(label).append("=").append(*value);
    };
    field("name", event.name);
    if (event.flags) text += " flags=" + FlagsText(*event.flags);
    if (event.product) text += " product=[" + event.product->code() + "]";
    if (event.toFriends) text += " to friends";
    // Ping and text are always written, even when zero or empty, which is why every expected chat
    // line ends in ping=... text=.
    return text + " ping=" + std::to_string(event.ping) + " text=" + std::string(event.text);
}

namespace {

using namespace std::string_literals;

std::string StepName(LogonStep step) {
    const char* names[] = {"sending auth info",   "auth info received", "auth info failed",
                           "sending logon proof", "sending join",       "logon reply received",
                           "sending account",     "joining channel",    "sending api key",
                           "entering chat"};
    // Indexes by the enum's underlying value, so the array must list the steps in the enum's
    // declaration order.
    return names[static_cast<int>(step)];
}

std::string StatusText(ApiStatus status) {
    return std::to_string(status.area) + "/" + std::to_string(status.code);
}

// std::visit calls the lambda that matches the held alternative. One visitor serves all three
// variant types, so every alternative of each must have an overload here, or the visit does not
// compile.
const Overloaded DescribeOne{
    [](const ChatEvent& e) { return Describe(e); },
    [](const AuthInfoReply& e) { return "auth info " + std::to_string(e.serverToken); },
    [](const AuthCheckReply& e) { return "auth check " + std::to_string(e.result); },
    [](const LogonReply& e) { return "logon " + std::to_string(e.result); },
    [](const BrokenStream& e) { return "broken " + std::to_string(e.length); },
    [](const OverlongLine&) { return "overlong"s; },
    [](const FriendAdded& e) { return "friend " + e.account + " " + e.product + " " + e.location; },
    [](LogonStep step) { return "step " + StepName(step); },
    [](const SendNow& s) { return "send " + s.bytes; },
    [](const SendRepeatedly& r) {
        return "repeat " + r.bytes + " every " + std::to_string(r.everyMs) + " for " +
               std::to_string(r.forMs);
    },
    [](const LogonSentWithJoin&) { return "logon sent with join"s; },
    [](const LogonAccepted& a) { return "accepted " + a.name; },
    [](const LogonFailed& f) {
        // A status takes precedence over a bare result.
        if (f.status) return "failed " + StatusText(*f.status);
        return f.result ? "failed " + std::to_string(*f.result) : "failed without a result"s;
    },
    [](const LogonRefused& r) {
        const char* names[] = {"account", "password", "api key"};
        return "refused "s + names[static_cast<int>(r.wrong)];
    },
    [](const RemovedFromChat&) { return "removed from chat"s; },
    [](const RequestFailed& f) {
        return "request failed " + f.command + " " + f.line + " " + StatusText(f.status);
    },
    [](const RateLimited& r) {
        // An empty bytes field marks a command the session gave up on; otherwise it holds what
        // will be sent again.
        return "rate limited " + r.command + " " + r.line +
               (r.bytes.empty() ? " given up"s : " again " + r.bytes);
    },
    [](const BadMessage& b) { return "bad message (" + b.what + ") " + b.excerpt; },
};

}  // namespace

std::string Describe(const BinaryEvent& event) {
    return std::visit(DescribeOne, event);
}

std::string Describe(const TextEvent& event) {
    return std::visit(DescribeOne, event);
}

std::string Describe(const SessionOutput& output) {
    return std::visit(DescribeOne, output);
}

}  // namespace morva::testing
