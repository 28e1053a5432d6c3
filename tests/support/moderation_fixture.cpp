/*
 * Sets up a bot with a master, a trigger and preset access and safe lists, logged on as MorvaBot
 * in the channel Home, and gives tests helpers that fill the channel, bring a second socket on
 * line, and read the chat pane back as colour-named lines. The constructor calls connect(false)
 * before any test step runs. reconnectOnSocket1 clears what the new socket sent and the chat, so a
 * test afterwards sees only its own traffic.
 */
#include "support/moderation_fixture.h"

#include "chat/chat.h"
#include "output/palette.h"
#include "support/packets.h"
#include "support/preset_list.h"

namespace morva::testing {

namespace {

// Names only the three palette colours the tests check; any other colour reads as "other".
std::string colorName(Rgb color) {
    if (color == ColorStatus) return "status";
    if (color == ColorGrey) return "grey";
    if (color == ColorError) return "error";
    return "other";
}

}  // namespace

ModerationFixture::ModerationFixture() {
    config.Master = "Boss";
    config.Trigger = "!";
    Preset(bot.settings.accesNames(), {"Helper"});
    Preset(bot.settings.safeNames(), {"Friend"});
    bot.chat.loggedOnAs("MorvaBot");
    bot.chat.channel().enter("Home");
    connect(false);
}

void ModerationFixture::fillChannel(bool op) {
    // The op argument only chooses which of the two flag values the bot's own entry gets; the four
    // others join with no flags and the STAR product.
    bot.chat.channel().AddUser("MorvaBot", UserFlags{op ? 0x02u : 0x10u}, ProductCode("CHAT"));
    for (const char* name : {"Joe", "Jim", "Friend", "Helper"})
        bot.chat.channel().AddUser(name, UserFlags{}, ProductCode("STAR"));
}

void ModerationFixture::reconnectOnSocket1() {
    // With two sockets loaded, made[1] is the one accepted here and logged on with the text
    // protocol's name line.
    config.Socks = 2;
    bot.connection.Bot_LoadSockets();
    bot.connection.Bot_Connect();
    sockets.made[1]->acceptConnect();
    sockets.made[1]->receive(LoggedOnReply(false, "MorvaBot"));
    sockets.made[1]->sent.clear();
    chat.clear();
}

std::vector<std::string> ModerationFixture::coloredLines() const {
    std::vector<std::string> lines;
    for (const PaneLine& line : chat.paneLines()) {
        std::string text;
        for (const morva::Run& run : line.runs) {
            // Each line must keep one colour throughout, so the first run's colour names the whole
            // line; a line with no runs comes out as "|".
            EXPECT_TRUE(run.color == line.runs.front().color) << run.text;
            text += run.text;
        }
        lines.push_back((line.runs.empty() ? "" : colorName(line.runs.front().color)) + "|" + text);
    }
    return lines;
}

}  // namespace morva::testing
