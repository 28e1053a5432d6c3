/*
 * Builds a ShowUser chat event from plain test values and runs it through ProcessEventLine, the
 * same path a server's event takes, with flags given as text and the product as a tag.
 */
#include "support/member_events.h"

#include "chat/event_processor.h"
#include "sessions/chat_event.h"
#include "sessions/user_flags.h"

namespace morva::testing {

void ShowMember(Chat& chat, const std::string& name, const std::string& flags, const std::string& product,
                std::int32_t ping) {
    ChatEvent event;
    event.id = EventId::ShowUser;
    event.name = name;
    event.flags = FlagsOfText(flags);
    event.product = ProductCode::FromTag(product);
    event.ping = ping;
    ProcessEventLine(chat, event);
}

}  // namespace morva::testing
