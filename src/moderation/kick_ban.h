#pragma once

#include <string>
#include <string_view>

#include "chat/bot_line.h"

namespace morva {

class Chat;

// The reasons of a kick or ban that names none. Each begins with its own blank, and one more blank
// always stands between the name and the reason.
inline constexpr std::string_view KickReason = " - Morva Kick -";
inline constexpr std::string_view BanReason = " - Morva Ban -";

// KickUser or BanUser.
using TargetAction = void (*)(Chat& chat, const std::string& target);

// Hands every piece of a list "a, b, c" to the action, in order.
void ForEachTarget(Chat& chat, const std::string& list, TargetAction action);

// Whether the server takes name as one name: not empty, no blank, no control character.
bool StandsAlone(std::string_view name);
// StandsAlone, telling the operator in an error line that nothing was sent when it does not.
bool SendableName(Chat& chat, const std::string& name);

// Sends a request (a kick, a ban, a designation) for exactly the one member it names: the name is
// never split and never a pattern, and a name that the server would read as another one is not sent.
// False when nothing went to the send queue.
template <class Request>
bool ActOnMember(Chat& chat, const Request& request) {
    return SendableName(chat, request.name) && SendBotLine(chat, request);
}

// Kicks or bans exactly that name with that reason, unless the name is safe: what the bot does of its own
// accord to one member.
bool KickMember(Chat& chat, const std::string& name, std::string_view reason);
bool BanMember(Chat& chat, const std::string& name, std::string_view reason);

}  // namespace morva
