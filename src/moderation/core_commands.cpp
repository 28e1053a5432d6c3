/*
 * Builds the shared registry once, on first use: channel entries, then slash entries, then popup
 * entries.
 */
#include "moderation/core_commands.h"

namespace morva {

const CommandRegistry& CoreCommands() {
    static const CommandRegistry registry =
        CommandRegistry(ChannelCommands()).with(SlashCommands()).with(PopupCommands());
    return registry;
}

}  // namespace morva
