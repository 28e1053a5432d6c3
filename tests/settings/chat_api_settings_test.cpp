// Section [Chat API] of config.bot: read, reported and written as the other sections are, and its key
// never shown.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "settings/config_file.h"
#include "settings/profile.h"
#include "support/bot_fixture.h"
#include "support/config_text.h"

namespace morva::testing {
namespace {

// Every chat line is searched for this value, so a message that echoed the key fails the test.
const std::string Key = "S3CR3T-K3Y";
// The Url expected when the section is missing, its keys are removed, or a bad Url is met on a
// first load.
const std::string Official = "wss://connect-bot.classic.blizzard.com/v1/rpc/chat";

// Groups the four Chat API settings so one defaulted memberwise == compares them all.
struct ApiKeys {
    bool enabled = false;
    std::string apiKey, url, caFile;
    bool operator==(const ApiKeys&) const = default;
};

// A failure names the key by its length only, as nothing of the program would show it.
void PrintTo(const ApiKeys& k, std::ostream* os) {
    *os << "{Enabled=" << k.enabled << ", ApiKey of " << k.apiKey.size() << " bytes, Url=" << k.url
        << ", CaFile=" << k.caFile << "}";
}

ApiKeys keysOf(const BotConfig& c) {
    return {c.ChatApiEnabled, c.ApiKey, c.ApiUrl, c.CaFile};
}

// Serves as a section read on its own and as the first load of the reload cases. A reload's bad
// values then fall back to these.
const char* const EveryKey =
    "[Chat API]\r\nEnabled=True\r\nApiKey=S3CR3T-K3Y\r\nUrl=wss://chat.test:8443/v1/rpc/chat\r\n"
    "CaFile=certs/ca.pem\r\n";

struct ReadCase {
    const char* what;
    const char* before;   // what a first load read, when the case is a reload
    const char* section;  // appended to a valid config.bot
    ApiKeys read;         // a relative CaFile is the profile's
    std::vector<std::string> lines;
};

// Lets gtest name each parameter by its description alone.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.what;
}

class ChatApiSection : public BotFixture, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ChatApiSection, ReadsAsTheOtherSectionsAndNeverShowsTheKey) {
    const ReadCase& c = GetParam();
    // With before set the test loads twice and clears chat in between, so only the second load's
    // lines are compared. This separates a reload's fallback (the last values) from a first load's
    // (the starter values).
    if (c.before) {
        profile.write("config.bot", ValidConfig() + c.before);
        LoadProfile(bot.settings);
        chat.clear();
    }
    profile.write("config.bot", ValidConfig() + c.section);
    LoadProfile(bot.settings);
    ApiKeys expected = c.read;
    // A relative path is expected under the profile directory. An absolute one survives the join
    // unchanged, because std::filesystem's operator/ with an absolute right side yields that side.
    if (!expected.caFile.empty()) expected.caFile = (profile.dir() / expected.caFile).string();
    EXPECT_EQ(keysOf(config), expected);
    EXPECT_EQ(chatLines(), c.lines);
    // Covers every line in chat, not only the ones compared just above.
    for (const std::string& line : chat.lines()) EXPECT_EQ(line.find(Key), std::string::npos) << line;
}

// The cases show section and key names matched in any case, blanks trimmed and quotes stripped,
// and an unknown key named without its value.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChatApiSection,
    ::testing::Values(
        ReadCase{"no section: the defaults, without a word", nullptr, "", {false, "", Official, ""}, {}},
        ReadCase{"every key",
                 nullptr,
                 EveryKey,
                 {true, Key, "wss://chat.test:8443/v1/rpc/chat", "certs/ca.pem"},
                 {}},
        ReadCase{"names in any case, blanks and quotes as in any section; an absolute file as it is",
                 nullptr,
                 "[chat api]\r\n ENABLED = 1 \r\napikey=\"S3CR3T-K3Y\"\r\nurl=WS://127.0.0.1:8080\r\n"
                 "cafile=/etc/morva/ca.pem\r\n",
                 {true, Key, "WS://127.0.0.1:8080", "/etc/morva/ca.pem"},
                 {}},
        ReadCase{"malformed on the first load: the starter file's values",
                 nullptr,
                 "[Chat API]\r\nEnabled=maybe\r\nApiKey=S3CR3T-K3Y\r\nUrl=https://chat.test/rpc\r\n",
                 {false, Key, Official, ""},
                 {"Bot: config.bot has \"Enabled=maybe\" in section [Chat API], which is not True or False; "
                  "using False, the starter file's value.",
                  "Bot: config.bot has \"Url=https://chat.test/rpc\" in section [Chat API], which is not a "
                  "wss:// or ws:// address; using " +
                      Official + ", the starter file's value."}},
        ReadCase{"malformed on a reload: the values the last load read",
                 EveryKey,
                 "[Chat API]\r\nEnabled=perhaps\r\nApiKey=S3CR3T-K3Y\r\nUrl=\r\nCaFile=certs/ca.pem\r\n",
                 {true, Key, "wss://chat.test:8443/v1/rpc/chat", "certs/ca.pem"},
                 {"Bot: config.bot has \"Enabled=perhaps\" in section [Chat API], which is not True or "
                  "False; keeping True.",
                  "Bot: config.bot has \"Url=\" in section [Chat API], which is not a wss:// or ws:// "
                  "address; keeping wss://chat.test:8443/v1/rpc/chat."}},
        ReadCase{"keys taken out: the defaults again, without a word",
                 EveryKey,
                 "[Chat API]\r\n",
                 {false, "", Official, ""},
                 {}},
        ReadCase{"an unknown key is named, never its value",
                 nullptr,
                 "[Chat API]\r\nApiKey=S3CR3T-K3Y\r\nApi Key=S3CR3T-K3Y\r\n",
                 {false, Key, Official, ""},
                 {"Bot: config.bot has an unknown key \"Api Key\" in section [Chat API]; it is not used."}}));

class ChatApiFile : public BotFixture {};

TEST_F(ChatApiFile, KeysWrittenKeepEveryOtherByteAndReadBack) {
    // The file starts without the section. The first write appends [Chat API] at the end, later
    // writes add keys beneath it, and the bytes before it stay as they were.
    profile.write("config.bot", ValidConfig());
    ConfigFile& file = bot.settings.file();
    ASSERT_TRUE(file.WriteConfig("Chat API", "Enabled", "True"));
    ASSERT_TRUE(file.WriteConfig("Chat API", "ApiKey", Key));
    ASSERT_TRUE(file.WriteConfig("Chat API", "Url", "wss://chat.test/rpc"));
    ASSERT_TRUE(file.WriteConfig("Chat API", "CaFile", "/etc/morva/ca.pem"));
    const auto written = [](const char* enabled) {
        return ValidConfig() + "[Chat API]\r\nEnabled=" + enabled +
               "\r\nApiKey=S3CR3T-K3Y\r\nUrl=wss://chat.test/rpc\r\nCaFile=/etc/morva/ca.pem\r\n";
    };
    EXPECT_EQ(profile.read("config.bot"), written("True"));
    LoadProfile(bot.settings);
    EXPECT_EQ(keysOf(config), (ApiKeys{true, Key, "wss://chat.test/rpc", "/etc/morva/ca.pem"}));

    // Rewriting a key that is already there changes its value in place: the file differs from
    // before only in the Enabled word.
    ASSERT_TRUE(file.WriteConfig("Chat API", "Enabled", "False"));
    EXPECT_EQ(profile.read("config.bot"), written("False"));
    LoadProfile(bot.settings);
    EXPECT_FALSE(config.ChatApiEnabled);
    // A reload of well-formed keys gives no chat lines at all.
    EXPECT_TRUE(chatLines().empty());
}

}  // namespace
}  // namespace morva::testing
