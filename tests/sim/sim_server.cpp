// The simulated server's reading of the bot and its logon, in the chat protocols, and what it tells.
#include "sim/sim_server.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <utility>

#include "testserver/api_events.h"
#include "testserver/api_messages.h"
#include "testserver/chat_event.h"

namespace morva::sim {

namespace {

constexpr std::uint8_t SID_JOINCHANNEL = 0x0C;
constexpr std::uint8_t SID_CHATCOMMAND = 0x0E;
constexpr std::uint8_t SID_PING = 0x25;
constexpr std::uint8_t SID_LOGONRESPONSE2 = 0x3A;
constexpr std::uint8_t SID_AUTH_INFO = 0x50;

// Fixed, so that one seed gives one history.
constexpr std::uint32_t ServerToken = 0x5EED7011;
constexpr std::uint32_t PingCookie = 0x00C0FFEE;
constexpr std::size_t ProductOffset = 8;
constexpr std::size_t AccountOffset = 28;
constexpr std::size_t ChannelOffset = 4;
constexpr std::size_t MaxPacketLength = 32767;
// A logon result the bot does not know; the text servers have no results, only their wording.
constexpr std::uint32_t UnknownResult = 0x06;
constexpr const char* TextRefusal = "Incorrect username/password.";
constexpr const char* TextUnknownRefusal = "This account has been closed.";

std::string stringAt(const std::string& bytes, std::size_t offset) {
    if (offset >= bytes.size()) return {};
    return bytes.substr(offset, bytes.find('\0', offset) - offset);
}

// The result a binary logon reply holds; none when the server keeps silent.
std::optional<std::uint32_t> resultOf(LogonAnswer answer) {
    switch (answer) {
        case LogonAnswer::Accept:
            return 0x00;
        case LogonAnswer::WrongAccount:
            return 0x01;
        case LogonAnswer::WrongPassword:
            return 0x02;
        case LogonAnswer::UnknownResult:
            return UnknownResult;
        case LogonAnswer::Silent:
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

SimServer::SimServer(Options options) : options_(std::move(options)) {
    SimChannel& first = channels_[channelIndex(options_.channel)];
    for (const std::string& name : options_.members) first.add(newMember(name, 0, "RATS"));
}

void SimServer::fromBot(std::string_view bytes) {
    if (options_.api) return apiMessage(std::string(bytes));
    input_.feed(bytes);
    if (binary()) {
        readPackets();
    } else {
        readLines();
    }
}

void SimServer::readPackets() {
    while (const auto next = input_.nextPacket()) packet(*next);
}

void SimServer::packet(const BotPacket& packet) {
    switch (packet.id) {
        case SID_AUTH_INFO:
            if (authInfoAnswered_) return;
            authInfoAnswered_ = true;
            botProduct_ = packet.body.substr(std::min(ProductOffset, packet.body.size()), 4);
            // A packet of no interest to the bot comes first, as on the servers of today.
            outbox_ += testserver::Packet(SID_PING, testserver::Dword(PingCookie));
            outbox_ +=
                testserver::Packet(SID_AUTH_INFO, testserver::Dword(0) + testserver::Dword(ServerToken) +
                                                      testserver::Dword(0) + std::string(8, '\0') +
                                                      "ver-IX86-1.mpq" + '\0' + "A=1 B=2 C=3 4 A=A^S" + '\0');
            return;
        case SID_LOGONRESPONSE2:
            if (authInfoAnswered_ && !logonDecided_) logonProof(packet.body);
            return;
        case SID_JOINCHANNEL:
            if (loggedOn_) return request("/join " + stringAt(packet.body, ChannelOffset));
            // The logon's own join goes with the logon, before its answer.
            if (std::exchange(logonJoinDue_, false)) return;
            return sentEarly("/join " + stringAt(packet.body, ChannelOffset));
        case SID_CHATCOMMAND:
            return loggedOn_ ? request(stringAt(packet.body, 0)) : sentEarly(stringAt(packet.body, 0));
        default:
            return;
    }
}

// The proof is not checked: the answer is the simulation's to choose.
void SimServer::logonProof(const std::string& body) {
    logonJoinDue_ = true;
    decideLogon(stringAt(body, AccountOffset));
    if (const auto result = resultOf(options_.answer))
        outbox_ += testserver::Packet(SID_LOGONRESPONSE2, testserver::Dword(*result));
}

void SimServer::readLines() {
    while (const auto next = input_.nextLine()) line(*next);
}

// Empty lines are the bot's key presses while it waits for the logon. The logon's join comes right
// after the password; what comes after it waits for a logon that never came.
void SimServer::line(const std::string& line) {
    if (line.empty()) return;
    if (loggedOn_) return request(line);
    if (!logonDecided_) return textLogon(line);
    if (++linesUnanswered_ > 1) sentEarly(line);
}

void SimServer::sentEarly(const std::string& text) {
    if (!sentBeforeLogon_) sentBeforeLogon_ = text;
}

void SimServer::textLogon(const std::string& line) {
    if (textLogonLine_++ == 0) {
        account_ = line;
        return;
    }
    decideLogon(account_);
    switch (options_.answer) {
        case LogonAnswer::Accept:
            outbox_ += "2010 NAME " + botName_ + "\r\n";
            return;
        case LogonAnswer::WrongAccount:
        case LogonAnswer::WrongPassword:
            return error(TextRefusal);
        case LogonAnswer::UnknownResult:
            return error(TextUnknownRefusal);
        case LogonAnswer::Silent:
            return;
    }
}

void SimServer::decideLogon(const std::string& account) {
    logonDecided_ = true;
    loggedOn_ = options_.answer == LogonAnswer::Accept;
    if (loggedOn_) botName_ = account;
    if (botProduct_.empty()) botProduct_ = "TAHC";
}

// A text too long for the packet's length field is cut to fit, as no server sends a packet that
// cannot say its own length.
void SimServer::tell(testserver::ChatEvent event) {
    if (options_.api) {
        if (const auto message = testserver::ApiEventOf(event)) say(testserver::Serialized(*message));
        return;
    }
    if (!binary()) {
        outbox_ += testserver::TextChatEvent(event);
        return;
    }
    const std::size_t frame = testserver::BinaryChatEvent({event.id, event.flags, event.name, ""}).size();
    if (frame + event.text.size() > MaxPacketLength)
        event.text.resize(MaxPacketLength - std::min(frame, MaxPacketLength));
    outbox_ += testserver::BinaryChatEvent(event);
}

void SimServer::info(const std::string& text) {
    tell({testserver::ChatEvent::Info, 0, "", text});
}

// The bot API answers a refused request with its status instead.
void SimServer::error(const std::string& text) {
    if (options_.api) {
        refused_ = true;
        return;
    }
    tell({testserver::ChatEvent::Error, 0, "", text});
}

void SimServer::garbage(const std::string& bytes) {
    if (options_.api) return say(bytes);
    outbox_ += bytes;
}

}  // namespace morva::sim
