// Broken config.bot and list files: the bot reads what it can, says what it could not, never crashes
// and never writes over a file it only read.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "moderation/list_commands.h"
#include "output/palette.h"
#include "settings/name_lists.h"
#include "settings/profile.h"
#include "support/bot_fixture.h"
#include "support/config_text.h"

namespace morva::testing {
namespace {

using namespace std::string_literals;

// Seeding mt19937 gives the same junk on every run, so a failure repeats. Each byte is the low 8
// bits of one draw.
std::string Junk(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random() & 0xFF);
    return bytes;
}

// Replaces only the first occurrence. from must occur in text, because find's npos passed to
// replace throws std::out_of_range.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

class BadConfigFile : public BotFixture {
protected:
    // The list files exist before every load so load can check that reading config.bot leaves
    // them, and the list read from acces.bot, unchanged.
    void SetUp() override {
        profile.write("acces.bot", "Helper\r\n");
        profile.write("safelist.bot", "Friend\r\n");
    }
    // Loads config.bot holding these bytes; every line the load prints must be an error line that
    // names config.bot, and no file of the profile may change.
    void load(const std::string& bytes) {
        profile.write("config.bot", bytes);
        LoadProfile(bot.settings);
        for (const auto& [color, text] : chat.runs())
            EXPECT_TRUE(text.find("config.bot") == std::string::npos || color == ColorError) << text;
        EXPECT_EQ(profile.read("config.bot"), bytes);
        EXPECT_EQ(profile.read("acces.bot"), "Helper\r\n");
        EXPECT_EQ(profile.read("safelist.bot"), "Friend\r\n");
        EXPECT_EQ(bot.settings.accesNames().entries(), std::vector<std::string>{"Helper"});
    }
};

TEST_F(BadConfigFile, JunkAndNulBytesAndAFileWithoutKeysReportEachMissingKeyOnce) {
    // An empty file, two runs of random bytes, all NULs, a header line cut by a NUL before its
    // key, and lines of bare separators; the expected count shows that none of them yields a
    // required key.
    const std::string files[] = {"",
                                 Junk(64 * 1024, 1),
                                 Junk(64 * 1024, 2),
                                 std::string(4096, '\0'),
                                 "[Profile]\0Username=bot1\r\n"s,
                                 "\r\r\r\n\n[\r\n]\r\n=\r\n==\r\n"};
    for (const std::string& bytes : files) {
        SCOPED_TRACE(bytes.size());
        // Cleared per file so the count covers only this load's lines.
        chat.clear();
        load(bytes);
        EXPECT_EQ(chatLines().size(), 16u) << "one line per required key";
    }
}

// A folder of its name stands for any config.bot that is there and cannot be read (its rights keep
// nobody out who runs as root).
TEST_F(BadConfigFile, OneThatCannotBeReadKeepsTheSettingsInUse) {
    // A valid load first gives the settings the failed reload must keep.
    load(ValidConfig());
    std::filesystem::remove(profile.dir() / "config.bot");
    std::filesystem::create_directory(profile.dir() / "config.bot");
    chat.clear();
    ReloadConfigFile(bot.settings);
    EXPECT_EQ(chatLines(), std::vector<std::string>{"Bot: config.bot could not be read: " +
                                                    (profile.dir() / "config.bot").string() +
                                                    ": Is a directory; the settings stay as they were."});
    EXPECT_EQ(config.Server, "127.0.0.1");
    EXPECT_EQ(config.Username, "bot1");
    EXPECT_EQ(config.Master, "Boss");
    EXPECT_EQ(bot.settings.accesNames().entries(), std::vector<std::string>{"Helper"});
}

TEST_F(BadConfigFile, KeysAroundTheDamageAreStillRead) {
    // Each case damages a valid file in one place. The 10 MB value's expected username shows the
    // value cut to its first 127 bytes, and a repeated key keeps its first value.
    const struct {
        const char* what;
        std::string bytes;
        std::string username;
        int port;
    } cases[] = {
        {"no line end at the end", ValidConfig().substr(0, ValidConfig().size() - 2), "bot1", 6112},
        {"a key twice: the first counts",
         Replaced(ValidConfig(), "Port=6112\r\n", "Port=6112\r\nPort=7000\r\n"), "bot1", 6112},
        {"a NUL in a value", Replaced(ValidConfig(), "Username=bot1", "Username=bo\0t1"s), "bo\0t1"s, 6112},
        {"junk before the first section", Junk(4096, 3) + "\r\n" + ValidConfig(), "bot1", 6112},
        {"a 10 MB line before the keys", std::string(10 << 20, 'x') + "\r\n" + ValidConfig(), "bot1", 6112},
        {"a 10 MB value", Replaced(ValidConfig(), "Username=bot1", "Username=" + std::string(10 << 20, 'u')),
         std::string(127, 'u'), 6112},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Reset so a value left by the previous case cannot make this one pass.
        config = BotConfig{};
        chat.clear();
        load(c.bytes);
        // Comparing with == and streaming only the size keeps a 10 MB value out of the failure
        // message.
        EXPECT_TRUE(config.Username == c.username) << config.Username.size() << " bytes";
        EXPECT_EQ(config.Port, c.port);
        EXPECT_EQ(config.Master, "Boss");
        EXPECT_EQ(config.IdleMessage, "hello");
        // These keys sit at the end of ValidConfig, so reading them shows the parser got past the
        // damage.
        EXPECT_EQ(ReadChannelLogList(bot.settings), (std::vector<std::string>{"lobby", "op x"}))
            << "the keys at the end of the file";
    }
}

class BadListFile : public BotFixture {};

TEST_F(BadListFile, NulsAndLoneCrsAndJunkKeepTheEntriesAroundThem) {
    // The expectations show NUL bytes kept as part of an entry, a lone CR ending an entry just as
    // CR LF does, and a last entry without a line end still read.
    const struct {
        const char* what;
        std::string bytes;
        std::vector<std::string> entries;
    } cases[] = {
        {"NUL inside an entry", "Ann\r\nBo\0b\r\nCid\r\n"s, {"Ann", "Bo\0b"s, "Cid"}},
        {"NUL lines", "\0\r\nAnn\r\n\0\0\r\n"s, {"\0"s, "Ann", "\0\0"s}},
        {"lone CRs", "Ann\rBob\rCid\r", {"Ann", "Bob", "Cid"}},
        {"no line end", "Ann\r\nBob", {"Ann", "Bob"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        profile.write("acces.bot", c.bytes);
        Acceslist(bot.settings);
        EXPECT_EQ(bot.settings.accesNames().entries(), c.entries);
        EXPECT_EQ(profile.read("acces.bot"), c.bytes) << "reading never writes";
    }
    // Random content has no known entries, so the test checks only that something was read.
    profile.write("acces.bot", Junk(256 * 1024, 4));
    Acceslist(bot.settings);
    EXPECT_FALSE(bot.settings.accesNames().entries().empty());
}

TEST_F(BadListFile, AHundredThousandEntriesLoadAnswerAndSaveBack) {
    std::string bytes;
    // The indices run 0 to 99999, so user100000 is absent. The upper-case lookup matching shows
    // names compare without regard to case.
    for (int i = 0; i < 100000; ++i) bytes += "user" + std::to_string(i) + "\r\n";
    profile.write("acces.bot", bytes);
    Acceslist(bot.settings);
    ASSERT_EQ(bot.settings.accesNames().entries().size(), 100000u);
    EXPECT_TRUE(IsAcces(bot.settings, "USER99999"));
    EXPECT_FALSE(IsAcces(bot.settings, "user100000"));
    EXPECT_EQ(AddToAcceslist(bot.settings, "newcomer"), "newcomer added to acceslist.");
    // Adding appends one CR LF line and leaves the earlier bytes as they were.
    EXPECT_EQ(profile.read("acces.bot"), bytes + "newcomer\r\n");
}

}  // namespace
}  // namespace morva::testing
