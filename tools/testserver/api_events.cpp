#include "api_events.h"

#include <string>

#include "api_messages.h"

namespace testserver {

using nlohmann::json;

namespace {

json message(const ChatEvent& event, const char* type) {
    return Event("Botapichat.MessageEventRequest",
                 {{"user_id", event.userId}, {"message", event.text}, {"type", type}});
}

// A member as it joins or is listed: every field. The product is reversed on the chat protocols' wire.
json member(const ChatEvent& event) {
    const std::string product(event.text.rbegin(), event.text.rend());
    return Event(UserUpdateEvent, {{"user_id", event.userId},
                                   {"toon_name", event.name},
                                   {"flag", FlagNames(event.flags)},
                                   {"attribute", json::array({{{"key", "ProgramId"}, {"value", product}}})}});
}

}  // namespace

json FlagNames(std::uint32_t flags) {
    struct Name {
        std::uint32_t bits;
        const char* name;
    };
    constexpr Name Names[] = {
        {0x01 | 0x08, "Admin"}, {0x02, "Moderator"}, {0x04, "Speaker"}, {0x20, "MuteGlobal"}};
    json names = json::array();
    for (const Name& flag : Names)
        if (flags & flag.bits) names.push_back(flag.name);
    return names;
}

std::optional<json> ApiEventOf(const ChatEvent& event) {
    switch (event.id) {
        case ChatEvent::ShowUser:
        case ChatEvent::Join:
            return member(event);
        case ChatEvent::UserFlags:
            // A later update carries only what changed.
            return Event(UserUpdateEvent, {{"user_id", event.userId}, {"flag", FlagNames(event.flags)}});
        case ChatEvent::Leave:
            return Event("Botapichat.UserLeaveEventRequest", {{"user_id", event.userId}});
        case ChatEvent::Channel:
            return Event("Botapichat.ConnectEventRequest", {{"channel", event.text}});
        case ChatEvent::Talk:
            return message(event, "Channel");
        case ChatEvent::Whisper:
            return message(event, "Whisper");
        case ChatEvent::Emote:
            return message(event, "Emote");
        case ChatEvent::Info:
            return message(event, "ServerInfo");
        case ChatEvent::Error:
            return message(event, "ServerError");
        // The API has no echo of a whisper, and its bots join no channel that could refuse them.
        case ChatEvent::WhisperSent:
        case ChatEvent::ChannelFull:
        case ChatEvent::ChannelDoesNotExist:
        case ChatEvent::ChannelRestricted:
            break;
    }
    return std::nullopt;
}

}  // namespace testserver
