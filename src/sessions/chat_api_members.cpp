/*
 * Keeps byId_, which owns the members, and byName_, which maps names to ids under the user-name
 * hash and equality, in step. Every add and remove changes both maps.
 */
#include "sessions/chat_api_members.h"

#include <utility>

namespace morva::api {

Members::Added Members::add(std::uint64_t id, Member member) {
    // The cap is checked before the name, so a full table reports Full even for a taken name.
    if (byId_.size() >= MaxMembers) return Added::Full;
    if (byName_.contains(member.name)) return Added::NameTaken;
    byName_.emplace(member.name, id);
    byId_.emplace(id, std::move(member));
    return Added::Yes;
}

Member* Members::find(std::uint64_t id) {
    return const_cast<Member*>(std::as_const(*this).find(id));
}

const Member* Members::find(std::uint64_t id) const {
    const auto found = byId_.find(id);
    return found == byId_.end() ? nullptr : &found->second;
}

std::optional<std::uint64_t> Members::idOf(std::string_view name) const {
    const auto found = byName_.find(name);
    if (found == byName_.end()) return std::nullopt;
    return found->second;
}

std::optional<Member> Members::remove(std::uint64_t id) {
    const auto found = byId_.find(id);
    if (found == byId_.end()) return std::nullopt;
    // The member is moved out first, and its name then clears the name index.
    Member member = std::move(found->second);
    byId_.erase(found);
    byName_.erase(member.name);
    return member;
}

void Members::clear() {
    byId_.clear();
    byName_.clear();
}

}  // namespace morva::api
