/*
 * Tests loading, reloading, opening and writing config.bot. Each test writes config.bot into the
 * fixture's profile directory, then calls LoadProfile, ReloadConfigFile, OpenConfigFile or
 * WriteConfig. It then checks the BotConfig, the fake shell's menus and layout, the chat lines and
 * colours, and the files left on disk. A broken key is reported in one chat line. On a first load
 * a broken key takes the starter file's value, and on a reload it keeps the earlier value. The
 * login time-out is the exception: below 1000 ms it always falls back to 10000.
 */
#include "settings/profile.h"

#include <gtest/gtest.h>

#include "output/palette.h"
#include "settings/config_file.h"
#include "settings/ini_text.h"
#include "support/bot_fixture.h"
#include "support/config_text.h"
#include "support/preset_list.h"

namespace morva::testing {
namespace {

// Fixture whose helpers edit config.bot in place, so that each test states only the keys it
// changes from ValidConfig.
class LoadProfileTest : public BotFixture {
protected:
    // Empty list files exist before every test, so LoadProfile's closing reload of the access and
    // safe lists has files to read. They also account for the two extra directory entries counted
    // by the write tests.
    void SetUp() override {
        profile.write("acces.bot", "");
        profile.write("safelist.bot", "");
    }
    void writeConfig(const std::string& content) { profile.write("config.bot", content); }
    // A full read-modify-write through IniWrite, so successive calls stack and every other key of
    // the file survives.
    void set(const char* section, const char* key, const char* value) {
        writeConfig(IniWrite(profile.read("config.bot"), section, key, value));
    }
    void remove(const std::string& line) {
        std::string content = profile.read("config.bot");
        // The line must be present, with its "\r\n": if find returns npos, erase throws
        // std::out_of_range.
        content.erase(content.find(line), line.size());
        writeConfig(content);
    }
    // The logon time-out that a connection made now arms: the connection takes it from the profile.
    int connectionLoginTimeout() {
        // Dialing and then accepting on the first fake socket brings the connection to the point
        // where it arms the logon time-out, whose interval is read back.
        bot.connection.Bot_Connect();
        sockets.made[0]->acceptConnect();
        return bot.connection.loginTimeoutTimer().interval();
    }
};

TEST_F(LoadProfileTest, ReadsEveryKeyOfAValidFile) {
    writeConfig(ValidConfig());
    LoadProfile(bot.settings);
    const BotConfig& c = config;
    // The chat text is printed on failure so that an unexpected complaint is visible.
    EXPECT_TRUE(chat.text().empty()) << chat.text();
    EXPECT_FALSE(c.TrayStart);
    EXPECT_EQ(c.Channels, 2);
    EXPECT_EQ(c.Username, "bot1");
    EXPECT_EQ(c.Password, "Secret");
    EXPECT_EQ(c.Channel, "Home");
    EXPECT_EQ(c.Server, "127.0.0.1");
    EXPECT_EQ(c.Port, 6112);
    EXPECT_EQ(c.Delay, 500);
    EXPECT_EQ(c.Stagger, 250);
    EXPECT_EQ(c.Socks, 3);
    EXPECT_EQ(c.Master, "Boss");
    EXPECT_EQ(c.Trigger, "!");
    EXPECT_EQ(c.BackupChannel, "Backup");
    EXPECT_FALSE(c.ChannelProtect);
    EXPECT_TRUE(c.Binary);
    EXPECT_FALSE(c.WhisperWindow);
    EXPECT_TRUE(c.WhisperFrame);
    EXPECT_FALSE(c.ConnectStartup);
    EXPECT_EQ(c.LoginTimeout, 10000);
    EXPECT_TRUE(c.EmotesEnabled);
    EXPECT_EQ(c.ProtectMessage, "Go away");
    EXPECT_EQ(c.BinaryClient, "STAR");
    EXPECT_EQ(c.IdleDelay, 3);
    EXPECT_EQ(c.IdleMessage, "hello");
    EXPECT_EQ(c.FavChannels[0], "Lobby");
    EXPECT_EQ(c.FavChannels[1], "Op Test");
    // ValidConfig names two favourites, so the third slot reads as an empty string.
    EXPECT_EQ(c.FavChannels[2], "");
    EXPECT_TRUE(c.JoinNotifications);
    EXPECT_TRUE(c.LeaveNotifications);
}

// Flood keys are absent from ValidConfig: unlike required keys, they fall back to 4 and 6 with no
// chat line.
TEST_F(LoadProfileTest, FloodKeysTakeTheirDefaultsSilentlyWhenMissing) {
    writeConfig(ValidConfig());
    LoadProfile(bot.settings);
    EXPECT_EQ(config.FloodLines, 4);
    EXPECT_EQ(config.FloodSeconds, 6);
    EXPECT_TRUE(chat.text().empty());
    set("Flood", "Lines", "0");
    set("Flood", "Seconds", "10");
    LoadProfile(bot.settings);
    EXPECT_EQ(config.FloodLines, 0);
    EXPECT_EQ(config.FloodSeconds, 10);
    set("Flood", "Lines", "many");
    LoadProfile(bot.settings);
    EXPECT_EQ(config.FloodLines, 0);
    EXPECT_EQ(lastChatLine(),
              "Bot: config.bot has \"Lines=many\" in section [Flood], which is not a whole number from "
              "-32768 to 32767; keeping 0.");
}

TEST_F(LoadProfileTest, AppliesMenusAndLayoutAtOnceAndTheLoginTimeoutToTheNextConnection) {
    writeConfig(ValidConfig());
    set("Profile", "LoginTimeout", "7000");
    set("Profile", "WhisperWindow", "True");
    LoadProfile(bot.settings);
    EXPECT_EQ(config.LoginTimeout, 7000);
    // Menus and layout change during the load itself, with one relayout.
    EXPECT_TRUE(shell.whisperEntryEnabled);
    EXPECT_EQ(shell.relayouts, std::vector<bool>{true});
    EXPECT_EQ(shell.favoriteCaptions,
              (std::array<std::string, 5>{"Lobby", "Op Test", "Empty", "Empty", "Empty"}));
    EXPECT_EQ(shell.favoriteEnabled, (std::array<bool, 5>{true, true, false, false, false}));
    // The new time-out is not pushed into a running timer; it is only read when the next
    // connection is made, giving 7000.
    EXPECT_FALSE(bot.connection.loginTimeoutTimer().isRunning());
    EXPECT_EQ(connectionLoginTimeout(), 7000);
}

TEST_F(LoadProfileTest, FileWithoutFavoritesShowsFiveDisabledEmptyEntries) {
    std::string content = ValidConfig();
    // Cuts from the [Favorite Channels] header up to the [Channels Log] header, so this relies on
    // that section order in ValidConfig.
    content.erase(content.find("[Favorite Channels]"),
                  content.find("[Channels Log]") - content.find("[Favorite Channels]"));
    writeConfig(content);
    LoadProfile(bot.settings);
    EXPECT_EQ(shell.favoriteCaptions,
              (std::array<std::string, 5>{"Empty", "Empty", "Empty", "Empty", "Empty"}));
    // A value-initialised array, all five false.
    EXPECT_EQ(shell.favoriteEnabled, (std::array<bool, 5>{}));
}

TEST_F(LoadProfileTest, ReloadAfterEmptyingAFavoriteKeepsItEnabled) {
    writeConfig(ValidConfig());
    set("Favorite Channels", "Channel3", "Clan Foo");
    LoadProfile(bot.settings);
    set("Favorite Channels", "Channel3", "");
    ReloadConfigFile(bot.settings);
    EXPECT_EQ(shell.favoriteCaptions[2], "Empty");
    // A reload does not touch controls, so slot 3 keeps the enabled state from the first load even
    // though its caption reads "Empty".
    EXPECT_TRUE(shell.favoriteEnabled[2]);
    EXPECT_EQ(config.FavChannels[2], "");
    EXPECT_EQ(lastChatLine(), "Config.bot reloaded. (Note: Controls will not reload.)");
    // The reload notice is grey, not the error colour.
    EXPECT_EQ(chat.runs().back().first, ColorGrey);
}

TEST_F(LoadProfileTest, MissingAndMalformedRequiredKeysAreReportedOnceEach) {
    writeConfig(ValidConfig());
    remove("Port=6112\r\n");
    set("Profile", "TrayStart", "maybe");
    LoadProfile(bot.settings);
    // Lines come in the order the keys are read: TrayStart, then the missing Port.
    EXPECT_EQ(chatLines(),
              (std::vector<std::string>{
                  "Bot: config.bot has \"TrayStart=maybe\" in section [Profile], which is not True or "
                  "False; using False, the starter file's value.",
                  "Bot: config.bot has no \"Port\" in section [Profile]; using 6112, the starter file's "
                  "value."}));
    // The second run, the Port line, is in the error colour.
    EXPECT_EQ(chat.runs()[1].first, ColorError);
    EXPECT_EQ(config.Delay, 500) << "the keys after the bad ones are still read";
}

// On the first load a broken required key has no earlier value to keep: it takes the starter file's,
// never a 0 or False that leaves the bot unable to connect.
struct FirstLoadCase {
    const char* section;
    const char* key;
    const char* value;  // null: the key is missing
    // Reads the checked member as an int so that bool and narrower fields share one
    // function-pointer type; true compares as 1.
    int (*field)(const BotConfig&);
    int starter;
};

class FirstLoad : public LoadProfileTest, public ::testing::WithParamInterface<FirstLoadCase> {};

TEST_P(FirstLoad, ABrokenRequiredKeyTakesTheStarterFilesValue) {
    const FirstLoadCase& c = GetParam();
    writeConfig(ValidConfig());
    // The key's line goes, then comes back with the bad value at the end of its section.
    set(c.section, c.key, "gone");
    remove(std::string(c.key) + "=gone\r\n");
    if (c.value) set(c.section, c.key, c.value);
    LoadProfile(bot.settings);
    EXPECT_EQ(c.field(config), c.starter);
    // Exactly one complaint, for the one broken key.
    EXPECT_EQ(chatLines().size(), 1u);
    EXPECT_NE(lastChatLine().find("the starter file's value."), std::string::npos) << lastChatLine();
}

// Malformed cases cover a hex spelling, words, out-of-range numbers and non-True/False booleans.
// The Idle Delay starter is 0, unlike the Profile Delay of 500.
INSTANTIATE_TEST_SUITE_P(
    Keys, FirstLoad,
    ::testing::Values(
        FirstLoadCase{"Profile", "Port", nullptr, [](const BotConfig& c) { return c.Port; }, 6112},
        FirstLoadCase{"Profile", "Port", "0x17E0", [](const BotConfig& c) { return c.Port; }, 6112},
        FirstLoadCase{"Profile", "Socks", "two", [](const BotConfig& c) { return int{c.Socks}; }, 1},
        FirstLoadCase{"Profile", "Delay", nullptr, [](const BotConfig& c) { return int{c.Delay}; }, 500},
        FirstLoadCase{"Profile", "Stagger", "99999", [](const BotConfig& c) { return int{c.Stagger}; }, 250},
        FirstLoadCase{"Profile", "Binary", "yes", [](const BotConfig& c) { return int{c.Binary}; }, 1},
        FirstLoadCase{"Profile", "WhisperFrame", nullptr,
                      [](const BotConfig& c) { return int{c.WhisperFrame}; }, 1},
        FirstLoadCase{"Profile", "EmotesEnabled", "on",
                      [](const BotConfig& c) { return int{c.EmotesEnabled}; }, 1},
        FirstLoadCase{"Profile", "LoginTimeout", "ten",
                      [](const BotConfig& c) { return int{c.LoginTimeout}; }, 10000},
        FirstLoadCase{"Idle", "Delay", "soon", [](const BotConfig& c) { return int{c.IdleDelay}; }, 0},
        FirstLoadCase{"Profile", "JoinNotifications", nullptr,
                      [](const BotConfig& c) { return int{c.JoinNotifications}; }, 1}),
    [](const auto& info) {
        // The index keeps names unique and in order; the third case, for example, becomes
        // "SocksMalformed2".
        return std::string(info.param.key) + (info.param.value ? "Malformed" : "Missing") +
               std::to_string(info.index);
    });

// The first load succeeds, so the later broken values keep 6112 and True, and the lines say
// "keeping" rather than naming the starter file.
TEST_F(LoadProfileTest, ReloadKeepsThePreviousValueOfABrokenKey) {
    writeConfig(ValidConfig());
    LoadProfile(bot.settings);
    set("Profile", "Port", "99999");
    set("Profile", "Binary", "perhaps");
    LoadProfile(bot.settings);
    EXPECT_EQ(config.Port, 6112);
    EXPECT_TRUE(config.Binary);
    EXPECT_EQ(chatLines(),
              (std::vector<std::string>{
                  "Bot: config.bot has \"Port=99999\" in section [Profile], which is not a port number "
                  "from 1 to 65535; keeping 6112.",
                  "Bot: config.bot has \"Binary=perhaps\" in section [Profile], which is not True or "
                  "False; keeping True."}));
}

// A negative count is taken as 0 with no chat line.
TEST_F(LoadProfileTest, NegativeChannelsCountAsZero) {
    writeConfig(ValidConfig());
    set("Channels Log", "Channels", "-3");
    LoadProfile(bot.settings);
    EXPECT_EQ(config.Channels, 0);
    EXPECT_TRUE(chatLines().empty());
}

// A logon cannot be done in less than a second: a shorter time-out would cut every logon short.
TEST_F(LoadProfileTest, ALoginTimeoutBelowASecondReadsAsTheStarterValueWithOneLine) {
    writeConfig(ValidConfig());
    // The second pass starts after 1000 was loaded. Even then, a short time-out becomes 10000, not
    // the earlier 1000, unlike other keys on a reload.
    for (const bool reload : {false, true}) {
        for (const char* value : {"-1", "0", "999"}) {
            SCOPED_TRACE(std::string(value) + (reload ? " on a reload" : " on the first load"));
            set("Profile", "LoginTimeout", value);
            // Cleared so that each check sees only this load's lines.
            chat.clear();
            LoadProfile(bot.settings);
            EXPECT_EQ(config.LoginTimeout, 10000);
            EXPECT_EQ(chatLines(),
                      std::vector<std::string>{"Bot: config.bot has \"LoginTimeout=" + std::string(value) +
                                               "\" in section [Profile], less than the 1000 ms "
                                               "that can work; using 10000."});
        }
        set("Profile", "LoginTimeout", "1000");
        chat.clear();
        LoadProfile(bot.settings);
        EXPECT_EQ(config.LoginTimeout, 1000);
        EXPECT_TRUE(chatLines().empty());
    }
    set("Profile", "LoginTimeout", "0");
    LoadProfile(bot.settings);
    // The rejected 0 reaches the next connection as 10000.
    EXPECT_EQ(connectionLoginTimeout(), 10000);
}

// SetUp creates no config.bot, so every required key is missing: one line each, 16 in all, and
// Username stays empty.
TEST_F(LoadProfileTest, MissingFileReportsEveryRequiredKeyWithoutCrashing) {
    LoadProfile(bot.settings);
    EXPECT_EQ(chatLines().size(), 16u);
    EXPECT_EQ(config.Username, "");
}

TEST_F(LoadProfileTest, ChannelLogListTakesChannelsEntries) {
    writeConfig(ValidConfig());
    LoadProfile(bot.settings);
    EXPECT_EQ(ReadChannelLogList(bot.settings), (std::vector<std::string>{"lobby", "op x"}));
    set("Channels Log", "Channels", "3");
    LoadProfile(bot.settings);
    // Raising Channels to 3 with only two entries adds an empty third entry.
    EXPECT_EQ(ReadChannelLogList(bot.settings), (std::vector<std::string>{"lobby", "op x", ""}));
}

// The whole census list of a large file, read as each key alone would be: any case, quotes and blanks
// dropped, the first of a key that comes twice, nothing from another section.
TEST_F(LoadProfileTest, ChannelLogListOfThousandsOfChannelsReadsEachKeyAsALookUpWould) {
    // Channels=32767 is the top of the 16-bit range. A 1 MiB comment line sits before
    // Channel32767, which must still be found. Channel1 is taken from its first spelling, "lobby",
    // not "again". Channel3 under [Other] leaves list[2] empty.
    writeConfig(
        "[Channels Log]\r\nChannels=32767\r\nCHANNEL2 = \"op x\"\r\nChannel1=lobby\r\nchannel1=again\r\n;" +
        std::string(1 << 20, 'c') + "\r\nChannel32767=last\r\n[Other]\r\nChannel3=elsewhere\r\n");
    LoadProfile(bot.settings);
    const std::vector<std::string> list = ReadChannelLogList(bot.settings);
    ASSERT_EQ(list.size(), 32767u);
    EXPECT_EQ(list[0], "lobby");
    EXPECT_EQ(list[1], "op x");
    EXPECT_EQ(list[2], "");
    EXPECT_EQ(list.back(), "last");
}

TEST_F(LoadProfileTest, EndsByReloadingTheAccessAndSafeLists) {
    writeConfig(ValidConfig());
    profile.write("acces.bot", "Bob\r\n");
    profile.write("safelist.bot", "*bot\r\n");
    // The stale entry must be replaced by the file's contents, not added to.
    Preset(bot.settings.accesNames(), {"stale"});
    LoadProfile(bot.settings);
    EXPECT_EQ(bot.settings.accesNames().entries(), std::vector<std::string>{"Bob"});
    EXPECT_EQ(bot.settings.safeNames().entries(), std::vector<std::string>{"*bot"});
}

TEST_F(LoadProfileTest, OpenConfigAsksTheShellForTheProfileFile) {
    OpenConfigFile(bot.settings);
    // The shell receives the full path, and success adds no chat line.
    EXPECT_EQ(shell.opened, std::vector<std::string>{(profile.dir() / "config.bot").string()});
    EXPECT_TRUE(chatLines().empty());
}

TEST_F(LoadProfileTest, OpenConfigWithoutAProgramToOpenItSaysWhereTheFileIs) {
    // The fake shell reports that no program could open the file.
    shell.openWorks = false;
    OpenConfigFile(bot.settings);
    EXPECT_EQ(chatLines(),
              std::vector<std::string>{"Bot: No program was found to open " +
                                       (profile.dir() / "config.bot").string() + "; open it by hand."});
    EXPECT_EQ(chat.runs().back().first, ColorError);
}

TEST_F(LoadProfileTest, WriteConfigKeepsEveryOtherByteAndReadsBack) {
    // The original has spaces around a value, blank lines, LF-only lines under [Idle] and a
    // comment, and all of them must survive.
    const std::string original =
        "; written by hand\r\n[Commands]\r\nMaster = Boss \r\n\r\nTrigger=!\r\n\r\n[Idle]\nDelay=0\n";
    writeConfig(original);
    EXPECT_TRUE(bot.settings.file().WriteConfig("Commands", "Trigger", "#"));
    std::string expected = original;
    // 9 is the length of "Trigger=!".
    expected.replace(expected.find("Trigger=!"), 9, "Trigger=#");
    EXPECT_EQ(profile.read("config.bot"), expected);
    // The snapshot is updated by the write and looked up here with different case for section and
    // key.
    EXPECT_EQ(bot.settings.file().snapshot().read("commands", "TRIGGER"), "#");
}

TEST_F(LoadProfileTest, WriteConfigCreatesTheFileAndLeavesNoTemporaryBehind) {
    EXPECT_TRUE(bot.settings.file().WriteConfig("Form", "Width", "9000"));
    // With no file, WriteConfig creates the section and key with CRLF endings.
    EXPECT_EQ(profile.read("config.bot"), "[Form]\r\nWidth=9000\r\n");
    // Exactly three entries means no temporary file remains beside them.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(profile.dir()), {}), 3)
        << "config.bot and the two list files";
}

TEST_F(LoadProfileTest, ANewConfigFileIsTheOwnersAloneAndAnOldOneKeepsItsMode) {
    // A newly created file is readable and writable by its owner only.
    EXPECT_TRUE(bot.settings.file().WriteConfig("Form", "Width", "9000"));
    const auto path = profile.dir() / "config.bot";
    EXPECT_EQ(std::filesystem::status(path).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::filesystem::permissions(path, std::filesystem::perms::group_read,
                                 std::filesystem::perm_options::add);
    // Rewriting an existing file keeps the group_read bit added by hand.
    EXPECT_TRUE(bot.settings.file().WriteConfig("Form", "Width", "8000"));
    EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms::owner_read |
                                                               std::filesystem::perms::owner_write |
                                                               std::filesystem::perms::group_read);
}

TEST_F(LoadProfileTest, FailedConfigWritesAreToldOnceUntilOneWorksAgain) {
    const auto path = profile.dir() / "config.bot";
    // A directory at the file's path makes reading it fail, so every write fails.
    std::filesystem::create_directory(path);
    const std::string failed =
        "Bot: config.bot was not saved: " + path.string() + ": it could not be read (Is a directory).";
    EXPECT_FALSE(bot.settings.file().WriteConfig("Form", "Width", "9000"));
    EXPECT_FALSE(bot.settings.file().WriteConfig("Form", "Height", "9000"));
    // Two failures in a row give one line.
    EXPECT_EQ(chatLines(), std::vector<std::string>{failed});
    std::filesystem::remove(path);
    // A success re-arms the report, so the next failure is told again.
    EXPECT_TRUE(bot.settings.file().WriteConfig("Form", "Width", "9000"));
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    EXPECT_FALSE(bot.settings.file().WriteConfig("Form", "Width", "9000"));
    EXPECT_EQ(chatLines(), (std::vector<std::string>{failed, failed}));
}

TEST_F(LoadProfileTest, WriteConfigReportsAFailedWriteAndLeavesNoTemporaryBehind) {
    std::filesystem::create_directory(profile.dir() / "config.bot");
    EXPECT_FALSE(bot.settings.file().WriteConfig("Commands", "Trigger", "#"));
    // The failed write leaves the directory in place.
    EXPECT_TRUE(std::filesystem::is_directory(profile.dir() / "config.bot"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(profile.dir()), {}), 3)
        << "config.bot and the two list files";
}

}  // namespace
}  // namespace morva::testing
