/*
 * Drives the text protocol for one connection. start queues the logon steps and outputs, next
 * hands those out before any event parsed from fed bytes, and reset drops both.
 */
#include "sessions/text_session.h"

namespace morva {

namespace {
constexpr std::string_view LineEnd = "\r\n";
}

void TextSession::start(const ConnectionParameters& parameters) {
    // Starting over discards lines and outputs left from an earlier connection.
    reset();
    pending_.add(LogonStep::SendingAccount);
    pending_.add(LogonStep::JoiningChannel);
    pending_.add(SendNow{logonLine(parameters.Username, parameters.Password, parameters.Channel)});
    // Queued after the logon line, so the empty lines follow it.
    pending_.add(SendRepeatedly{std::string(LineEnd), LogonTickMs, LogonTicksForMs});
    pending_.add(LogonSentWithJoin{});
}

std::optional<SessionOutput> TextSession::next() {
    if (!pending_.empty()) return pending_.take();
    auto event = lines_.next();
    if (!event) return std::nullopt;
    // Each event kind is converted into a SessionOutput of its own kind.
    return std::visit([](auto&& e) { return SessionOutput(std::move(e)); }, std::move(*event));
}

void TextSession::reset() {
    lines_.reset();
    pending_.clear();
}

std::variant<Outgoing, Refusal> TextSession::bytesOf(const ChatRequest& request) const {
    // A refused request yields no bytes at all.
    if (SaysCommand(request)) return Refusal::SaidCommand;
    return Outgoing{ChatLine(request).append(LineEnd), std::nullopt};
}

std::string TextSession::logonLine(std::string_view username, std::string_view password,
                                   std::string_view channel) {
    std::string line = "\x03\x04";
    line.append(username).append(LineEnd).append(password).append(LineEnd);
    line.append(ChatLine(requests::Join{std::string(channel)})).append(LineEnd);
    return line;
}

}  // namespace morva
