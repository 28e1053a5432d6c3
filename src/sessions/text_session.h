#pragma once

#include "sessions/pending_outputs.h"
#include "sessions/session.h"
#include "sessions/text_lines.h"

namespace morva {

// The text chat protocol: the account, the password and the join in one go on connecting, empty
// lines until the server answers, then the server's event lines. Requests go as their chat lines.
class TextSession final : public Session {
public:
    static constexpr int LogonTickMs = 50;
    // The empty lines stop after this long even without a logon (or a logon time-out).
    static constexpr long long LogonTicksForMs = 10000;

    void start(const ConnectionParameters& parameters) override;
    void feed(std::string_view chunk) override { lines_.feed(chunk); }
    std::optional<SessionOutput> next() override;
    void reset() override;
    std::size_t unhandled() const override { return lines_.unhandled(); }
    std::variant<Outgoing, Refusal> bytesOf(const ChatRequest& request) const override;

    // The logon: the bytes 0x03 0x04, then the account, the password and the join line.
    static std::string logonLine(std::string_view username, std::string_view password,
                                 std::string_view channel);

private:
    TextLines lines_;
    PendingOutputs pending_;
};

}  // namespace morva
