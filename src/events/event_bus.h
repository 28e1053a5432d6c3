#pragma once

#include <functional>
#include <vector>

#include "events/core_event.h"

namespace morva {

// Hands every event of the core to its observers, in the order they registered: the one that keeps
// the channel's state first, the panes before what answers in the channel, the scripts last. An
// observer that makes another event (a ban that sends a line) has it handed on at once, before the
// rest hear the first: as a direct call would.
class EventBus {
public:
    using Observer = std::function<void(const CoreEvent&)>;

    // Observers register while the core is put together, before its first event.
    void observe(Observer observer) { observers_.push_back(std::move(observer)); }
    void publish(const CoreEvent& event) const;

private:
    std::vector<Observer> observers_;
};

}  // namespace morva
