/*
 * Checks RunTerminalAction, which takes a typed line starting with // and carries out a bot
 * action, returning false for any other line. Each parameterized case runs on a fresh BotFixture
 * whose chat pane already holds "a line". It then checks the connection state, the chat lines, the
 * lines sent over the socket and how often the shell was asked to end. Further tests check that
 * ordinary lines are left alone, that //help lists the operator slash words while ops are held,
 * and that //help and //quit work on a real process's standard input.
 */
#include "terminal/terminal_actions.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "connection/connection.h"
#include "output/add_chat.h"
#include "output/palette.h"
#include "settings/ini_text.h"
#include "settings/profile.h"
#include "support/bot_fixture.h"
#include "support/child_process.h"
#include "support/config_text.h"
#include "support/moderation_fixture.h"

namespace morva::testing {
namespace {

// What an action left behind: the chat pane held "a line" before it ran.
struct Outcome {
    Connection::State state;
    // Includes the "a line" added before the action, so a single reply makes two lines.
    std::vector<std::string> lines;
    // How many times the shell was told to end; only the //quit case may raise it.
    int ends;
    std::string last() const { return lines.empty() ? std::string() : lines.back(); }
};

struct ActionCase {
    const char* name;
    const char* line;
    bool online;
    // Predicate over the outcome; each case checks only what its action shows.
    std::function<bool(const Outcome&)> done;
    // The exact lines the socket must have sent; left empty for every case that must send nothing.
    std::vector<std::string> sent = {};
};

// gtest prints a parameter through this overload, so a failing case shows its typed line and
// whether it ran offline.
void PrintTo(const ActionCase& c, std::ostream* os) {
    *os << '"' << c.line << '"' << (c.online ? "" : " offline");
}

bool LastIs(const Outcome& o, const std::string& text) {
    return o.last() == text;
}

// The reply for //fav with no number, a number outside 1 to 5, or one that config.bot leaves
// unnamed.
const std::string NoFavorite =
    "Bot: //fav takes the number of a favourite channel that config.bot names (1 to 5).";

const ActionCase Cases[] = {
    {"Disconnect", "//disconnect", true, [](const Outcome& o) { return o.state == Connection::State::Idle; }},
    {"DisconnectOffline", "//disconnect", false,
     [](const Outcome& o) {
         // Two lines, the earlier "a line" and the reply; with no connection nothing is sent.
         return o.lines.size() == 2 && LastIs(o, "Bot: Not connected; there is nothing to disconnect.");
     }},
    {"Reconnect", "//reconnect", true,
     [](const Outcome& o) { return LastIs(o, "Bot: Connecting to: chat.test:6112."); }},
    {"Reload", "//reload", true,
     [](const Outcome& o) { return LastIs(o, "Config.bot reloaded. (Note: Controls will not reload.)"); }},
    {"Clear", "//clear", true,
     [](const Outcome& o) { return o.lines == std::vector<std::string>{"Bot: Chat cleared."}; }},
    {"Flush", "//flush", true,
     [](const Outcome& o) { return LastIs(o, "Bot: Send queue cleared: 0 line(s) will not be sent."); }},
    {"Status", "//status", true,
     [](const Outcome& o) {
         // Three lines: "a line", the logon line and the send queue line.
         return o.lines.size() == 3 && o.lines[1].starts_with("Bot: Logged on as ") &&
                LastIs(o, "Bot: Send queue: 0 lines waiting.");
     }},
    {"StatusOffline", "//status", false,
     [](const Outcome& o) {
         return o.lines.size() == 3 && o.lines[1] == "Bot: Not connected." &&
                LastIs(o, "Bot: Send queue: 0 lines waiting.");
     }},
    {"Favorite",
     "//fav 2",
     true,
     [](const Outcome& o) { return o.lines.size() == 1; },
     {"/join Op Test\r\n"}},
    {"AnyCaseAndBlanks",
     "//FAV \t2 ",
     true,
     [](const Outcome& o) { return o.lines.size() == 1; },
     {"/join Op Test\r\n"}},
    {"FavoriteOffline", "//fav 2", false,
     [](const Outcome& o) { return LastIs(o, "Bot: Not connected; the line was not sent."); }},
    {"FavoriteNotNamed", "//fav 4", true, [](const Outcome& o) { return LastIs(o, NoFavorite); }},
    {"FavoriteWithoutNumber", "//fav", true, [](const Outcome& o) { return LastIs(o, NoFavorite); }},
    {"FavoriteOutOfRange", "//fav 12", true, [](const Outcome& o) { return LastIs(o, NoFavorite); }},
    {"Quit", "//quit", true, [](const Outcome& o) { return o.ends == 1; }},
    {"Help", "//help", true,
     [](const Outcome& o) {
         // Thirteen lines: "a line" and twelve of help. Only favourite 2 is listed, as "//fav 2
         // Op Test", because SetUp blanks Channel1.
         return o.lines.size() == 13 &&
                o.lines[1] == "Bot: Lines that start with // are for the bot alone:" &&
                o.lines[2] == "  //reconnect  connect anew, reading config.bot first when it changed" &&
                o.lines[6] == "  //flush  forget the lines waiting to be sent" &&
                o.lines[9] == "    //fav 2  Op Test" && o.lines[11] == "  //help  this list" &&
                o.lines[12] ==
                    "Bot: The bot also runs these slash words: /find /add /protect /remove /safeadd "
                    "/saferem /settrigger";
     }},
    {"Unknown", "//bogus", true,
     [](const Outcome& o) { return LastIs(o, "Bot: \"//bogus\" is no action; //help lists them."); }},
    {"NothingAfterTheSlashes", "//", true,
     [](const Outcome& o) { return LastIs(o, "Bot: \"//\" is no action; //help lists them."); }},
    {"StrayArgument", "//clear skies", true,
     [](const Outcome& o) {
         // A stray word after //clear refuses the whole line, so "a line" survives and the refusal
         // follows it.
         return o.lines.size() == 2 &&
                LastIs(o, "Bot: //clear takes nothing after it; the line was not sent.");
     }},
};

// The window's menu entries typed in the terminal, each on a fresh bot (connected in text mode
// unless the case says otherwise) whose config.bot names favourite 2 only.
class TerminalActions : public BotFixture, public ::testing::WithParamInterface<ActionCase> {
protected:
    void SetUp() override {
        // The bot runs on its config.bot, so a reload changes nothing of its connection.
        std::string file = IniWrite(ValidConfig(), "Profile", "Server", "chat.test");
        file = IniWrite(file, "Profile", "Binary", "False");
        // Emptying Channel1 leaves favourite 2 as the only named favourite, which the //fav and
        // //help cases rely on.
        profile.write("config.bot", IniWrite(file, "Favorite Channels", "Channel1", ""));
        for (const char* list : {"acces.bot", "safelist.bot"}) profile.write(list, "");
        TellWhenChatCleared(bot);
        LoadProfile(bot.settings);
        if (GetParam().online) connect(false);
        // The line every outcome counts from; only //clear may remove it.
        AddChat(bot.output, {{ColorWhite, "a line"}});
    }
    std::vector<std::string> sentSoFar() const {
        // Offline no socket was made, so sent() is not asked and the result is empty.
        return sockets.made.empty() ? std::vector<std::string>() : sent();
    }
};

TEST_P(TerminalActions, DoesWhatItsMenuEntryDoesAndSendsNothingElse) {
    const ActionCase& c = GetParam();
    // Every case is a // line, so each must be taken as an action.
    EXPECT_TRUE(RunTerminalAction(bot, c.line));
    const Outcome outcome{bot.connection.state(), chatLines(), shell.ends};
    EXPECT_TRUE(c.done(outcome)) << ::testing::PrintToString(outcome.lines);
    EXPECT_EQ(sentSoFar(), c.sent);
    // Only //quit may end the shell; every other action must leave it running.
    if (std::string_view(c.name) != "Quit") {
        EXPECT_EQ(shell.ends, 0);
    }
}

// Test names are taken from the case names.
INSTANTIATE_TEST_SUITE_P(Lines, TerminalActions, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

class OrdinaryLines : public BotFixture {};

TEST_F(OrdinaryLines, AreNotActions) {
    connect(false);
    // A leading blank, a single slash, an empty line or // inside a line does not make an action.
    for (const char* line : {"hello", "/who Lobby", "/ /x", " //quit", "", "http://x"}) {
        EXPECT_FALSE(RunTerminalAction(bot, line)) << line;
    }
    EXPECT_TRUE(chatLines().empty());
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(shell.ends, 0);
}

// While the bot holds ops, //help names the slash words that need them too.
class HelpWithOps : public ModerationFixture {};

TEST_F(HelpWithOps, ListsTheOperatorsSlashWords) {
    fillChannel(true);
    RunTerminalAction(bot, "//help");
    // While the bot holds ops, the list gains /bancount first and /op /kick /ban at the end.
    EXPECT_EQ(lastChatLine(),
              "Bot: The bot also runs these slash words: /bancount /find /add /protect /remove "
              "/safeadd /saferem /settrigger /op /kick /ban");
}

TEST(TerminalActionsProcess, HelpAndQuitOnStandardInput) {
    TempProfile profile;
    profile.write("config.bot", ValidConfig());
    ChildProcess bot({MORVACHAT_PATH, "--terminal", "--profile", profile.dir().string()});
    // Waits for the separator line before typing, so the input reaches a running bot.
    ASSERT_TRUE(bot.waitForOutput("---------------------------------------\n")) << bot.output();
    bot.writeInput("//help\n");
    EXPECT_TRUE(bot.waitForOutput("//reconnect  connect anew")) << bot.output();
    bot.writeInput("//quit\n");
    // //quit ends the process with status 0.
    EXPECT_EQ(bot.waitForExit(), 0) << bot.output();
}

}  // namespace
}  // namespace morva::testing
