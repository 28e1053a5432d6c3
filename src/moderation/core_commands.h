#pragma once

#include <string_view>
#include <vector>

#include "moderation/command_registry.h"

namespace morva {

// The entries of each source, in the order the lists of commands show them.
std::vector<CommandEntry> ChannelCommands();
std::vector<CommandEntry> SlashCommands();
std::vector<CommandEntry> PopupCommands();

// Whether name is the master's, in any letter case.
bool FromMaster(const Chat& chat, std::string_view name);

// Whether the member the argument names is missing from the channel, which is then told.
bool NotInChannel(const CommandCall& call);

// The commands that the channel and the operator share; each answers where its call says.
void OpCommand(const CommandCall& call);
void AddAccessCommand(const CommandCall& call);
void RemoveAccessCommand(const CommandCall& call);
void AddSafeCommand(const CommandCall& call);
void RemoveSafeCommand(const CommandCall& call);
void SetTriggerCommand(const CommandCall& call);
void ProtectCommand(const CommandCall& call);

}  // namespace morva
