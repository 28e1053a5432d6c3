/*
 * Tests StartBot and ReloadConfig on a profile folder prepared through the fixture. The tests
 * cover what a start prints and shows in the caption and tray, and which leftover temporary files
 * it removes. They also cover a first start with no profile, missing list files and an unreadable
 * filter file. Finally they check how MaxLine, TrayStart, the logging keys and unknown keys in
 * config.bot are read. Most tests write config.bot from ValidConfig, edited with IniWrite, start
 * the bot, and then read back chat lines, run colours and the files on disk.
 */
#include "bot/startup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "output/palette.h"
#include "settings/config_file.h"
#include "settings/ini_text.h"
#include "support/bot_fixture.h"
#include "support/config_text.h"

namespace morva::testing {
namespace {

class StartupTest : public BotFixture {};

// chatLines gives the text without the time prefix, while the raw pane line begins with the
// clock's time to hundredths.
TEST_F(StartupTest, PrintsTitleAndSeparatorThenLoadsTheProfile) {
    profile.write("config.bot", ValidConfig());
    StartBot(bot);
    const auto lines = chatLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Morva Chat v1.0 by Quorin [Binary Edition]");
    EXPECT_EQ(lines[1], "---------------------------------------");
    EXPECT_EQ(chat.lines()[0].substr(0, 14), "[14:03:27.45] ");
    EXPECT_EQ(chat.runs()[1].first, ColorInfo);
    EXPECT_EQ(chat.runs()[3].first, ColorStatus);
    EXPECT_EQ(shell.captionText, "Morva Chat v1.0 by Quorin [Binary Edition].");
    EXPECT_EQ(config.Username, "bot1");
    EXPECT_FALSE(shell.inTray);
}

// The census and the scripts clean the folders they write into, each when it writes there.
TEST_F(StartupTest, LeftoversOfTheProfilesSavesCutShortAreRemovedAndNothingElse) {
    // In this table only the two names directly in the profile folder, each a .bot file followed
    // by .tmp- and six characters, are removed. The same suffix stays wherever it is in a
    // subfolder, after another stem, with too few characters, with nothing before it, or with more
    // text after it.
    profile.write("config.bot", ValidConfig());
    const struct {
        const char* name;
        bool removed;
    } files[] = {
        {"config.bot.tmp-a1B2c3", true},
        {"acces.bot.tmp-ZZZZZZ", true},
        {"Channel Log Files/lobby/2026-12-10/21-00-00.txt.tmp-ZZZZZZ", false},
        {"Documents/config.bot.tmp-a1B2c3", false},
        {"notes.tmp-abc", false},
        {".tmp-abcdef", false},
        {"config.bot.tmp-abcdef.txt", false},
        {"Chat Logs/lobby/2026-12-10.log", false},
    };
    // Several leftovers lie in subfolders, so their parent folders are made before writing.
    for (const auto& file : files) {
        std::filesystem::create_directories((profile.dir() / file.name).parent_path());
        profile.write(file.name, "left");
    }
    StartBot(bot);
    for (const auto& file : files) EXPECT_EQ(profile.exists(file.name), !file.removed) << file.name;
}

// With TrayStart set, the bot starts hidden in the tray. No logon or channel exists yet, so both
// names come out empty in the tip and the caption.
TEST_F(StartupTest, TrayStartHidesToTheTrayWithEmptyNamesInTheTip) {
    profile.write("config.bot", IniWrite(ValidConfig(), "Profile", "TrayStart", "True"));
    StartBot(bot);
    EXPECT_TRUE(shell.inTray);
    EXPECT_EQ(shell.trayTip, " in channel .");
    EXPECT_EQ(shell.captionText, " in channel .");
}

// With no config.bot at all, the start writes a starter profile and prints what to fill in and
// where. A later connect attempt dials nothing.
TEST_F(StartupTest, AFirstStartWritesAStarterProfileSaysWhatToFillInAndDialsNothing) {
    StartBot(bot);
    const std::string configPath = (profile.dir() / "config.bot").string();
    EXPECT_EQ(
        chatLines(),
        (std::vector<std::string>{
            "Morva Chat v1.0 by Quorin [Binary Edition]", "---------------------------------------",
            "Bot: Welcome to MorvaChat. A new profile was made in " + profile.dir().string() + ".",
            "Bot: To connect, fill in Server, Port, Username, Password and Channel in section [Profile] of " +
                configPath + ",",
            "Bot: with Configuration > Open config.bot or any text editor, then choose Reconnect (in the "
            "terminal: //reconnect).",
            "Bot: Using 1 socket(s) for connection."}))
        << "every key is there, every list loads: no error line";
    // The starter config.bot gets owner read and write only, with no group or other permission
    // bits.
    EXPECT_EQ(std::filesystem::status(configPath).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    for (const char* list : {"acces.bot", "safelist.bot", "filter.bot"})
        EXPECT_EQ(profile.read(list), "") << list;
    // The starter uses LF line ends.
    EXPECT_EQ(profile.read("config.bot").find('\r'), std::string::npos)
        << "LF line ends, as Linux editors keep";
    // A key the program writes later keeps the file's LF ends rather than adding CR.
    bot.settings.file().WriteConfig("Profile", "ChannelProtect", "True");
    EXPECT_EQ(profile.read("config.bot").find('\r'), std::string::npos) << "a key the program writes too";
    // The starter leaves both startup connecting and the chat API off, so nothing connects on its
    // own.
    EXPECT_FALSE(config.ConnectStartup);
    EXPECT_FALSE(config.ChatApiEnabled);
    // Even an explicit connect dials nothing within a minute and reports that there is no server.
    bot.connection.Bot_Connect();
    clock.advance(60000);
    EXPECT_TRUE(sockets.made[0]->dials.empty()) << "no server yet";
    EXPECT_NE(lastChatLine().find("no server"), std::string::npos) << lastChatLine();
}

// Community servers refuse a line over 200 bytes; the starter file says so, and a file without the
// key gets the same.
TEST_F(StartupTest, TheStarterProfileAndAFileWithoutTheKeyLimitLinesTo200Bytes) {
    // Three starts in a row. The starter writes MaxLine=200 and is read as 200. A file with
    // MaxLine=120 is read as 120. ValidConfig without the key falls back to 200.
    StartBot(bot);
    EXPECT_EQ(config.MaxLine, 200);
    const std::string starter = profile.read("config.bot");
    // Comparing positions shows that the key lies after the [Flood] header and before the next
    // section, [Logging].
    EXPECT_LT(starter.find("[Flood]"), starter.find("MaxLine=200\n"));
    EXPECT_LT(starter.find("MaxLine=200\n"), starter.find("[Logging]"));
    profile.write("config.bot", IniWrite(ValidConfig(), "Flood", "MaxLine", "120"));
    StartBot(bot);
    EXPECT_EQ(config.MaxLine, 120);
    profile.write("config.bot", ValidConfig());
    StartBot(bot);
    EXPECT_EQ(config.MaxLine, 200);
}

// For each case, the log folder named by Folder, relative to the profile, exists after a flush
// only when Enabled is True.
TEST_F(StartupTest, TheChatLogFollowsTheLoggingSettings) {
    const std::pair<const char*, const char*> cases[] = {{"True", "my logs"}, {"False", "off logs"}};
    for (const auto& [enabled, folder] : cases) {
        std::string text = IniWrite(ValidConfig(), "Logging", "Enabled", enabled);
        profile.write("config.bot", IniWrite(text, "Logging", "Folder", folder));
        StartBot(bot);
        // The flush pushes any pending log output to disk before the folder is looked for.
        bot.chatLog.flush();
        EXPECT_EQ(std::filesystem::exists(profile.dir() / folder), std::string(enabled) == "True") << folder;
    }
    // A Folder key given in both cases means the default Chat Logs folder is never made.
    EXPECT_FALSE(profile.exists("Chat Logs"));
}

// A profile begun with only a config.bot: each missing list is empty, its file made, without a word.
TEST_F(StartupTest, AnExistingProfileKeepsItsFilesAndGetsTheListFilesItLacks) {
    // config.bot and safelist.bot stay byte for byte, and the two missing lists are made as empty
    // files. No run has the error colour, and the safelist's CRLF line is read as one name.
    profile.write("config.bot", ValidConfig());
    profile.write("safelist.bot", "Friend\r\n");
    StartBot(bot);
    EXPECT_EQ(profile.read("config.bot"), ValidConfig());
    EXPECT_EQ(profile.read("safelist.bot"), "Friend\r\n");
    EXPECT_EQ(profile.read("acces.bot"), "");
    EXPECT_EQ(profile.read("filter.bot"), "");
    EXPECT_TRUE(profile.exists("acces.bot") && profile.exists("filter.bot"));
    for (const auto& [color, text] : chat.runs()) EXPECT_NE(color, ColorError) << text;
    EXPECT_EQ(bot.settings.safeNames().entries(), std::vector<std::string>{"Friend"});
}

// A directory where filter.bot belongs makes reading fail with the system's error text. The start
// reports this once, and so does a reload.
TEST_F(StartupTest, AReloadTellsOfAFilterFileThatCannotBeReadAsTheStartDoes) {
    profile.write("config.bot", ValidConfig());
    std::filesystem::create_directory(profile.dir() / "filter.bot");
    const std::string error =
        "Error in Shitlist(): " + (profile.dir() / "filter.bot").string() + ": Is a directory.";
    StartBot(bot);
    EXPECT_EQ(std::ranges::count(chatLines(), error), 1);
    // Clearing the pane makes the second count see only the reload's line.
    chat.clear();
    ReloadConfig(bot);
    EXPECT_EQ(std::ranges::count(chatLines(), error), 1);
}

// Misspelled keys in known sections are each warned of once. The numbered Channel7 key in Channels
// Log and any key in an unknown section draw no warning, so exactly two unknown-key lines appear.
TEST_F(StartupTest, UnknownKeysOfKnownSectionsAreNamedOnceEach) {
    std::string text = IniWrite(ValidConfig(), "Profile", "Usernme", "bot2");
    text = IniWrite(text, "Flood", "Line", "3");
    text = IniWrite(text, "Channels Log", "Channel7", "x");
    text = IniWrite(text, "Somebody Else", "Key", "y");
    profile.write("config.bot", text);
    StartBot(bot);
    const auto lines = chatLines();
    for (const std::string warning :
         {"Bot: config.bot has an unknown key \"Usernme\" in section [Profile]; it is not used.",
          "Bot: config.bot has an unknown key \"Line\" in section [Flood]; it is not used."})
        EXPECT_EQ(std::ranges::count(lines, warning), 1) << warning;
    EXPECT_EQ(std::ranges::count_if(
                  lines, [](const std::string& l) { return l.find("unknown key") != std::string::npos; }),
              2);
}

}  // namespace
}  // namespace morva::testing
