/*
 * Finds, removes and bans members by name in any letter case. Lookups compare with EqualsNoCase,
 * while bans are stored and checked lower-cased, so a ban on "Cy" also keeps out "cy". The
 * writable find reuses the const one and casts its result back.
 */
#include "sim/sim_server_channel.h"

#include <algorithm>
#include <utility>

#include "platform/text_case.h"

namespace morva::sim {

const SimMember* SimChannel::find(std::string_view name) const {
    const auto it = std::find_if(members_.begin(), members_.end(),
                                 [&](const SimMember& member) { return EqualsNoCase(member.name, name); });
    return it == members_.end() ? nullptr : &*it;
}

SimMember* SimChannel::find(std::string_view name) {
    return const_cast<SimMember*>(std::as_const(*this).find(name));
}

void SimChannel::remove(std::string_view name) {
    // Removes every member whose name matches, not only the first.
    std::erase_if(members_, [&](const SimMember& member) { return EqualsNoCase(member.name, name); });
}

bool SimChannel::bans(std::string_view name) const {
    return banned_.contains(LowerCase(name));
}

void SimChannel::ban(std::string_view name) {
    banned_.insert(LowerCase(name));
}

void SimChannel::unban(std::string_view name) {
    banned_.erase(LowerCase(name));
}

}  // namespace morva::sim
