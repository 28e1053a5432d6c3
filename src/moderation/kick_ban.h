#pragma once

#include <string>
#include <string_view>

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

// Sends command + name + tail ("/kick ", "Joe", " - Morva Kick -") for exactly that one member: the
// name is never split and never a pattern. A name that the server would read as another one (empty,
// or holding a blank or a control character) is not sent, with an error line. False when nothing
// went to the send queue.
bool ActOnMember(Chat& chat, std::string_view command, const std::string& name, std::string_view tail);
// Whether the server takes name as one name: not empty, no blank, no control character.
bool StandsAlone(std::string_view name);

// Kicks or bans exactly that name with that reason ("/kick " + name + " " + reason), unless the name
// is safe: what the bot does of its own accord to one member.
bool KickMember(Chat& chat, const std::string& name, std::string_view reason);
bool BanMember(Chat& chat, const std::string& name, std::string_view reason);

}  // namespace morva
