/*
 * Tests the Lua API that scripts see through bot: say and whisper, kick and ban, channel queries,
 * settings, print, timers and data files. ScriptFixture supplies the bot, a virtual clock, the
 * profile, and the captured socket and chat output. Most tests load Console, so each line given to
 * type() or typed() runs as Lua, and the test reads what was sent, printed or reported as an
 * error.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "moderation/input_enter.h"
#include "output/palette.h"
#include "script_fixture.h"
#include "settings/ini_text.h"
#include "support/config_text.h"

namespace morva::testing {
namespace {

using Lines = std::vector<std::string>;

class ScriptApi : public ScriptFixture {
protected:
    // Each line is whispered by the master and runs as Lua in the Console script.
    void type(std::initializer_list<const char*> lines) {
        // Each line goes inside the quotes of a WHISPER from Boss that is fed to the bot, so
        // on_whisper reads it.
        for (const char* line : lines) feed(std::string("1004 WHISPER Boss 0000 \"") + line + "\"");
    }
    void typed(std::string typed) { EnterTypedLine(bot.chat, typed); }
};

// Every whisper, and every line the operator types, runs as Lua in the script, so that a test says
// what the script does.
const char* const Console = R"(
local function run(text) assert(load(text))() end
function on_whisper(name, text) run(text) end
function on_input(text) run(text) return true end
)";

TEST_F(ScriptApi, SayAndWhisperGoThroughTheSendQueue) {
    // With one line allowed per two seconds, the whisper waits in the queue until the clock has
    // moved 2000 ms.
    config.FloodLines = 1;
    config.FloodSeconds = 2;
    run(Console);
    type({"bot.say('one')", "bot.whisper('Joe', 'two')"});
    EXPECT_EQ(sent(), Lines{"one\r\n"});
    clock.advance(2000);
    EXPECT_EQ(sent(), (Lines{"one\r\n", "/w Joe two\r\n"}));
}

TEST_F(ScriptApi, SayTellsWhetherTheLineCouldBeSent) {
    run(Console);
    type({"print(tostring(bot.say('up')))", "print(tostring(bot.say('')))"});
    EXPECT_EQ(printed(), (Lines{"true", "false"}));
    bot.connection.Bot_Disconnect();
    chat.clear();
    // An empty line earlier returned false, and after a disconnect say also returns false and
    // queues nothing, so only up was ever sent.
    typed("print(tostring(bot.say('down')))");
    EXPECT_EQ(printed(), Lines{"false"});
    EXPECT_EQ(sent(), Lines{"up\r\n"});
}

TEST_F(ScriptApi, ALineBreakOrABadNameIsAnErrorAndSendsNothing) {
    run(Console);
    // The doubled backslashes reach Lua as escapes, so each string holds a real CR LF, NUL or LF.
    // Each of the six calls must fail on its own.
    type({"bot.say('one\\r\\n/ban Boss')", "bot.say('a\\0b')", "bot.whisper('Joe Jim', 'hi')",
          "bot.whisper('', 'hi')", "bot.kick('Joe\\nJim')", "bot.ban('Joe', 'bye\\n/ban Boss')"});
    EXPECT_EQ(sent(), Lines{});
    const Lines errors = errorLines();
    ASSERT_EQ(errors.size(), 6u);
    EXPECT_EQ(errors[0],
              "Bot: Script test.lua, on_whisper: [string \"bot.say('one\\r\\n/ban Boss')\"]:1: "
              "bot.say: a chat line cannot hold a line break or a NUL");
}

struct RemoveCase {
    const char* call;
    Lines sent;
};

// A script cannot have the server run a command through bot.say or bot.whisper: bot.kick and bot.ban
// are its way, and they keep to the safe list. It is told once why.
TEST_F(ScriptApi, SayAndWhisperNeverSendAServerCommand) {
    run(Console);
    // A slash at the start, even after spaces, is refused with false, but a slash later in the
    // line is ordinary text.
    type({"print(tostring(bot.say('/kick Friend')))", "print(tostring(bot.say('  /designate Joe')))",
          "print(tostring(bot.whisper('Joe', '/ban Friend')))", "print(tostring(bot.say('a /b')))"});
    EXPECT_EQ(sent(), Lines{"a /b\r\n"});
    EXPECT_EQ(printed(), (Lines{"false", "false", "false", "true"}));
    EXPECT_EQ(errorLines(), Lines{"Bot: Script test.lua: bot.say and bot.whisper do not send a line that "
                                  "starts with \"/\"; bot.kick and bot.ban kick and ban."});
}

TEST_F(ScriptApi, KickAndBanSpareTheSafeListAsTheCommandsDo) {
    // Without a reason, kick and ban add a default reason that begins with a space. Calls on
    // Friend, helper and Boss send nothing, while J* and * are sent just as written.
    const RemoveCase cases[] = {
        {"bot.kick('Joe')", {"/kick Joe  - Morva Kick -\r\n"}},
        {"bot.kick('Joe', 'spamming')", {"/kick Joe spamming\r\n"}},
        {"bot.ban('Jim', 'gone')", {"/ban Jim gone\r\n"}},
        {"bot.ban('Joe')", {"/ban Joe  - Morva Ban -\r\n"}},
        {"bot.kick('Friend')", {}},
        {"bot.ban('helper')", {}},
        {"bot.kick('Boss')", {}},
        // A name is never a pattern, nor a reason a list: a speaker named "J*" is that user only.
        {"bot.kick('J*', 'out')", {"/kick J* out\r\n"}},
        {"bot.ban('*')", {"/ban *  - Morva Ban -\r\n"}},
        {"bot.ban('Stranger', 'go, Joe')", {"/ban Stranger go, Joe\r\n"}},
    };
    fillChannel(true);
    run(Console);
    for (const RemoveCase& c : cases) {
        // The socket's record is emptied before each call, so sent() shows only that call's line.
        sockets.made[0]->sent.clear();
        type({c.call});
        EXPECT_EQ(sent(), c.sent) << c.call;
    }
    EXPECT_EQ(errorLines(), Lines{});
}

TEST_F(ScriptApi, KickAndBanNeedOperatorStatus) {
    fillChannel(false);
    run(Console);
    type({"print(tostring(bot.kick('Joe')))", "print(tostring(bot.ban('Joe')))"});
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(printed(), (Lines{"false", "false"}));
}

TEST_F(ScriptApi, MembersAreTheChannelModelInListOrder) {
    run(Console);
    // Members come in the order their USER lines arrived, and each carries the name, flags,
    // product and ping its line gave.
    feed("1001 USER MorvaBot 0002 [CHAT] 0");
    feed("1001 USER Joe 0010 [STAR] 32");
    chat.clear();
    type(
        {"for i, m in ipairs(bot.members()) do print(i .. ' ' .. m.name .. ' ' .. m.flags .. ' ' .. "
         "m.product .. ' ' .. m.ping) end"});
    EXPECT_EQ(printed(), (Lines{"1 MorvaBot 0002 [CHAT] 0", "2 Joe 0010 [STAR] 32"}));
}

struct QueryCase {
    const char* expression;
    const char* value;
};

TEST_F(ScriptApi, QueriesAnswerAsTheCoreDoes) {
    // is_access and is_safe ignore case, and in matches the brackets of [x] are plain characters
    // before the wildcard.
    const QueryCase cases[] = {
        {"bot.is_operator()", "true"},
        {"bot.is_access('helper')", "true"},
        {"bot.is_access('BOSS')", "true"},
        {"bot.is_access('Joe')", "false"},
        {"bot.is_safe('friend')", "true"},
        {"bot.is_safe('Helper')", "true"},
        {"bot.is_safe('Joe')", "false"},
        {"bot.matches('Joe', 'j*')", "true"},
        {"bot.matches('[x]Joe', '[x]*')", "true"},
        {"bot.matches('Joe', 'x*')", "false"},
    };
    fillChannel(true);
    run(Console);
    for (const QueryCase& c : cases) {
        chat.clear();
        type({(std::string("print(tostring(") + c.expression + "))").c_str()});
        EXPECT_EQ(printed(), Lines{c.value}) << c.expression;
    }
}

// A secret reads as a missing key, however its names are spelt.
TEST_F(ScriptApi, SettingsReadFromConfigBotButNeverThePasswordOrTheApiKey) {
    std::string config = IniWrite(ValidConfig(), "Profile", "Username", "Morva");
    config = IniWrite(config, "Profile", "Password", "Secret");
    config = IniWrite(config, "Chat API", "ApiKey", "S3CR3T-K3Y");
    config = IniWrite(config, "Chat API", "Url", "wss://chat.test/rpc");
    profile.write("config.bot", IniWrite(config, "Greeter", "Text", "Hello there"));
    run(Console);
    // Section and key names match in any case, so greeter and TEXT find Text. Password and ApiKey
    // stay nil in every spelling tried, padded with spaces too, just like a key that is not there.
    type({"print(tostring(bot.setting('Profile', 'Username')))",
          "print(tostring(bot.setting('greeter', 'TEXT')))",
          "print(tostring(bot.setting('Chat API', 'Url')))",
          "print(tostring(bot.setting('Profile', 'Password')))",
          "print(tostring(bot.setting('profile', 'PASSWORD')))",
          "print(tostring(bot.setting('Chat API', 'ApiKey')))",
          "print(tostring(bot.setting('CHAT api', 'apikey')))",
          "print(tostring(bot.setting(' Chat API ', ' ApiKey ')))",
          "print(tostring(bot.setting('Nothing', 'Here')))"});
    EXPECT_EQ(printed(), (Lines{"Morva", "Hello there", "wss://chat.test/rpc", "nil", "nil", "nil", "nil",
                                "nil", "nil"}));
}

TEST_F(ScriptApi, PrintTakesAColourByNameOrNumber) {
    run(Console);
    // Colours come by name in any case or as a 0xRRGGBB number. A line break makes two lines of
    // one colour, and print joins its arguments with tabs and shows nil, so five calls give six
    // lines.
    for (const char* line :
         {"bot.print('plain')", "bot.print('warm', 'Error')", "bot.print('green', 0x00ff00)",
          "bot.print('two\\nlines', 'info')", "print('a', 1, nil)"})
        typed(line);
    const auto lines = chat.paneLines();
    ASSERT_EQ(lines.size(), 6u);
    const std::pair<std::string, Rgb> expected[] = {{"plain", ColorWhite},     {"warm", ColorError},
                                                    {"green", RGB(0, 255, 0)}, {"two", ColorInfo},
                                                    {"lines", ColorInfo},      {"a\t1\tnil", ColorWhite}};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].runs, (Runs{{expected[i].second, expected[i].first}})) << i;
    }
}

TEST_F(ScriptApi, AnUnknownColourIsAnError) {
    run(Console);
    // An unknown name, a number above 0xFFFFFF and a negative number each give one error and print
    // nothing.
    type({"bot.print('x', 'mauve')", "bot.print('x', 0x1000000)", "bot.print('x', -1)"});
    EXPECT_EQ(errorLines().size(), 3u);
    EXPECT_EQ(printed(), Lines{});
}

TEST_F(ScriptApi, ATimerRepeatsOnTheVirtualClockUntilStopped) {
    run(R"(
      local ticks = 0
      bot.timer(1000, function(timer)
        ticks = ticks + 1
        print("tick " .. ticks)
        if ticks == 3 then timer:stop() end
      end)
    )");
    // A 1000 ms timer first fires when the clock reaches exactly 1000. The 10000 ms after that
    // bring only ticks 2 and 3, since the callback stops itself at 3.
    clock.advance(999);
    EXPECT_EQ(printed(), Lines{});
    clock.advance(1);
    EXPECT_EQ(printed(), Lines{"tick 1"});
    clock.advance(10000);
    EXPECT_EQ(printed(), (Lines{"tick 1", "tick 2", "tick 3"}));
}

TEST_F(ScriptApi, AHandleStopsItsTimerFromOutside) {
    run(R"(
      handle = bot.timer(500, function() print("tick") end)
      function on_input(text) print(tostring(handle:stop())) return true end
    )");
    // The 1200 ms cover ticks at 500 and 1000. The first stop returns true and the second false,
    // and no tick follows in the next 5000 ms.
    clock.advance(1200);
    typed("stop");
    typed("again");
    clock.advance(5000);
    EXPECT_EQ(printed(), (Lines{"tick", "tick", "true", "false"}));
}

TEST_F(ScriptApi, ATimerThatFailsIsStoppedAfterOneErrorLine) {
    run(R"(bot.timer(100, function() error("broken") end))");
    // 1000 ms would allow ten runs of a 100 ms timer, yet only one error line appears.
    clock.advance(1000);
    EXPECT_EQ(errorLines(), Lines{"Bot: Script test.lua, timer, now stopped: test.lua:1: broken"});
}

TEST_F(ScriptApi, TimerIntervalsAndCountsHaveLimits) {
    run(Console);
    // An interval of 99 ms is too short and 1e12 too long. The loop asks for 300 timers but gives
    // only one error, the third, because that error ends the chunk at the limit.
    type({"bot.timer(99, print)", "bot.timer(1e12, print)",
          "for i = 1, 300 do bot.timer(1000, function() end) end"});
    const Lines errors = errorLines();
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[2].find("at most 256 timers"), std::string::npos);
}

TEST_F(ScriptApi, ScriptFilesLiveInTheScriptsDataFolder) {
    run(Console);
    // A missing file reads as nil, a write replaces the whole file, and the stored text prints as
    // two lines because of its line break.
    type({"print(tostring(bot.read('strikes')))", "bot.write('strikes', 'Joe=1')",
          "bot.write('strikes', bot.read('strikes') .. '\\nJim=2')", "print(bot.read('strikes'))"});
    EXPECT_EQ(printed(), (Lines{"nil", "Joe=1", "Jim=2"}));
    EXPECT_EQ(profile.read("Scripts/data/test/strikes"), "Joe=1\nJim=2");
}

TEST_F(ScriptApi, AFileNameThatCouldLeaveTheDataFolderIsAnError) {
    run(Console);
    const Lines before = profileFiles();
    // Empty, dot and dot-dot names, names with a slash or a NUL, and absolute paths are each
    // refused with an error, and no profile file changes.
    type({"bot.write('', 'x')", "bot.write('.', 'x')", "bot.write('../x', 'x')", "bot.write('a/b', 'x')",
          "bot.write('..', 'x')", "bot.write('a\\0b', 'x')", "bot.read('../../config.bot')",
          "bot.read('/etc/passwd')"});
    EXPECT_EQ(errorLines().size(), 8u);
    EXPECT_EQ(profileFiles(), before);
}

}  // namespace
}  // namespace morva::testing
