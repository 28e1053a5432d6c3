/*
 * Tests LocalCommand, which runs the slash words a user types, against a ModerationFixture
 * channel. A table pairs each text with its operator need, the pane lines it prints and the lines
 * it sends. Each row runs once with operator status and once without, and a row that needs it must
 * do nothing without it. The fixtures below cover effects the table can't show: the capture
 * window, config and list files, file failures, and EnterTypedLine, which sends the typed line to
 * the server before any local kicks.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "chat/chat.h"
#include "moderation/commands.h"
#include "moderation/input_enter.h"
#include "settings/name_lists.h"
#include "support/moderation_fixture.h"

namespace morva {
namespace {

using Lines = std::vector<std::string>;

// One table row; the text goes to LocalCommand exactly as written, including a blank after the
// slash or no text at all.
struct LocalCase {
    const char* text;
    // When true and the bot is not operator, the test expects both lists empty instead of pane and
    // sent.
    bool needsOperator;
    // What happens while the bot is operator: chat pane lines ("colour|text") and lines sent.
    Lines pane;
    // Lines the fixture's socket received, each ending in "\r\n".
    Lines sent;
};

// Names are compared without regard to case ("/add HELPER" is already there, "/saferem Friend"
// removes "friend"). The safe Friend is skipped in the kick list, and only Jim gets a reason of
// his own. "/protect" with no word prints the same as "OFF", and an unknown word prints nothing.
// Server words such as "/designate" or "/say" are not local, so they expect nothing here.
const LocalCase LocalCases[] = {
    {"/bancount", true, {"status|Bot: 3 users banned from channel while holding op."}, {}},
    {"/find Joe", false, {"grey|Finding Joe..."}, {"/f a Joe\r\n", "/f r Joe\r\n"}},
    {"/add Newbie", false, {"status|Bot: Newbie added to acceslist."}, {}},
    {"/add HELPER", false, {"status|Bot: HELPER already in acceslist."}, {}},
    {"/protect on", false, {"status|Bot: Channel protection enabled."}, {}},
    {"/protect OFF", false, {"status|Bot: Channel protection disabled."}, {}},
    {"/protect", false, {"status|Bot: Channel protection disabled."}, {}},
    {"/protect x", false, {}, {}},
    {"/remove helper", false, {"status|Bot: helper removed from acceslist."}, {}},
    {"/rem Nobody", false, {"status|Bot: Nobody not found in acceslist."}, {}},
    {"/safeadd Newbie", false, {"status|Bot: Newbie added to safelist."}, {}},
    {"/safeadd friend", false, {"status|Bot: friend already in safelist."}, {}},
    {"/saferem Friend", false, {"status|Bot: Friend removed from safelist."}, {}},
    {"/saferemove Nobody", false, {"status|Bot: Nobody not found in safelist."}, {}},
    {"/settrigger #", false, {"status|Trigger set to: #"}, {}},
    {"/settrigger", false, {}, {}},
    {"/op jOE", true, {}, {"/designate jOE\r\n", "/resign\r\n"}},
    {"/op Nobody", true, {"error|Error: Nobody is not in channel."}, {}},
    {"/kick Joe", true, {}, {}},
    {"/kick Joe, Friend, Jim bye", true, {}, {"/kick Joe  - Morva Kick -\r\n", "/kick Jim bye\r\n"}},
    {"/KICK j*", true, {}, {"/kick Joe  - Morva Kick -\r\n", "/kick Jim  - Morva Kick -\r\n"}},
    {"/ban j* bye", true, {}, {"/ban Joe bye\r\n", "/ban Jim bye\r\n"}},
    {"/ban Joe", true, {}, {}},
    {"/designate Joe", false, {}, {}},
    {"/say hi", false, {}, {}},
    {"/ver", false, {}, {}},
    {"/unban Joe", false, {}, {}},
    {"/join Lobby", false, {}, {}},
    {"/resign", false, {}, {}},
    {"/ find Joe", false, {}, {}},
    {"/", false, {}, {}},
    {"", false, {}, {}},
};

// Lets gtest name a failing row by its quoted text instead of dumping the struct's bytes.
void PrintTo(const LocalCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class LocalWords : public testing::ModerationFixture,
                   public ::testing::WithParamInterface<std::tuple<LocalCase, bool>> {};

TEST_P(LocalWords, PrintAndSendWhatTheTableSays) {
    const auto& [c, op] = GetParam();
    fillChannel(op);
    // Three counted bans are what "/bancount" reports as "3 users banned".
    for (int i = 0; i < 3; ++i) bot.chat.channel().countBan();
    LocalCommand(bot.chat, c.text);
    // A row runs when the bot holds op or the row doesn't need it; otherwise both checks expect
    // nothing at all.
    const bool runs = op || !c.needsOperator;
    EXPECT_EQ(coloredLines(), runs ? c.pane : Lines{});
    EXPECT_EQ(sent(), runs ? c.sent : Lines{});
}

// Builds a test name from the row text plus op state and index; for example "/op jOE" with op
// gives "_op_jOE_Op_" followed by its index.
std::string caseName(const ::testing::TestParamInfo<std::tuple<LocalCase, bool>>& info) {
    const auto& [c, op] = info.param;
    std::string name;
    // Every character that is not a letter or digit becomes '_'; the cast keeps isalnum defined
    // for bytes above 127.
    for (const char* p = c.text; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    // The index keeps names unique where two texts map to the same characters, and gives the empty
    // text a name.
    return name + (op ? "_Op_" : "_NoOp_") + std::to_string(info.index);
}

// Combine runs every table row both without and with operator status.
INSTANTIATE_TEST_SUITE_P(Table, LocalWords,
                         ::testing::Combine(::testing::ValuesIn(LocalCases), ::testing::Bool()), caseName);

class LocalCommands : public testing::ModerationFixture {
protected:
    LocalCommands() { fillChannel(true); }
};

TEST_F(LocalCommands, FindOpensTheCaptureWindowForTheServersAnswer) {
    ASSERT_FALSE(bot.chat.capture().isOpen());
    LocalCommand(bot.chat, "/find Joe");
    EXPECT_TRUE(bot.chat.capture().isOpen());
}

// After the peer closes, the old sent lines and pane are cleared so only what "/find" does
// remains: it still prints but sends nothing.
TEST_F(LocalCommands, FindSendsNothingWhileDisconnectedButStillPrints) {
    sockets.made[0]->peerClose();
    sockets.made[0]->sent.clear();
    chat.clear();
    LocalCommand(bot.chat, "/find Joe");
    EXPECT_EQ(chatLines(), (Lines{"Finding Joe..."}));
    EXPECT_TRUE(sent().empty());
}

// After "online" the setting and config.bot both say True. The two later words leave it on, and
// the pane holds two "enabled" lines in all.
TEST_F(LocalCommands, ProtectPrintsThenSwitchesAndWrites) {
    profile.write("config.bot", "[Profile]\r\nChannelProtect=False\r\n");
    LocalCommand(bot.chat, "/protect online");
    EXPECT_TRUE(config.ChannelProtect);
    EXPECT_EQ(profile.read("config.bot"), "[Profile]\r\nChannelProtect=True\r\n");
    LocalCommand(bot.chat, "/protect");
    LocalCommand(bot.chat, "/protect x");
    EXPECT_TRUE(config.ChannelProtect);
    EXPECT_EQ(coloredLines(),
              (Lines{"status|Bot: Channel protection enabled.", "status|Bot: Channel protection enabled."}));
}

// The text after the newline must not become a config line: only "." is stored, and Master keeps
// "Boss".
TEST_F(LocalCommands, SetTriggerKeepsOnlyTheFirstLine) {
    profile.write("config.bot", "[Commands]\r\nTrigger=!\r\nMaster=Boss\r\n");
    LocalCommand(bot.chat, "/settrigger .\nMaster=Mallory");
    EXPECT_EQ(config.Trigger, ".");
    EXPECT_EQ(profile.read("config.bot"), "[Commands]\r\nTrigger=.\r\nMaster=Boss\r\n");
    EXPECT_EQ(chatLines(), (Lines{"Trigger set to: ."}));
}

// New names are appended after the saved ones, with "\r\n" line ends, and a pattern such as "*bot"
// is kept as typed.
TEST_F(LocalCommands, ListWordsWriteTheirFiles) {
    LocalCommand(bot.chat, "/add Newbie");
    LocalCommand(bot.chat, "/safeadd *bot");
    EXPECT_EQ(profile.read("acces.bot"), "Helper\r\nNewbie\r\n");
    EXPECT_EQ(profile.read("safelist.bot"), "Friend\r\n*bot\r\n");
}

// A folder in place of acces.bot makes the write fail, so the user sees the reason with its path
// and the name stays out of the list.
TEST_F(LocalCommands, AListWhoseFileCouldNotBeSavedOrReadIsNotReportedChanged) {
    std::filesystem::remove(profile.dir() / "acces.bot");
    std::filesystem::create_directory(profile.dir() / "acces.bot");
    LocalCommand(bot.chat, "/add Alice");
    EXPECT_FALSE(IsAcces(bot.settings, "Alice"));
    const std::string path = (profile.dir() / "acces.bot").string();
    EXPECT_EQ(coloredLines(), (Lines{"error|Bot: Error in WriteAccesList(): " + path + ": Is a directory.",
                                     "status|Bot: Alice not added: acces.bot could not be written."}));

    // Drops whatever the reload of the list prints, so the next check sees only the second "/add".
    chat.clear();
    Acceslist(bot.settings);
    std::filesystem::remove(profile.dir() / "acces.bot");
    chat.clear();
    LocalCommand(bot.chat, "/add Alice");
    // With the list unreadable, the add reports that instead of writing, so no acces.bot is
    // created.
    EXPECT_EQ(coloredLines(), Lines{"status|Bot: Alice not added: acces.bot could not be read."});
    EXPECT_FALSE(profile.exists("acces.bot"));
}

// A single name goes to the server as typed, lower case included, and nothing is printed.
TEST_F(LocalCommands, TypedKickOfANameGoesToTheServerOnly) {
    std::string typed = "/kick joe";
    EnterTypedLine(bot.chat, typed);
    EXPECT_EQ(sent(), (Lines{"/kick joe\r\n"}));
    EXPECT_TRUE(chat.text().empty());
}

// jack is safe through "Jack" in the safe list, so after the typed line only Joe and Jim get a
// kick, each with the default reason.
TEST_F(LocalCommands, TypedKickOfAPatternGoesToTheServerAndKicksEveryUnsafeMatch) {
    bot.chat.channel().AddUser("jack", UserFlags{}, ProductCode("STAR"));
    bot.settings.safeNames().append("Jack");
    std::string typed = "/kick j*";
    EnterTypedLine(bot.chat, typed);
    EXPECT_EQ(sent(),
              (Lines{"/kick j*\r\n", "/kick Joe  - Morva Kick -\r\n", "/kick Jim  - Morva Kick -\r\n"}));
}

class LocalCommandsWithoutOp : public testing::ModerationFixture {
protected:
    LocalCommandsWithoutOp() { fillChannel(false); }
};

// Without op the pattern is not expanded locally; only the typed line goes out.
TEST_F(LocalCommandsWithoutOp, TypedKickOfAPatternOnlyReachesTheServer) {
    std::string typed = "/kick j*";
    EnterTypedLine(bot.chat, typed);
    EXPECT_EQ(sent(), (Lines{"/kick j*\r\n"}));
}

// None of these words may end the program or hide it in the tray.
TEST_F(LocalCommandsWithoutOp, WindowAndProgramWordsAreNotLocal) {
    for (const char* text : {"/show", "/hide", "/end", "/crash", "/quit"}) LocalCommand(bot.chat, text);
    EXPECT_EQ(shell.ends, 0);
    EXPECT_FALSE(shell.inTray);
}

}  // namespace
}  // namespace morva
