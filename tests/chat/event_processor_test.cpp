/*
 * Tests how server events are handled, mostly as text-protocol lines and in a few cases as binary
 * packets. The cases cover member list changes, notices and their colours, protection bans and ban
 * counting, talk filtering and trigger commands, rejoining after a kick or ban, census capture,
 * whisper routing to panes and windows, and splitting socket data into lines. The EventProcessor
 * fixture logs the bot on as MorvaBot in Home, sets the master, trigger, backup channel and
 * protect message, and connects in text mode. feed adds CRLF to one line and hands it to receive.
 * Results are read from the panes as coloured runs, from member records and rows, and from what
 * the socket sent.
 */
#include "chat/event_processor.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "census/census.h"
#include "chat/chat.h"
#include "chat/whisper_window_actions.h"
#include "connection/connection.h"
#include "output/palette.h"
#include "output/program_texts.h"
#include "support/bot_fixture.h"
#include "support/packets.h"
#include "support/preset_list.h"

namespace morva::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// One pane line as its coloured runs, without the time stamp.
using ColoredLine = std::vector<std::pair<Rgb, std::string>>;

// Empty runs are skipped and neighbouring runs of one colour are merged, so a line is compared by
// where its colour changes, not by how the pane split it into runs.
std::vector<ColoredLine> coloredLines(const MemoryPane& pane) {
    std::vector<ColoredLine> lines;
    for (const PaneLine& line : pane.paneLines()) {
        ColoredLine colored;
        for (const Run& run : line.runs) {
            if (run.text.empty()) continue;
            if (colored.empty() || !(colored.back().first == run.color)) colored.emplace_back(run.color, "");
            colored.back().second += run.text;
        }
        lines.push_back(colored);
    }
    return lines;
}

// Builds the binary join packet the bot should send: id 0x0C, a dword 2, then the channel name
// ending in a zero byte.
std::string joinChannelPacket(const std::string& channel) {
    return Packet('\x0C', Dword(2) + channel + std::string(1, '\0'));
}

// The bot MorvaBot in channel Home, with master Boss and trigger "!", logged on in text mode.
class EventProcessor : public BotFixture {
protected:
    // Entering Home before connecting makes it the listed channel and the channel a kicked bot
    // rejoins; connect(false) selects the text protocol.
    EventProcessor() {
        bot.chat.loggedOnAs("MorvaBot");
        bot.chat.channel().enter("Home");
        config.Master = "Boss";
        config.Trigger = "!";
        config.BackupChannel = "Backup";
        config.ProtectMessage = "Protected";
        connect(false);
    }

    // One event line from the server.
    void feed(const std::string& line) { receive(line + "\r\n"); }

    std::vector<std::string> rowNames() const {
        std::vector<std::string> names;
        for (const MemberRow& row : members.rows()) names.push_back(row.name);
        return names;
    }

    // FlagsText and tag() turn flags and product back into text, so records read like the fields
    // of the lines fed.
    std::vector<std::string> records() const {
        std::vector<std::string> texts;
        for (const Member& m : bot.chat.channel().ChannelUsers())
            texts.push_back(m.name + " " + FlagsText(m.flags) + " " + m.product.tag());
        return texts;
    }
};

// The ping 32 is taken from the last field of the line, and a USER line writes nothing to the chat
// pane.
TEST_F(EventProcessor, UserInChannelIsListedWithoutALine) {
    feed("1001 USER Joe 0010 [STAR] 32");
    EXPECT_THAT(records(), ElementsAre("Joe 0010 [STAR]"));
    EXPECT_EQ(bot.chat.channel().ChannelUsers()[0].ping, 32);
    EXPECT_THAT(rowNames(), ElementsAre("Joe"));
    EXPECT_THAT(chat.text(), IsEmpty());
}

// The parameter turns the join or the leave notification setting on or off.
class JoinNotice : public EventProcessor, public ::testing::WithParamInterface<bool> {};

TEST_P(JoinNotice, JoinListsTheUserAndTellsOnlyWhenNotificationsAreOn) {
    config.JoinNotifications = GetParam();
    // Names are never filtered, only talk and emote texts.
    Preset(bot.settings.filterPatterns(), {"*"});
    feed("1002 JOIN Joe 0010 [STAR] 32");
    EXPECT_THAT(records(), ElementsAre("Joe 0010 [STAR]"));
    EXPECT_THAT(rowNames(), ElementsAre("Joe"));
    if (GetParam()) {
        EXPECT_THAT(coloredLines(chat),
                    ElementsAre(ColoredLine{{ColorJoin, "Joe joined channel using [STAR]."}}));
    } else {
        EXPECT_THAT(chat.text(), IsEmpty());
    }
}

// Two users are listed so the leave is seen to remove only Joe, from both records and rows.
TEST_P(JoinNotice, LeaveUnlistsTheUserAndTellsOnlyWhenNotificationsAreOn) {
    config.LeaveNotifications = GetParam();
    feed("1001 USER Joe 0010 [STAR] 32");
    feed("1001 USER Jim 0010 [STAR] 32");
    feed("1003 LEAVE Joe");
    EXPECT_THAT(records(), ElementsAre("Jim 0010 [STAR]"));
    EXPECT_THAT(rowNames(), ElementsAre("Jim"));
    if (GetParam()) {
        EXPECT_THAT(coloredLines(chat), ElementsAre(ColoredLine{{ColorLeave, "Joe left channel."}}));
    } else {
        EXPECT_THAT(chat.text(), IsEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(NotificationsOnAndOff, JoinNotice, ::testing::Bool());

// The sent field holds the exact lines expected on the socket, and PrintTo names the case in
// failure output.
struct ProtectCase {
    const char* name;
    bool botIsOp;
    bool protect;
    const char* joiner;
    std::vector<std::string> sent;
    friend void PrintTo(const ProtectCase& c, std::ostream* os) { *os << c.name; }
};

class ChannelProtection : public EventProcessor, public ::testing::WithParamInterface<ProtectCase> {};

// The bot is listed with 0x02 or 0x10, so the op check reads the bot's own record. A ban of the
// form "/ban <name> <ProtectMessage>" goes out only with both op and protection, and the safe name
// "Friend" is spared. In every case the joiner is still appended to the list.
TEST_P(ChannelProtection, BansAJoinerOnlyWhileTheBotHoldsOpsAndSparesSafeUsers) {
    const ProtectCase& c = GetParam();
    config.ChannelProtect = c.protect;
    Preset(bot.settings.safeNames(), {"Friend"});
    bot.chat.channel().AddUser("MorvaBot", UserFlags{c.botIsOp ? 0x02u : 0x10u}, ProductCode("CHAT"));
    feed(std::string("1002 JOIN ") + c.joiner + " 0010 [STAR] 32");
    EXPECT_EQ(sent(), c.sent);
    EXPECT_EQ(records().back(), std::string(c.joiner) + " 0010 [STAR]")
        << "banned or not, the joiner is listed";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChannelProtection,
    ::testing::Values(ProtectCase{"OpAndProtect", true, true, "Joe", {"/ban Joe Protected\r\n"}},
                      ProtectCase{"NotOp", false, true, "Joe", {}},
                      ProtectCase{"ProtectOff", true, false, "Joe", {}},
                      ProtectCase{"SafeJoiner", true, true, "Friend", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Only INFO notices saying someone was banned by the bot's name, in any case, count; a ban by "Op"
// does not. The next JOIN resets the count to 0.
TEST_F(EventProcessor, BanCountCountsTheBotsBansUntilTheNextJoin) {
    feed(R"(1018 INFO "Joe was banned by MorvaBot (spam).")");
    feed(R"(1018 INFO "Jim was banned by MorvaBot (spam).")");
    feed(R"(1018 INFO "Ann was banned by Op (spam).")");
    feed(R"(1018 INFO "Sue was banned by morvabot (spam).")");
    EXPECT_EQ(bot.chat.channel().BanCount(), 3) << "the bot's own name in any case";
    feed("1002 JOIN Joe 0010 [STAR] 32");
    EXPECT_EQ(bot.chat.channel().BanCount(), 0);
}

// After 32767 countBan calls, another ban notice leaves the count at 32767.
TEST_F(EventProcessor, BanCountStopsAtItsLimit) {
    for (int i = 0; i < 32767; ++i) bot.chat.channel().countBan();
    feed(R"(1018 INFO "Joe was banned by MorvaBot (spam).")");
    EXPECT_EQ(bot.chat.channel().BanCount(), 32767);
}

struct SpeakerCase {
    const char* storedFlags;  // nullptr: the speaker is not in the member list
    Rgb color;
    friend void PrintTo(const SpeakerCase& c, std::ostream* os) {
        *os << (c.storedFlags ? c.storedFlags : "not listed");
    }
};

class SpeakerColor : public EventProcessor, public ::testing::WithParamInterface<SpeakerCase> {};

// The line carries flags 0001, yet the colour of the "Joe: " prefix comes from Joe's stored flags.
// Any operator bit gives white; 0001 gives ColorPaleCyan, while 0011, other flags or an unlisted
// speaker give ColorUserName. The text after the prefix is always white.
TEST_P(SpeakerColor, ComesFromTheFlagsInTheMemberListNotFromTheLine) {
    const SpeakerCase& c = GetParam();
    if (c.storedFlags) bot.chat.channel().AddUser("Joe", FlagsOfText(c.storedFlags), ProductCode("STAR"));
    feed(R"(1005 TALK Joe 0001 "hi")");
    // A white prefix merges with the white text in coloredLines, so that case expects one run.
    const ColoredLine expected = c.color == ColorWhite ? ColoredLine{{ColorWhite, "Joe: hi"}}
                                                       : ColoredLine{{c.color, "Joe: "}, {ColorWhite, "hi"}};
    EXPECT_THAT(coloredLines(chat), ElementsAre(expected));
}

INSTANTIATE_TEST_SUITE_P(
    Flags, SpeakerColor,
    ::testing::Values(SpeakerCase{"0002", ColorWhite}, SpeakerCase{"0012", ColorWhite},
                      SpeakerCase{"0022", ColorWhite}, SpeakerCase{"0001", ColorPaleCyan},
                      SpeakerCase{"0000", ColorUserName}, SpeakerCase{"0010", ColorUserName},
                      SpeakerCase{"0020", ColorUserName}, SpeakerCase{"0003", ColorWhite},
                      SpeakerCase{"000A", ColorWhite}, SpeakerCase{"0011", ColorUserName},
                      SpeakerCase{nullptr, ColorUserName}));

// The stored member is "Joe", so the speaker "joe" is not matched. Neither the stored nor the
// line's operator flags apply, and the prefix gets ColorUserName.
TEST_F(EventProcessor, SpeakerWithTheNameInAnotherCaseIsNotTheListedMember) {
    bot.chat.channel().AddUser("Joe", UserFlags{0x2}, ProductCode("STAR"));
    feed(R"(1005 TALK joe 0002 "hi")");
    EXPECT_THAT(coloredLines(chat), ElementsAre(ColoredLine{{ColorUserName, "joe: "}, {ColorWhite, "hi"}}));
}

// Only the outer quotes are stripped; quotes inside the text stay.
TEST_F(EventProcessor, TalkTextKeepsItsInnerQuotes) {
    feed(R"(1005 TALK Joe 0000 "say "hi" now")");
    EXPECT_THAT(chatLines(), ElementsAre(R"(Joe: say "hi" now)"));
}

// Each case presets the filter list and feeds one TALK line. Matching ignores case, so "*hello*"
// hides "Well, HELLO there", and "#*" hides "1st". An unclosed "[*" hides nothing by itself, but
// it does not stop a later "b*" from hiding "bye".
TEST_F(EventProcessor, FilterHidesMatchingTalkAndAnInvalidPatternHidesNothing) {
    const struct {
        std::vector<std::string> patterns;
        const char* text;
        bool shown;
    } cases[] = {
        {{"*hello*"}, "Well, HELLO there", false},
        {{"#*"}, "1st", false},
        {{"*hello*"}, "bye", true},
        {{"[*"}, "[x", true},
        {{"[*", "b*"}, "bye", false},
        {{}, "bye", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        chat.clear();
        Preset(bot.settings.filterPatterns(), c.patterns);
        feed(std::string("1005 TALK Joe 0000 \"") + c.text + "\"");
        EXPECT_EQ(chatLines().size(), c.shown ? 1u : 0u);
    }
}

// The filter hides only the pane line: the master's "!say hello" still runs, and the bot's reply
// is both shown and sent.
TEST_F(EventProcessor, FilteredTalkStillReachesTheTriggerCommands) {
    Preset(bot.settings.filterPatterns(), {"!say*"});
    feed(R"(1005 TALK Boss 0000 "!say hello")");
    EXPECT_THAT(chatLines(), ElementsAre("MorvaBot: hello")) << "the command is hidden, the bot's answer not";
    EXPECT_THAT(sent(), ElementsAre("hello\r\n"));
}

// Joe is not the configured master, so the same command text is only shown as talk and nothing is
// sent.
TEST_F(EventProcessor, TalkFromAnUnknownUserIsShownButCommandsNothing) {
    feed(R"(1005 TALK Joe 0000 "!say hello")");
    EXPECT_THAT(chatLines(), ElementsAre("Joe: !say hello"));
    EXPECT_THAT(sent(), IsEmpty());
}

// A CHANNEL line replaces the channel name and empties records and rows. It also sets the label
// with count 0, writes a two-colour notice and rebuilds the caption from TitleText, the bot's name
// and the channel.
TEST_F(EventProcessor, ChannelEventStartsAnEmptyListAndSetsTheCaption) {
    feed("1001 USER Joe 0010 [STAR] 32");
    feed(R"(1007 CHANNEL "Op Test")");
    EXPECT_EQ(bot.chat.channel().CurrentChannel(), "Op Test");
    EXPECT_THAT(bot.chat.channel().ChannelUsers(), IsEmpty());
    EXPECT_EQ(members.count(), 0);
    EXPECT_EQ(shell.channelLabel, "Op Test [0]");
    EXPECT_THAT(coloredLines(chat),
                ElementsAre(ColoredLine{{ColorChannel, "Joined channel: "}, {ColorWhite, "Op Test"}}));
    EXPECT_EQ(shell.captionText, std::string(TitleText) + "; Logged in as: MorvaBot in channel Op Test.");
}

// Event 1009 changes only the flags of a listed user: GetFlags then reads 2 and the row icon
// becomes 1, with no pane line.
TEST_F(EventProcessor, FlagsUpdateChangesTheListedFlagsSilently) {
    feed("1001 USER Joe 0010 [STAR] 32");
    feed("1009 USER Joe 0002");
    EXPECT_EQ(bot.chat.channel().GetFlags("Joe"), 2);
    EXPECT_EQ(members.row(1).icon, 1);
    EXPECT_THAT(chat.text(), IsEmpty());
}

// Each error event gives one ColorError line; 1019 appends its quoted text after "Error: ".
TEST_F(EventProcessor, ErrorEventsShowTheirMessage) {
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"1013 CHANNELFULL", "Error: Channel is full."},
        {"1014 CHANNELDOESNOTEXIST", "Error: Channel does not exist."},
        {"1015 CHANNELRESTRICTED", "Error: Channel restricted."},
        {R"(1019 Error "That user is not logged on.")", "Error: That user is not logged on."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        chat.clear();
        feed(c.line);
        EXPECT_THAT(coloredLines(chat), ElementsAre(ColoredLine{{ColorError, c.message}}));
    }
}

// An emote is shown with a leading "*" only when emotes are enabled and no pattern hides it.
// "!SAY*" in upper case still hides "!say hi", and an invalid "[*" hides nothing. Emotes never run
// commands, even from the master.
TEST_F(EventProcessor, EmoteIsShownWhenEnabledAndNotFilteredAndCommandsNothing) {
    const struct {
        bool enabled;
        std::vector<std::string> patterns;
        bool shown;
    } cases[] = {
        {false, {}, false},   {true, {}, true},       {true, {"!SAY*"}, false},
        {true, {"[*"}, true}, {false, {"[*"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.enabled << " " << c.patterns.size());
        chat.clear();
        config.EmotesEnabled = c.enabled;
        Preset(bot.settings.filterPatterns(), c.patterns);
        feed(R"(1023 EMOTE Boss 0000 "!say hi")");
        if (c.shown) {
            EXPECT_THAT(coloredLines(chat), ElementsAre(ColoredLine{{ColorEmote, "*Boss !say hi"}}));
        } else {
            EXPECT_THAT(chat.text(), IsEmpty());
        }
    }
    EXPECT_THAT(sent(), IsEmpty());
}

// Connecting with a login timeout starts the tick and timeout timers. The NAME line stops both,
// moves the connection to LoggedOn, and makes the name given by the server, "MorvaBot#2", the
// bot's current name.
TEST_F(EventProcessor, LogonLineStopsTheLogonTimersAndTakesTheName) {
    config.LoginTimeout = 10000;
    bot.connection.Bot_Connect();
    sockets.made[0]->acceptConnect();
    chat.clear();
    ASSERT_TRUE(bot.connection.loginTickTimer().isRunning());
    ASSERT_TRUE(bot.connection.loginTimeoutTimer().isRunning());
    feed("2010 NAME MorvaBot#2");
    EXPECT_FALSE(bot.connection.loginTickTimer().isRunning());
    EXPECT_FALSE(bot.connection.loginTimeoutTimer().isRunning());
    EXPECT_EQ(bot.connection.state(), Connection::State::LoggedOn);
    EXPECT_EQ(bot.chat.CurrentName(), "MorvaBot#2");
    EXPECT_THAT(coloredLines(chat),
                ElementsAre(ColoredLine{{ColorStatus, "Bot: Logged on as: "}, {ColorOwnName, "MorvaBot#2"}}));
    EXPECT_FALSE(bot.census.timer().isRunning()) << "no census channels";
}

TEST_F(EventProcessor, LogonLineStartsTheCensusWhenChannelsAreListed) {
    profile.write("config.bot", "[Channels Log]\r\nChannel1=lobby\r\nChannel2=op x\r\nChannel3=unused\r\n");
    config.Channels = 2;
    bot.census.CensusIndex = 5;
    feed("2010 NAME MorvaBot");
    EXPECT_THAT(bot.census.ChannelLogList, ElementsAre("lobby", "op x"));
    EXPECT_EQ(bot.census.CensusIndex, 0);
    EXPECT_TRUE(bot.census.timer().isRunning());
}

// binary switches to the packet protocol, so the notice arrives as a chat event packet rather than
// an INFO line.
struct RejoinCase {
    const char* name;
    bool binary;
    const char* notice;
    std::vector<std::string> sent;
    friend void PrintTo(const RejoinCase& c, std::ostream* os) { *os << c.name; }
};

class Rejoin : public EventProcessor, public ::testing::WithParamInterface<RejoinCase> {};

// In binary mode the notice comes as a chat event packet with id 0x12 and the join goes out as a
// packet; in text mode both are lines.
TEST_P(Rejoin, KickedBotRejoinsItsChannelAndBannedBotGoesToTheBackupChannel) {
    const RejoinCase& c = GetParam();
    if (c.binary) {
        connect(true);
        receive(ChatEventPacket(0x12, 0, 0, "", c.notice));
    } else {
        feed(std::string("1018 INFO \"") + c.notice + "\"");
    }
    EXPECT_EQ(sent(), c.sent);
    EXPECT_EQ(lastChatLine(), std::string("Broadcast: ") + c.notice) << "the notice is shown too";
}

// Only a kick or ban of the bot itself, named in any case, sends anything: a kick rejoins Home and
// a ban joins the configured Backup channel. A notice where the bot kicked or banned someone, or
// any other information line, sends nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, Rejoin,
    ::testing::Values(
        RejoinCase{
            "KickedText", false, "MorvaBot was kicked out of the channel by Op (go).", {"/join Home\r\n"}},
        RejoinCase{"KickedBinary",
                   true,
                   "MorvaBot was kicked out of the channel by Op (go).",
                   {joinChannelPacket("Home")}},
        RejoinCase{"OtherKicked", false, "Joe was kicked out of the channel by MorvaBot (go).", {}},
        RejoinCase{
            "KickedInOtherCase", false, "morvabot was kicked out of the channel by Op.", {"/join Home\r\n"}},
        RejoinCase{"BannedText", false, "MorvaBot was banned by Op (go).", {"/join Backup\r\n"}},
        RejoinCase{"BannedBinary", true, "MorvaBot was banned by Op (go).", {joinChannelPacket("Backup")}},
        RejoinCase{"OtherBanned", true, "Joe was banned by MorvaBot (go).", {}},
        RejoinCase{"PlainInformation", false, "MorvaBot is using Starcraft in channel Home.", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A census visit to "lobby" whose "/who" has just gone out: its capture window is open.
class CensusCapture : public EventProcessor {
protected:
    // Logging on with two census channels starts the census, and one step of the clock sends "/who
    // lobby" and opens the capture window. The socket log and chat pane are then cleared, so each
    // test sees only its own effects.
    CensusCapture() {
        profile.write("config.bot", "[Channels Log]\r\nChannel1=lobby\r\nChannel2=op x\r\n");
        config.Channels = 2;
        feed("2010 NAME MorvaBot");
        clock.advance(Census::StepMs);
        EXPECT_THAT(sent(), ElementsAre("/who lobby\r\n"));
        EXPECT_TRUE(bot.chat.capture().isOpen());
        sockets.made[0]->sent.clear();
        chat.clear();
    }
};

// While the window is open, each INFO line is appended to the visited channel's entry after a CRLF
// and nothing is shown. After CaptureMs the window closes by itself; INFO lines are then shown as
// broadcasts and the entry stays as it was.
TEST_F(CensusCapture, InformationIsCollectedForTheVisitedChannelInsteadOfShown) {
    feed(R"(1018 INFO "Users in channel lobby:")");
    feed(R"(1018 INFO "bob, alice")");
    feed(R"(1018 INFO "[Carol]")");
    EXPECT_THAT(bot.census.ChannelLogList, ElementsAre("lobby\r\nbob, alice\r\n[Carol]", "op x"));
    EXPECT_THAT(chat.text(), IsEmpty());

    clock.advance(Census::CaptureMs);
    ASSERT_FALSE(bot.chat.capture().isOpen()) << "the window closes by itself";
    feed(R"(1018 INFO "later")");
    EXPECT_THAT(coloredLines(chat), ElementsAre(ColoredLine{{ColorInfo, "Broadcast: later"}}));
    EXPECT_THAT(bot.census.ChannelLogList, ElementsAre("lobby\r\nbob, alice\r\n[Carol]", "op x"));
}

// The kick check still runs while capturing: the rejoin is sent, and the notice is collected
// rather than shown.
TEST_F(CensusCapture, KickNoticeDuringAVisitStillRejoinsAndIsCollected) {
    feed(R"(1018 INFO "MorvaBot was kicked out of the channel by Op.")");
    EXPECT_THAT(sent(), ElementsAre("/join Home\r\n"));
    EXPECT_THAT(bot.census.ChannelLogList,
                ElementsAre("lobby\r\nMorvaBot was kicked out of the channel by Op.", "op x"));
    EXPECT_THAT(chat.text(), IsEmpty());
}

TEST_F(CensusCapture, AWindowWithoutASinkNeitherShowsNorStoresTheLine) {
    // The "find" command opens the window for the server's friend notices, outside any census visit.
    bot.chat.capture().open();
    // A window opened by hand has no census entry to write to, so the line is neither stored nor
    // shown.
    feed(R"(1018 INFO "Added Joe to your friends list.")");
    EXPECT_THAT(bot.census.ChannelLogList, ElementsAre("lobby", "op x"));
    EXPECT_THAT(chat.text(), IsEmpty());
}

// Lines that change nothing at all: out of range, unknown in range, or not an event number.
TEST_F(EventProcessor, IgnoredLinesChangeNothing) {
    // Five bans are counted first, so an unchanged count shows that no JOIN was handled.
    for (int i = 0; i < 5; ++i) bot.chat.channel().countBan();
    // The lines cover a number below 1000, one with a leading zero, numbers above the range, 2000
    // carrying JOIN text, a 1006 line of raw bytes, an unhandled number, extra digits, a leading
    // space, a missing number and empty lines.
    const std::string lines[] = {
        "999 JOIN Joe 0010 [STAR] 32",
        "0999 JOIN Joe 0010 [STAR] 32",
        "3001 JOIN Joe 0010 [STAR] 32",
        "2000 JOIN Joe 0010 [STAR] 32",
        "1006 BROADCAST " + std::string("\xFF\x0F\x20\x00\x06\x00\x00\x00", 8),
        "1011 JOIN Joe 0010 [STAR] 32",
        "10021 JOIN Joe 0010 [STAR] 32",
        " 1002 JOIN Joe 0010 [STAR] 32",
        "JOIN Joe 0010 [STAR] 32",
        "",
        "\n",
    };
    for (const auto& line : lines) feed(line);
    EXPECT_THAT(chat.text(), IsEmpty());
    EXPECT_THAT(whispers.text(), IsEmpty());
    EXPECT_THAT(bot.chat.channel().ChannelUsers(), IsEmpty());
    EXPECT_EQ(bot.chat.channel().BanCount(), 5);
    EXPECT_EQ(bot.chat.CurrentName(), "MorvaBot");
    EXPECT_THAT(sent(), IsEmpty());
}

// Each step that lacks its field is skipped; the rest of the event still runs.
TEST_F(EventProcessor, LinesWithMissingFieldsDoWhatTheirFieldsAllow) {
    config.JoinNotifications = true;
    config.LeaveNotifications = true;
    config.EmotesEnabled = true;
    config.ChannelProtect = true;
    // The bot holds the operator bit and protection is on, so JOIN lines without a name must also
    // skip the ban.
    bot.chat.channel().AddUser("MorvaBot", UserFlags{0x2}, ProductCode("CHAT"));
    const struct {
        const char* line;
        std::vector<std::string> shown;
    } cases[] = {
        {"1001 USER Joe 0010", {}},
        {"1001 USER", {}},
        {"1002 JOIN", {}},
        {"1003 LEAVE", {}},
        {"1004 WHISPER", {}},
        {R"(1004 WHISPER "hi")", {}},
        {"1005 TALK", {}},
        {R"(1005 TALK "hi")", {}},
        {"1005", {}},
        {"1009 USER Joe", {}},
        {"1010 WHISPER", {}},
        {"1023 EMOTE", {}},
        {"1007 CHANNEL", {"Joined channel: "}},
        {"1018 INFO", {"Broadcast: "}},
        {"1019 Error", {"Error: "}},
        {"2010 NAME", {"Bot: Logged on as: MorvaBot"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        chat.clear();
        feed(c.line);
        EXPECT_EQ(chatLines(), c.shown);
    }
    EXPECT_THAT(bot.chat.channel().ChannelUsers(), IsEmpty()) << "1007 emptied the list; nothing was added";
    EXPECT_EQ(bot.chat.CurrentName(), "MorvaBot");
    EXPECT_THAT(sent(), IsEmpty());
    EXPECT_THAT(whispers.text(), IsEmpty());
}

// A JOIN with a name but no flags, product or ping still resets the ban count and brings the
// protection ban. The user is not listed and no join notice is shown.
TEST_F(EventProcessor, JoinWithOnlyANameStillResetsBanCountAndMeetsProtection) {
    config.JoinNotifications = true;
    config.ChannelProtect = true;
    bot.chat.channel().AddUser("MorvaBot", UserFlags{0x2}, ProductCode("CHAT"));
    for (int i = 0; i < 3; ++i) bot.chat.channel().countBan();
    feed("1002 JOIN Joe");
    EXPECT_EQ(bot.chat.channel().BanCount(), 0);
    EXPECT_THAT(records(), ElementsAre("MorvaBot 0002 [CHAT]"));
    EXPECT_THAT(chat.text(), IsEmpty());
    EXPECT_THAT(sent(), ElementsAre("/ban Joe Protected\r\n"));
}

// The extra LF after the first CRLF is dropped rather than spoiling the JOIN line that follows it.
TEST_F(EventProcessor, LeadingLineFeedOfALineIsDropped) {
    receive("1001 USER Ann 0010 [CHAT] 0\r\n\n1002 JOIN Joe 0010 [STAR] 32\r\n");
    EXPECT_THAT(records(), ElementsAre("Ann 0010 [CHAT]", "Joe 0010 [STAR]"));
}

// Whisper routing: every combination of whisper windows and the whispers pane, for a received
// whisper, a sent whisper and the echo of a message to all friends.
struct RouteCase {
    const char* name;
    const char* line;
    // window and frame set config.WhisperWindow and config.WhisperFrame. The three pane lists hold
    // the expected coloured lines, and activations lists the whisper window slots activated, in
    // order.
    bool window;
    bool frame;
    std::vector<ColoredLine> whispersPane;
    std::vector<ColoredLine> chatPane;
    std::vector<ColoredLine> windowPane;
    std::vector<int> activations;
    friend void PrintTo(const RouteCase& c, std::ostream* os) { *os << c.name; }
};

// A received whisper shows Bob in ColorUserName and a sent one in ColorOwnName. Inside a window
// only the speaker heads the line, which is the bot for a sent whisper.
const ColoredLine FromBob = {
    {ColorWhisperFrom, "Whisper from: "}, {ColorUserName, "Bob: "}, {ColorWhite, "hi"}};
const ColoredLine ToBob = {{ColorWhisperTo, "Whisper to: "}, {ColorOwnName, "Bob: "}, {ColorWhite, "hi"}};
const ColoredLine ToFriends = {
    {ColorWhisperTo, "Whisper to: "}, {ColorOwnName, "your friends: "}, {ColorWhite, "hi"}};
const ColoredLine BobInWindow = {{ColorUserName, "Bob: "}, {ColorWhite, "hi"}};
const ColoredLine BotInWindow = {{ColorOwnName, "MorvaBot: "}, {ColorWhite, "hi"}};

constexpr const char* Received = R"(1004 WHISPER Bob 0010 "hi")";
constexpr const char* Sent = R"(1010 WHISPER Bob 0010 "hi")";
// A 1010 line addressed to "your friends" echoes a message to all friends.
constexpr const char* ToAllFriends = R"(1010 WHISPER your friends 0010 "hi")";

class WhisperRoute : public EventProcessor, public ::testing::WithParamInterface<RouteCase> {};

// A received or sent whisper always reaches the whispers pane, and reaches chat only with both
// settings off. With WhisperWindow on, slot 0 opens and is activated once for a received whisper
// and twice for a sent one. The friends echo never opens a window; it goes to the whispers pane
// when WhisperFrame is on and to chat otherwise.
TEST_P(WhisperRoute, GoesWhereTheSettingsSay) {
    const RouteCase& c = GetParam();
    config.WhisperWindow = c.window;
    config.WhisperFrame = c.frame;
    feed(c.line);
    EXPECT_EQ(coloredLines(whispers), c.whispersPane);
    EXPECT_EQ(coloredLines(chat), c.chatPane);
    EXPECT_EQ(coloredLines(shell.whisperPanes[0]), c.windowPane);
    EXPECT_EQ(shell.activations, c.activations);
    if (c.windowPane.empty()) {
        EXPECT_THAT(bot.chat.whisperWindows().table(), IsEmpty());
    } else {
        EXPECT_EQ(shell.whisperCaptions[0], "Bob: Whisper window.");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, WhisperRoute,
    ::testing::Values(
        RouteCase{"ReceivedToBothPanes", Received, false, false, {FromBob}, {FromBob}, {}, {}},
        RouteCase{"ReceivedToWhispersPane", Received, false, true, {FromBob}, {}, {}, {}},
        RouteCase{"ReceivedToWindow", Received, true, false, {FromBob}, {}, {BobInWindow}, {0}},
        RouteCase{"ReceivedToWindowAndPane", Received, true, true, {FromBob}, {}, {BobInWindow}, {0}},
        RouteCase{"SentToBothPanes", Sent, false, false, {ToBob}, {ToBob}, {}, {}},
        RouteCase{"SentToWhispersPane", Sent, false, true, {ToBob}, {}, {}, {}},
        RouteCase{"SentToWindow", Sent, true, false, {ToBob}, {}, {BotInWindow}, {0, 0}},
        RouteCase{"SentToWindowAndPane", Sent, true, true, {ToBob}, {}, {BotInWindow}, {0, 0}},
        RouteCase{"FriendsToChat", ToAllFriends, false, false, {}, {ToFriends}, {}, {}},
        RouteCase{"FriendsToWhispersPane", ToAllFriends, false, true, {ToFriends}, {}, {}, {}},
        RouteCase{"FriendsNeverToAWindow", ToAllFriends, true, false, {}, {ToFriends}, {}, {}},
        RouteCase{"FriendsWithWindowsToPane", ToAllFriends, true, true, {ToFriends}, {}, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Window lookup ignores case, so Bob, BOB and bob share slot 0, each line keeping the spelling its
// event used, while Ann gets slot 1.
TEST_F(EventProcessor, WhispersOfOneUserShareOneWindowWhateverTheCase) {
    config.WhisperWindow = true;
    feed(R"(1004 WHISPER Bob 0010 "one")");
    feed(R"(1004 WHISPER Ann 0010 "two")");
    feed(R"(1004 WHISPER BOB 0010 "three")");
    feed(R"(1010 WHISPER bob 0010 "four")");
    ASSERT_EQ(bot.chat.whisperWindows().table().size(), 2u);
    EXPECT_EQ(shell.whisperPanes[0].lines().size(), 3u);
    EXPECT_EQ(WithoutStamp(shell.whisperPanes[0].lines()[1]), "BOB: three");
    EXPECT_EQ(WithoutStamp(shell.whisperPanes[0].lines()[2]), "MorvaBot: four");
    EXPECT_EQ(shell.whisperPanes[1].lines().size(), 1u);
    // Opening activates; of the later lines only the sent whisper activates its window.
    EXPECT_THAT(shell.activations, ElementsAre(0, 1, 0));
}

// A whisper flood from many names opens MaxWhisperWindows windows; the rest go to the panes as if
// windows were off, with one line about it until a window closes.
TEST_F(EventProcessor, WhisperWindowsStopAtTheirBoundAndTheRestGoToThePanes) {
    const std::string full =
        "Bot: 20 whisper windows are open, as many as there may be; whispers with "
        "anybody else are shown without one until one is closed.";
    // Runs twice, with the whispers pane shown and then hidden. Each pass ends by closing every
    // window and clearing the panes, so the second pass starts from the same state.
    config.WhisperWindow = true;
    for (const bool frame : {true, false}) {
        SCOPED_TRACE(frame ? "whispers pane shown" : "whispers pane hidden");
        config.WhisperFrame = frame;
        // Of 1000 distinct names the first 20 get windows. With the pane shown, chat gets only the
        // one notice; with it hidden, the other 980 whispers also go to chat, giving 981 lines.
        for (int i = 0; i < 1000; ++i) feed("1004 WHISPER User" + std::to_string(i) + " 0010 \"hi\"");
        EXPECT_EQ(std::ranges::count(bot.chat.whisperWindows().table(), true, &WhisperWindow::inUse), 20);
        EXPECT_EQ(shell.whisperCaptions.size(), 20u);
        EXPECT_EQ(whispers.lines().size(), 1000u) << "the whispers pane gets every whisper";
        const auto lines = chatLines();
        EXPECT_EQ(std::ranges::count(lines, full), 1);
        EXPECT_EQ(lines.size(), frame ? 1u : 981u);
        EXPECT_EQ(lines.back(), frame ? full : "Whisper from: User999: hi");

        // A user with a window still talks in it; a closed window makes room for the next one.
        feed(R"(1004 WHISPER User3 0010 "again")");
        EXPECT_EQ(WithoutStamp(shell.whisperPanes[3].lines().back()), "User3: again");
        WhisperWindowClosed(bot.chat, 3);
        feed(R"(1010 WHISPER User500 0010 "hello")");
        EXPECT_EQ(shell.whisperCaptions[3], "User500: Whisper window.");
        feed(R"(1004 WHISPER User501 0010 "hi")");
        EXPECT_EQ(std::ranges::count(chatLines(), full), 2) << "told again after a window closed";

        for (int slot = 0; slot < 20; ++slot) WhisperWindowClosed(bot.chat, slot);
        shell.whisperCaptions.clear();
        chat.clear();
        whispers.clear();
    }
}

// The master's command runs under both settings, so a whisper routed to a window still reaches the
// commands.
TEST_F(EventProcessor, ReceivedWhisperReachesTheTriggerCommands) {
    for (const bool window : {false, true}) {
        config.WhisperWindow = window;
        feed(R"(1004 WHISPER Boss 0010 "!say hello")");
    }
    EXPECT_THAT(sent(), ElementsAre("hello\r\n", "hello\r\n"));
}

// Text-protocol data as it arrives on the socket.
using ChatData = EventProcessor;

// The lines of one chunk run in order: Ann joins and leaves before the check.
TEST_F(ChatData, HandlesEveryLineOfAChunkInOrder) {
    receive("1002 JOIN Ann 0010 [STAR] 0\r\n1002 JOIN Bob 0010 [CHAT] 0\r\n1003 LEAVE Ann\r\n");
    EXPECT_THAT(records(), ElementsAre("Bob 0010 [CHAT]"));
}

// A line is held until its CRLF; a lone CR at the end of a chunk waits for the LF in the next
// chunk.
TEST_F(ChatData, LineCutAcrossChunksArrivesWhole) {
    receive("1005 TALK Joe 0000 \"hel");
    EXPECT_THAT(chat.text(), IsEmpty());
    receive("lo\"\r\n1005 TALK Jim 0000 \"a\"\r");
    EXPECT_THAT(chatLines(), ElementsAre("Joe: hello"));
    receive("\n");
    EXPECT_THAT(chatLines(), ElementsAre("Joe: hello", "Jim: a"));
}

// After the peer closes and the bot reconnects once FirstBackoffMs has passed, the held partial
// line is discarded, so Jim's line carries none of the old text.
TEST_F(ChatData, NewConnectionForgetsTheUnfinishedLineOfTheOldOne) {
    receive("1005 TALK Joe 0000 \"from the old connection");
    sockets.made[0]->peerClose();
    clock.advance(Connection::FirstBackoffMs);
    sockets.made[0]->acceptConnect();
    chat.clear();
    receive("1005 TALK Jim 0000 \"new\"\r\n");
    EXPECT_THAT(chatLines(), ElementsAre("Jim: new"));
}

// A 70000-character line that is already complete is handled whole; the limit tested below applies
// only to a piece still waiting for its line end.
TEST_F(ChatData, LongCompleteLineIsHandled) {
    const std::string text(70000, 'a');
    receive("1005 TALK Joe 0000 \"" + text + "\"\r\n");
    EXPECT_THAT(chatLines(), ElementsAre("Joe: " + text));
}

// 64 * 1024 bytes without a line end still wait, and one more byte drops them with a single
// ColorError line. Everything up to the next CRLF, across chunks and a lone CR, belongs to the
// dropped line and is discarded too, and the line after it is handled normally.
TEST_F(ChatData, UnfinishedPiecePastTheLimitIsDroppedWithOneErrorLine) {
    receive(std::string(64 * 1024, 'x'));
    EXPECT_THAT(chat.text(), IsEmpty()) << "exactly the limit still waits";
    receive("y");
    ASSERT_EQ(chat.lines().size(), 1u);
    const auto dropped = coloredLines(chat);
    ASSERT_EQ(dropped[0].size(), 1u);
    EXPECT_EQ(dropped[0][0].first, ColorError);
    chat.clear();
    receive("the rest of the long line");
    receive(" still\r");
    receive("\n1005 TALK Joe 0000 \"hi\"\r\n");
    EXPECT_THAT(chatLines(), ElementsAre("Joe: hi"))
        << "the dropped line's rest goes too, up to its line end";
}

}  // namespace
}  // namespace morva::testing
