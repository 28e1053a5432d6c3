/*
 * Puts a ChatEvent into either chat protocol's wire form: Dword and Packet build the binary
 * framing that BinaryChatEvent fills, and TextChatEvent writes the numbered text line.
 */
#include "chat_event.h"

#include <algorithm>
#include <cstdio>

namespace testserver {

std::string Dword(std::uint32_t value) {
    std::string bytes(4, '\0');
    // Little-endian: 0x12345678 becomes the bytes 78 56 34 12.
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

std::string Packet(std::uint8_t id, const std::string& body) {
    // The length counts the four header bytes too: a 10-byte body gives 14, written as 0E 00.
    const std::size_t length = body.size() + 4;
    std::string packet = {'\xFF', static_cast<char>(id), static_cast<char>(length & 0xFF),
                          static_cast<char>((length >> 8) & 0xFF)};
    return packet + body;
}

std::string BinaryChatEvent(const ChatEvent& event) {
    const std::uint32_t ping = 32;
    // Fields in order: event id, flags, a fixed ping of 32, a zero, two fixed dwords, then the
    // name and the text, each NUL-terminated.
    return Packet(0x0F, Dword(event.id) + Dword(event.flags) + Dword(ping) + Dword(0) + Dword(0xBAADF00D) +
                            Dword(0xBAADF00D) + event.name + '\0' + event.text + '\0');
}

std::string TextChatEvent(const ChatEvent& event) {
    char flags[16];
    // Four uppercase hex digits, so flags 0x10 become "0010".
    std::snprintf(flags, sizeof flags, "%04X", event.flags);
    // For ShowUser and Join the text holds the product code in wire order, which the text line
    // shows reversed: "ABCD" appears as [DCBA].
    std::string product = event.text.substr(0, 4);
    std::reverse(product.begin(), product.end());
    const std::string user = event.name + " " + flags;
    const std::string quoted = "\"" + event.text + "\"";
    switch (event.id) {
        case ChatEvent::ShowUser:
            return "1001 USER " + user + " [" + product + "]\r\n";
        case ChatEvent::Join:
            return "1002 JOIN " + user + " [" + product + "]\r\n";
        case ChatEvent::Leave:
            return "1003 LEAVE " + user + "\r\n";
        case ChatEvent::Whisper:
            return "1004 WHISPER " + user + " " + quoted + "\r\n";
        case ChatEvent::Talk:
            return "1005 TALK " + user + " " + quoted + "\r\n";
        case ChatEvent::Channel:
            return "1007 CHANNEL " + quoted + "\r\n";
        case ChatEvent::UserFlags:
            return "1009 USER " + user + "\r\n";
        case ChatEvent::WhisperSent:
            return "1010 WHISPER " + user + " " + quoted + "\r\n";
        case ChatEvent::ChannelFull:
            return "1013 CHANNELFULL " + quoted + "\r\n";
        case ChatEvent::ChannelDoesNotExist:
            return "1014 CHANNELDOESNOTEXIST " + quoted + "\r\n";
        case ChatEvent::ChannelRestricted:
            return "1015 CHANNELRESTRICTED " + quoted + "\r\n";
        case ChatEvent::Info:
            return "1018 INFO " + quoted + "\r\n";
        case ChatEvent::Error:
            return "1019 ERROR " + quoted + "\r\n";
        case ChatEvent::Emote:
            return "1023 EMOTE " + user + " " + quoted + "\r\n";
    }
    // An id outside the enum produces no line.
    return {};
}

}  // namespace testserver
