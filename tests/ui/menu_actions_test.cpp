// The window's menu entries and the terminal's "//" words run the same operator actions.
#include <gtest/gtest.h>

#include <QAction>
#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "bot/startup.h"
#include "connection/connection.h"
#include "output/add_chat.h"
#include "output/palette.h"
#include "settings/ini_text.h"
#include "support/config_text.h"
#include "terminal/terminal_actions.h"
#include "ui_fixture.h"

namespace morva::testing {
namespace {

using Strings = std::vector<std::string>;

// What one action left: the chat pane's lines after a mark (all of them when it cleared the pane)
// and the bytes it sent.
struct Outcome {
    Strings lines;
    Strings sent;
    bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& o, std::ostream* os) {
    *os << ::testing::PrintToString(o.lines) << " sending " << ::testing::PrintToString(o.sent);
}

class MenuActions;

struct MenuCase {
    const char* name;
    // The entry's object name and the line typed in the terminal.
    const char* entry;
    const char* typed;
    // Brings the bot to the state the case needs, before each of the two runs.
    std::function<void(MenuActions&)> before;
    Outcome expected;
};

void PrintTo(const MenuCase& c, std::ostream* os) {
    *os << c.name;
}

const char* const Mark = "-- mark --";

// A window in text mode on a config.bot that says so, so that a reload or a reconnect changes nothing
// of the connection it would make.
class MenuActions : public MainWindowFixture, public ::testing::WithParamInterface<MenuCase> {
public:
    void connect() {
        if (bot().connection.IsConnected()) return;
        bot().connection.Bot_Connect();
        sockets.made[0]->acceptConnect();
        sockets.made[0]->receive("2010 NAME\r\n");
    }
    void disconnect() {
        if (bot().connection.state() != Connection::State::Idle) bot().connection.Bot_Disconnect();
    }
    // Three lines for the server, of which the first leaves at once: the logon's have left the flood's
    // window.
    void fillQueue() {
        connect();
        bot().settings.editConfig().FloodLines = 1;
        clock.advance(10000);
        for (const char* line : {"one", "two", "three"}) bot().connection.SendChat(requests::Raw{line});
    }
    // config.bot names favourite 2 no more; its menu entry stays as it was.
    void forgetFavoriteTwo() {
        connect();
        profile.write("config.bot", IniWrite(config(), "Favorite Channels", "Channel2", ""));
        ReloadConfig(bot());
    }

protected:
    // No census of channels, whose requests would share the send queue with the case's lines.
    static std::string config() {
        return IniWrite(IniWrite(ValidConfig(), "Profile", "Binary", "False"), "Channels Log", "Channels",
                        "0");
    }

    void SetUp() override {
        profile.write("config.bot", config());
        start();
    }

    Outcome run(const std::function<void()>& action) {
        GetParam().before(*this);
        AddChat(bot().output, {{ColorWhite, Mark}});
        const std::size_t sentBefore = sockets.made[0]->sent.size();
        action();
        const Strings lines = chatLines();
        const auto mark = std::find(lines.rbegin(), lines.rend(), Mark).base();
        const auto& sent = sockets.made[0]->sent;
        return {{mark, lines.end()}, {sent.begin() + static_cast<std::ptrdiff_t>(sentBefore), sent.end()}};
    }
};

const std::string NoFavorite =
    "Bot: //fav takes the number of a favourite channel that config.bot names (1 to 5).";

const MenuCase Cases[] = {
    {"DisconnectWhileConnected",
     "disconnect",
     "//disconnect",
     &MenuActions::connect,
     {{"Disconnected from the server."}, {}}},
    {"DisconnectWhileIdle",
     "disconnect",
     "//disconnect",
     &MenuActions::disconnect,
     {{"Bot: Not connected; there is nothing to disconnect."}, {}}},
    {"ClearChat", "clearChat", "//clear", &MenuActions::connect, {{}, {}}},
    {"ClearSendQueue",
     "clearSendQueue",
     "//flush",
     &MenuActions::fillQueue,
     {{"Bot: Send queue cleared: 2 line(s) will not be sent."}, {}}},
    {"Favorite", "favoriteChannel1", "//fav 2", &MenuActions::connect, {{}, {"/join Op Test\r\n"}}},
    {"FavoriteWhileIdle",
     "favoriteChannel1",
     "//fav 2",
     &MenuActions::disconnect,
     {{"Bot: Not connected; the line was not sent."}, {}}},
    {"FavoriteNoLongerNamed",
     "favoriteChannel1",
     "//fav 2",
     &MenuActions::forgetFavoriteTwo,
     {{NoFavorite}, {}}},
    {"Reconnect",
     "reconnect",
     "//reconnect",
     &MenuActions::connect,
     {{"Bot: Connecting to: 127.0.0.1:6112."}, {}}},
    {"Reload",
     "reloadConfig",
     "//reload",
     &MenuActions::connect,
     {{"Config.bot reloaded. (Note: Controls will not reload.)"}, {}}},
};

TEST_P(MenuActions, TheMenuEntryAndTheTypedWordAnswerAlike) {
    const MenuCase& c = GetParam();
    QAction& entry = window->action(QString::fromLatin1(c.entry));
    const Outcome fromMenu = run([&] {
        ASSERT_TRUE(entry.isEnabled()) << "the window offers the entry in this state";
        entry.trigger();
    });
    const Outcome typed = run([&] { EXPECT_TRUE(RunTerminalAction(bot(), c.typed)); });
    EXPECT_EQ(fromMenu, c.expected);
    EXPECT_EQ(typed, fromMenu);
}

INSTANTIATE_TEST_SUITE_P(Entries, MenuActions, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace morva::testing
