#pragma once

#include <variant>
#include <vector>

#include "chat/connection_lines.h"
#include "events/event_bus.h"
#include "output/add_chat.h"
#include "platform/memory_pane.h"
#include "settings/settings.h"
#include "support/bot_fixture.h"
#include "support/fake_socket.h"
#include "support/recording_shell.h"
#include "support/virtual_clock.h"

namespace morva::testing {

// What one Connection needs around it on the test doubles, without a whole bot: its notices shown as
// lines in the chat pane, its other events heard.
struct ConnectionDoubles {
    ConnectionDoubles() {
        settings.editConfig().Server = "chat.test";
        settings.editConfig().Port = 6112;
        settings.editConfig().LoginTimeout = 10000;
        events.observe([this](const CoreEvent& event) { ShowConnectionLines(output, event); });
        events.observe([this](const CoreEvent& event) {
            if (!std::holds_alternative<ConnectionNotice>(event)) heard.push_back(event);
        });
    }
    // The socket the connection dials first.
    FakeSocket& server() { return *sockets.made.at(0); }

    TempProfile profile;
    VirtualClock clock;
    FakeSocketFactory sockets;
    MemoryPane chat, whispers;
    RecordingShell shell;
    Output output{chat, whispers, clock};
    Settings settings{profile.dir(), output, shell};
    EventBus events;
    std::vector<CoreEvent> heard;
};

}  // namespace morva::testing
