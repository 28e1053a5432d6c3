/*
 * Hands each event to every observer synchronously, in registration order.
 */
#include "events/event_bus.h"

namespace morva {

void EventBus::publish(const CoreEvent& event) const {
    for (const Observer& observer : observers_) observer(event);
}

}  // namespace morva
