/*
 * Turns a core event into the script event the scripts hear: a global function name and its string
 * arguments. std::visit picks one lambda per event type, and each lambda copies the fields the
 * script gets, with flags in their text form. Every type without a lambda of its own falls to the
 * last, generic one and gives nothing, so no script is called for it.
 */
#include "scripts/chat_events.h"

#include <string>

#include "chat/chat.h"
#include "sessions/overloaded.h"
#include "settings/settings.h"

namespace morva {

namespace {

const char* reasonText(SessionEnd why) {
    switch (why) {
        case SessionEnd::Lost:
            return "lost";
        case SessionEnd::Disconnected:
            return "disconnected";
        case SessionEnd::Replaced:
            return "replaced";
        case SessionEnd::Refused:
            return "refused";
    }
    // Reached only for a value outside the listed cases; such an end reads as "lost".
    return "lost";
}

}  // namespace

std::optional<ScriptEvent> ScriptEventOf(const Chat& chat, const CoreEvent& event) {
    using Heard = std::optional<ScriptEvent>;
    // The visitor returns an optional so that the catch-all lambda can answer with nothing.
    return std::visit(
        Overloaded{
            [&](const events::LoggedOn&) -> Heard {
                // Only logon reads the chat: the name in use now and the channel the settings
                // name.
                return ScriptEvent{"on_logon", {chat.CurrentName(), chat.settings().config().Channel}};
            },
            [&](const events::ChannelJoined& e) -> Heard {
                return ScriptEvent{"on_channel", {e.channel.spelling()}};
            },
            [](const events::MemberJoined& e) -> Heard {
                return ScriptEvent{"on_join", {e.name, FlagsText(e.flags), e.product.tag()}};
            },
            [](const events::MemberLeft& e) -> Heard {
                return ScriptEvent{"on_leave", {e.name}};
            },
            [](const events::Talked& e) -> Heard {
                return ScriptEvent{"on_talk", {e.name, e.text, FlagsText(e.flags)}};
            },
            [](const events::Emoted& e) -> Heard {
                return ScriptEvent{"on_emote", {e.name, e.text}};
            },
            [](const events::WhisperIn& e) -> Heard {
                return ScriptEvent{"on_whisper", {e.name, e.text}};
            },
            [](const events::MemberUpdated& e) -> Heard {
                return ScriptEvent{"on_flags", {e.name, FlagsText(e.flags)}};
            },
            [](const events::ServerInfo& e) -> Heard {
                return ScriptEvent{"on_info", {e.text}};
            },
            [](const events::ServerError& e) -> Heard {
                return ScriptEvent{"on_error", {e.text}};
            },
            [](const events::ChannelRefused& e) -> Heard {
                // A refused channel reaches the scripts as on_error, the same function as a server
                // error, with the reason as its one argument.
                return ScriptEvent{"on_error", {e.reason}};
            },
            [](const events::SessionEnded& e) -> Heard {
                return ScriptEvent{"on_disconnect", {reasonText(e.why)}};
            },
            [](const auto&) -> Heard { return std::nullopt; },
        },
        event);
}

}  // namespace morva
