#pragma once

#include "sessions/binary_packets.h"
#include "sessions/pending_outputs.h"
#include "sessions/session.h"

namespace morva {

// The binary client protocol: the protocol byte and SID_AUTH_INFO on connecting, the proof and the
// join when the server answers, then the server's chat events. Requests go as SID_CHATCOMMAND, the
// bot's own rejoin as SID_JOINCHANNEL.
class BinarySession final : public Session {
public:
    void start(const ConnectionParameters& parameters) override;
    void feed(std::string_view bytes) override { packets_.feed(bytes); }
    std::optional<SessionOutput> next() override;
    void reset() override;
    std::size_t unhandled() const override { return packets_.unhandled(); }
    std::variant<Outgoing, Refusal> bytesOf(const ChatRequest& request) const override;

private:
    // What a logon packet makes the session say and send.
    void answer(const BinaryEvent& event);
    void logOnAndJoin();
    void logonReplied(const LogonReply& reply);

    BinaryPackets packets_;
    ConnectionParameters parameters_;
    PendingOutputs pending_;
};

}  // namespace morva
