/*
 * Checks how the bot finds, loads, reports and reloads the Lua scripts in the profile's Scripts
 * folder. Each test writes files through the ScriptFixture, then starts loading in one of three
 * ways: directly with bot.scripts.load, through a config reload, or through StartBot. It then
 * reads printed output, error lines and the running count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bot/startup.h"
#include "script_fixture.h"
#include "settings/ini_text.h"
#include "support/config_text.h"

namespace morva::testing {
namespace {

using Lines = std::vector<std::string>;

class ScriptLoader : public ScriptFixture {
protected:
    ScriptLoader() {
        profile.write("acces.bot", "");
        profile.write("safelist.bot", "");
    }

    // The status line the loader writes after loading; a count of 2 gives "Bot: 2 script(s)
    // running from " followed by the Scripts folder path and a full stop.
    std::string runningLine(int count) const {
        return "Bot: " + std::to_string(count) + " script(s) running from " +
               (profile.dir() / "Scripts").string() + ".";
    }
};

TEST_F(ScriptLoader, EveryLuaFileOfTheFolderLoadsInNameOrder) {
    script("b.lua", "print('b')");
    script("a.lua", "print('a')");
    script("notes.txt", "print('not a script')");
    script(".hidden.lua", "print('an editor file')");
    bot.scripts.load();
    // notes.txt is skipped for its extension and .hidden.lua for its leading dot. a runs before b
    // even though b was written first.
    EXPECT_EQ(printed(), (Lines{"a", "b"}));
    EXPECT_EQ(WithoutStamp(chat.lines().back()), runningLine(2));
}

TEST_F(ScriptLoader, AScriptThatFailsToLoadSaysWhereAndTheOthersRun) {
    script("a.lua", "function on_talk() print('a heard') end");
    script("b.lua", "x = 1\nthis is not Lua\n");
    script("c.lua", "local t = nil\nprint(t.field)");
    script("d.lua", "while true do end");
    script("e.lua", "function on_talk() print('e heard') end");
    bot.scripts.load();
    // A syntax error, a runtime error while loading, and a script stopped after 10000000
    // instructions each give one line naming the file. The two good scripts still answer on_talk
    // afterwards.
    EXPECT_EQ(errorLines(),
              (Lines{"Bot: Script b.lua did not load: b.lua:2: syntax error near 'is'",
                     "Bot: Script c.lua did not load: c.lua:2: attempt to index a nil value "
                     "(local 't')",
                     "Bot: Script d.lua did not load: it ran more than 10000000 instructions"}));
    chat.clear();
    feed("1005 TALK Joe 0000 \"hi\"");
    EXPECT_EQ(printed(), (Lines{"a heard", "e heard"}));
}

// A script decides how long its error message is; the pane gets a line of at most 500 bytes, cut
// between two characters.
TEST_F(ScriptLoader, AScriptErrorLineIsCutAt500Bytes) {
    // The top-level error makes big.lua fail while loading. The level 0 in wides.lua's error, a
    // standard Lua argument, leaves out the position prefix, so the message starts right after
    // "on_talk: ".
    script("big.lua", "error(string.rep('x', 100000))");
    script("wides.lua", "function on_talk() error(string.rep('\xC3\xA9', 1000), 0) end");
    bot.scripts.load();
    feed("1005 TALK Joe 0000 \"hi\"");
    const Lines errors = errorLines();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_TRUE(errors[0].starts_with("Bot: Script big.lua did not load: big.lua:1: xxx")) << errors[0];
    EXPECT_TRUE(errors[1].starts_with("Bot: Script wides.lua, on_talk: \xC3\xA9")) << errors[1];
    EXPECT_EQ(errors[0].size(), 500u);
    // Each copy of the character takes two bytes, so cutting at the byte bound would split one;
    // the line stops one byte short instead.
    EXPECT_EQ(errors[1].size(), 499u) << "the last whole character before the bound";
    for (const std::string& line : errors)
        EXPECT_TRUE(line.ends_with("\xC3\xA9...") || line.ends_with("x..."));
}

TEST_F(ScriptLoader, ReloadingConfigBotLoadsTheScriptsAnew) {
    profile.write("config.bot", ValidConfig());
    script("test.lua", "bot.timer(1000, function() print('old') end)");
    bot.scripts.load();
    script("test.lua", "print('new')");
    chat.clear();
    ReloadConfig(bot);
    // The old script's 1000 ms timer must not fire after the reload, even though the clock then
    // passes 5000 ms. The new script runs exactly once.
    clock.advance(5000);
    const Lines lines = printed();
    EXPECT_EQ(std::ranges::count(lines, "old"), 0);
    EXPECT_EQ(std::ranges::count(lines, "new"), 1);
    EXPECT_EQ(errorLines(), Lines{});
}

TEST_F(ScriptLoader, TheScriptsSectionSwitchesThemOffWithoutAnUnknownKey) {
    // Scripts.Enabled is a known key. Switching it off stops all scripts without an error line,
    // and switching it back on loads the one script.
    profile.write("config.bot", IniWrite(ValidConfig(), "Scripts", "Enabled", "False"));
    script("test.lua", "print('running')");
    ReloadConfig(bot);
    EXPECT_EQ(bot.scripts.running(), 0u);
    EXPECT_EQ(errorLines(), Lines{});
    profile.write("config.bot", IniWrite(ValidConfig(), "Scripts", "Enabled", "True"));
    ReloadConfig(bot);
    EXPECT_EQ(bot.scripts.running(), 1u);
    EXPECT_EQ(errorLines(), Lines{});
}

TEST_F(ScriptLoader, FormLoadLoadsTheScriptsBeforeConnecting) {
    profile.write("config.bot", IniWrite(ValidConfig(), "Profile", "ConnectStartup", "False"));
    script("test.lua", "print('loaded')");
    // With ConnectStartup off no connection is made, yet StartBot has still loaded the script.
    StartBot(bot);
    EXPECT_EQ(bot.scripts.running(), 1u);
}

}  // namespace
}  // namespace morva::testing
