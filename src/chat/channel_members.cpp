/*
 * Members are held in a slot list with a name index beside it. byName_ maps a name to the slots of
 * every member under it, and names that differ only in case share one entry. Every change to the
 * list updates the index, and when an erase renumbers the list's slots, the whole index is
 * rebuilt.
 */
#include "chat/channel_members.h"

#include <algorithm>
#include <utility>


namespace morva {

const Member& ChannelMembers::push_back(Member member) {
    // The member is indexed after it is stored, so index reads the name from the list itself.
    const Slot slot = list_.push_back(std::move(member));
    index(slot);
    return list_.at(slot);
}

std::optional<std::size_t> ChannelMembers::eraseFirst(std::string_view name) {
    // Only a name that matches exactly, case included, is removed; among duplicates, the first
    // slot in the index goes.
    const Slot* found = firstExact(name);
    if (!found) return std::nullopt;
    const Slot slot = *found;
    const std::size_t position = list_.position(slot);
    const auto entry = byName_.find(name);
    std::vector<Slot>& slots = entry->second;
    // The slot leaves its name's entry before the list erase, while the slot still means what it
    // did.
    slots.erase(std::ranges::find(slots, slot));
    // An entry with no slots left is dropped, so no entry in byName_ is ever empty.
    if (slots.empty()) byName_.erase(entry);
    // A true return means the list renumbered its slots, so the index is rebuilt from the list.
    if (list_.erase(slot)) reindex();
    // The position was taken before the erase, so it is where the member stood.
    return position;
}

void ChannelMembers::clear() {
    list_.clear();
    byName_.clear();
}

std::optional<std::size_t> ChannelMembers::findNoCase(std::string_view name) const {
    const std::vector<Slot>* slots = slotsNoCase(name);
    if (!slots) return std::nullopt;
    // The entry is never empty, so front is the first member indexed under that name, whatever its
    // case.
    return list_.position(slots->front());
}

const Member* ChannelMembers::findExact(std::string_view name) const {
    const Slot* slot = firstExact(name);
    return slot ? &list_.at(*slot) : nullptr;
}

std::vector<const Member*> ChannelMembers::allNoCase(std::string_view name) const {
    std::vector<const Member*> members;
    if (const std::vector<Slot>* slots = slotsNoCase(name))
        for (const Slot slot : *slots) members.push_back(&list_.at(slot));
    return members;
}

const std::vector<ChannelMembers::Slot>* ChannelMembers::slotsNoCase(std::string_view name) const {
    const auto entry = byName_.find(name);
    return entry == byName_.end() ? nullptr : &entry->second;
}

// Names that differ only in case share an entry, so the exact one is looked for among them.
const ChannelMembers::Slot* ChannelMembers::firstExact(std::string_view name) const {
    const std::vector<Slot>* slots = slotsNoCase(name);
    if (!slots) return nullptr;
    // With "Ann" and "ANN" both present, firstExact("ANN") passes over Ann's slot and returns
    // ANN's.
    const auto found = std::ranges::find_if(*slots, [&](Slot slot) { return list_.at(slot).name == name; });
    return found == slots->end() ? nullptr : &*found;
}

void ChannelMembers::index(Slot slot) {
    const std::string& name = list_.at(slot).name;
    const auto entry = byName_.find(name);
    if (entry == byName_.end()) {
        byName_.emplace(name, std::vector<Slot>{slot});
    } else {
        entry->second.push_back(slot);
    }
}

// The sweep of the list renumbered every slot.
void ChannelMembers::reindex() {
    byName_.clear();
    // Walking the list in order keeps each name's slots in list order after a rebuild.
    for (auto member = list_.begin(); member != list_.end(); ++member) index(member.slot());
}

}  // namespace morva
