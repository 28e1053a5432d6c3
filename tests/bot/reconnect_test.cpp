#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "bot/main_window.h"
#include "bot/startup.h"
#include "settings/config_file.h"
#include "settings/ini_text.h"
#include "support/bot_fixture.h"
#include "support/config_text.h"
#include "support/packets.h"

namespace morva::testing {
namespace {

// Reconnect reads config.bot again when someone changed it since it was read, as Reload does: the
// new user who filled in the starter file and the operator who mended a password are heard.
class ReconnectTest : public BotFixture {
protected:
    void SetUp() override {
        profile.write("config.bot", IniWrite(ValidConfig(), "Profile", "Socks", "1"));
        StartBot(bot);
    }
    void edit(const char* key, const char* value) {
        profile.write("config.bot", IniWrite(profile.read("config.bot"), "Profile", key, value));
    }
    long reloads() const {
        return std::ranges::count_if(
            chatLines(), [](const std::string& line) { return line.starts_with("Config.bot reloaded."); });
    }
    // Where the race that Reconnect starts dials.
    std::string dialed() {
        clock.advance(config.Delay);
        return sockets.made[0]->dials.back();
    }
};

TEST_F(ReconnectTest, AChangedFileIsReadFirstAndTheRaceUsesIt) {
    edit("Server", "other.test");
    edit("Password", "Mended");
    Reconnect(bot);
    EXPECT_EQ(reloads(), 1);
    EXPECT_EQ(config.Password, "Mended");
    EXPECT_EQ(dialed(), "other.test:6112");
    EXPECT_EQ(lastChatLine(), "Bot: Connecting to: other.test:6112.");
}

TEST_F(ReconnectTest, AnUnchangedFileIsNotReadAgain) {
    Reconnect(bot);
    EXPECT_EQ(reloads(), 0);
    EXPECT_EQ(dialed(), "127.0.0.1:6112");
}

// The window saves its geometry into config.bot: the program's own saves are no change to read back,
// but a change made outside before such a save still is.
TEST_F(ReconnectTest, TheProgramsOwnSavesAreNoChange) {
    SaveWindowGeometry(bot);
    ASSERT_NE(profile.read("config.bot").find("[Form]"), std::string::npos);
    Reconnect(bot);
    EXPECT_EQ(reloads(), 0);
    edit("Server", "other.test");
    SaveWindowGeometry(bot);
    Reconnect(bot);
    EXPECT_EQ(reloads(), 1);
    EXPECT_EQ(dialed(), "other.test:6112");
}

TEST_F(ReconnectTest, AReloadDuringAConnectionSaysOnceThatItsSettingsWaitForTheNext) {
    Reconnect(bot);
    clock.advance(config.Delay);
    sockets.made[0]->acceptConnect();
    sockets.made[0]->receive(AuthInfoReply(1) + LogonReply(0));
    const std::string line =
        "Bot: The new connection settings (protocol, server, port, account) apply from the next connection; "
        "Reconnect to use them now.";
    ReloadConfig(bot);
    EXPECT_EQ(std::ranges::count(chatLines(), line), 0) << "nothing changed";
    edit("Binary", "False");
    ReloadConfig(bot);
    ReloadConfig(bot);
    EXPECT_EQ(std::ranges::count(chatLines(), line), 1);
    EXPECT_EQ(bot.connection.parameters().protocol, Protocol::Binary);
}

}  // namespace
}  // namespace morva::testing
