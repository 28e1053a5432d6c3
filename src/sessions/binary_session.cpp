/*
 * Drives the logon of a binary-protocol session on top of BinaryPackets. start() queues the first
 * packets. Each logon reply from the server is answered by queuing progress steps, bytes to send
 * and the logon result in pending_, and next() hands these out one at a time before it reads any
 * more packets. bytesOf() turns a chat request into the packet to send or a refusal.
 */
#include "sessions/binary_session.h"

#include "platform/text_case.h"
#include "sessions/overloaded.h"

namespace morva {

void BinarySession::start(const ConnectionParameters& parameters) {
    // Clears what an earlier connection left, so the buffer and the server token start fresh.
    reset();
    parameters_ = parameters;
    pending_.add(SendNow{BinaryPackets::protocolByte()});
    pending_.add(LogonStep::SendingAuthInfo);
    pending_.add(SendNow{BinaryPackets::authInfo(parameters_.BinaryClient)});
}

// A packet of the logon gives its outputs one by one; a chat event comes out at once, while its
// views still point into the packet.
std::optional<SessionOutput> BinarySession::next() {
    // Packets are read only while nothing is queued, so all outputs of one reply come out before
    // the next packet is looked at.
    while (pending_.empty()) {
        auto event = packets_.next();
        if (!event) return std::nullopt;
        if (const auto* chat = std::get_if<ChatEvent>(&*event)) return *chat;
        if (const auto* broken = std::get_if<BrokenStream>(&*event)) return *broken;
        // Any other event is a logon reply, answered by queuing its outputs; the loop then returns
        // the first of them.
        answer(*event);
    }
    return pending_.take();
}

void BinarySession::reset() {
    packets_.reset();
    pending_.clear();
}

void BinarySession::answer(const BinaryEvent& event) {
    std::visit(Overloaded{
                   [this](const AuthInfoReply&) {
                       pending_.add(LogonStep::AuthInfoReceived);
                       logOnAndJoin();
                   },
                   [this](const AuthCheckReply& reply) {
                       // A check reply also marks the auth info as received. A nonzero result ends
                       // the logon there, with no further packet sent.
                       pending_.add(LogonStep::AuthInfoReceived);
                       if (reply.result != 0) {
                           pending_.add(LogonStep::AuthInfoFailed);
                       } else {
                           logOnAndJoin();
                       }
                   },
                   [this](const LogonReply& reply) { logonReplied(reply); },
                   [](const auto&) {},
               },
               event);
}

void BinarySession::logOnAndJoin() {
    // The proof and the join are queued together, without waiting for the logon reply.
    pending_.add(LogonStep::SendingLogonProof);
    // Servers store the hash of the lower-cased password, as the official clients send it.
    pending_.add(SendNow{packets_.logonResponse2(LowerCase(parameters_.Password), parameters_.Username)});
    pending_.add(LogonStep::SendingJoin);
    pending_.add(SendNow{BinaryPackets::joinChannel(parameters_.Channel)});
}

void BinarySession::logonReplied(const LogonReply& reply) {
    pending_.add(LogonStep::LogonReplyReceived);
    // A reply cut before its result fails without a code. Results 0, 1 and 2 mean accepted, no
    // such account and wrong password; any other code fails with that code.
    if (!reply.holdsResult) {
        pending_.add(LogonFailed{});
    } else if (reply.result == 0) {
        pending_.add(LogonAccepted{parameters_.Username});
    } else if (reply.result == 1) {
        pending_.add(LogonRefused{Credential::Account});
    } else if (reply.result == 2) {
        pending_.add(LogonRefused{Credential::Password});
    } else {
        pending_.add(LogonFailed{reply.result});
    }
}

std::variant<Outgoing, Refusal> BinarySession::bytesOf(const ChatRequest& request) const {
    // Commands are refused before anything else, a rejoin included.
    if (SaysCommand(request)) return Refusal::SaidCommand;
    if (const auto* rejoin = std::get_if<requests::Rejoin>(&request))
        return Outgoing{BinaryPackets::joinChannel(rejoin->channel.spelling()), LogonStep::SendingJoin};
    const std::string text = SingleLine(request);
    // The length check keeps chatCommand() from building the empty packet it gives for a text that
    // is too long.
    if (text.size() > BinaryPackets::MaxChatText) return Refusal::TooLongForPacket;
    return Outgoing{BinaryPackets::chatCommand(text), std::nullopt};
}

}  // namespace morva
