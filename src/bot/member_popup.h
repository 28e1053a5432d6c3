#pragma once

#include <string_view>
#include <vector>

namespace morva {

class Bot;

// The member list popup's entries on the selected member, in order, as every face shows them.
struct MemberPopupEntry {
    // A name of the entry that stays when its label is reworded (the window's object name).
    std::string_view name;
    std::string_view label;
    void (*run)(Bot&);
    // A face puts a separator between entries of different groups.
    int group;
    // Its word among the popup's commands, whose rights say when it may run; empty for the rest.
    std::string_view command = {};
};
const std::vector<MemberPopupEntry>& MemberPopupEntries();

// Why an entry does nothing now (the bot holds no operator status for an entry that needs it), or
// empty when it may be chosen.
std::string_view WhyMemberPopupEntryIdle(const Bot& bot, const MemberPopupEntry& entry);

}  // namespace morva
