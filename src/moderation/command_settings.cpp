/*
 * Parses a protect switch and stores a new trigger.
 */
#include "moderation/command_settings.h"

#include "platform/text_case.h"
#include "settings/settings.h"

namespace morva {

std::optional<bool> ProtectSwitch(std::string_view argument) {
    // Only a prefix counts, so "online" switches on and "offside" off.
    if (LowerCase(argument.substr(0, 2)) == "on") return true;
    if (LowerCase(argument.substr(0, 3)) == "off") return false;
    return std::nullopt;
}

std::optional<std::string> SetTrigger(Settings& settings, const std::string& argument) {
    // Cut at the first CR or LF; a line that starts with one leaves the trigger empty, and nothing
    // changes.
    const std::string trigger = argument.substr(0, argument.find_first_of("\r\n"));
    if (trigger.empty()) return std::nullopt;
    settings.setTrigger(trigger);
    return trigger;
}

}  // namespace morva
