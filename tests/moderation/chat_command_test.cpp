/*
 * Checks how the bot answers chat words that start with the trigger. A table of words runs for
 * every speaker kind and both operator states. Each case expects the table's lines only when
 * obeys() grants the speaker the word's right, and expects the chat pane to show just the talk and
 * whisper lines among them. Fixed tests then cover window words, the "?trigger" question, trigger
 * length and letter case, and protection bans. They also cover which connection answers, and the
 * profile and list files that !protect, !settrigger and the list words rewrite.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "connection/chat_pieces.h"
#include "moderation/commands.h"
#include "settings/name_lists.h"
#include "support/moderation_fixture.h"
#include "support/preset_list.h"

namespace morva {
namespace {

using testing::Preset;

using Lines = std::vector<std::string>;

// Right a word demands. Anyone still means a speaker with access, because obeys() refuses
// safe-only speakers and strangers before it looks at the need.
enum class Need { Anyone, Operator, Master };
// Kinds of speaker the table runs through. speakerName maps each to a fixture name, and obeys
// treats only Master and Access as able to command.
enum class Speaker { Master, Access, SafeOnly, Stranger };

struct WordCase {
    const char* message;
    Need need;
    // What the bot sends when the master asks while the bot is operator; "%U" stands for the speaker.
    Lines sent;
};

// 35 rows, each run for 4 speakers and 2 operator states, so 280 cases. An empty sent list expects
// silence even from the master with ops, as for "!kick Friend", a bare "!kick", an unknown word, a
// blank after the trigger, or no trigger at all. "!KICK joe" and "!Version" show that word
// matching ignores letter case while the argument keeps its own.
const WordCase WordCases[] = {
    {"!bancount", Need::Operator, {"/w %U Bot: 3 users has been banned from channel while holding ops.\r\n"}},
    {"!protect on", Need::Anyone, {"/w %U Bot: Channel protection enabled.\r\n"}},
    {"!protect off", Need::Anyone, {"/w %U Bot: Channel protection disabled.\r\n"}},
    {"!protect", Need::Anyone, {"/w %U Bot: Channel protection disable.\r\n"}},
    {"!unban Joe", Need::Anyone, {"/unban Joe\r\n"}},
    {"!join Clan Morva", Need::Anyone, {"/join Clan Morva\r\n"}},
    {"!op jOE", Need::Operator, {"/designate jOE\r\n", "/resign\r\n"}},
    {"!op Nobody", Need::Operator, {"Error: Nobody is not in channel.\r\n"}},
    {"!designate JIM", Need::Operator, {"/designate JIM\r\n", "/w %U Bot: Designated: JIM\r\n"}},
    {"!designate Nobody", Need::Operator, {"Error: Nobody is not in channel.\r\n"}},
    {"!resign", Need::Operator, {"/resign\r\n"}},
    {"!say hello  there", Need::Anyone, {"hello  there\r\n"}},
    {"!add Newbie", Need::Master, {"/w %U Bot: Newbie added to acceslist.\r\n"}},
    {"!add helper", Need::Master, {"/w %U Bot: helper already in acceslist.\r\n"}},
    {"!remove HELPER", Need::Master, {"/w %U Bot: HELPER removed from acceslist.\r\n"}},
    {"!rem Nobody", Need::Master, {"/w %U Bot: Nobody not found in acceslist.\r\n"}},
    {"!safeadd Newbie", Need::Anyone, {"/w %U Bot: Newbie added to safelist.\r\n"}},
    {"!safeadd friend", Need::Anyone, {"/w %U Bot: friend already in safelist.\r\n"}},
    {"!saferem Friend", Need::Anyone, {"/w %U Bot: Friend removed from safelist.\r\n"}},
    {"!saferemove Nobody", Need::Anyone, {"/w %U Bot: Nobody not found in safelist.\r\n"}},
    {"!settrigger #", Need::Master, {"/w %U Trigger set to: #\r\n"}},
    {"!settrigger", Need::Master, {}},
    {"!kick Joe", Need::Operator, {"/kick Joe  - Morva Kick -\r\n"}},
    {"!KICK joe", Need::Operator, {"/kick joe  - Morva Kick -\r\n"}},
    {"!kick Joe spamming  hard", Need::Operator, {"/kick Joe spamming  hard\r\n"}},
    {"!kick Friend", Need::Operator, {}},
    {"!kick", Need::Operator, {}},
    {"!ban j*", Need::Operator, {"/ban Joe  - Morva Ban -\r\n", "/ban Jim  - Morva Ban -\r\n"}},
    {"!ban Joe, Friend, Jim bye", Need::Operator, {"/ban Joe  - Morva Ban -\r\n", "/ban Jim bye\r\n"}},
    {"!ver", Need::Anyone, {"Morva Chat v1.0 by Quorin [Binary Edition].\r\n"}},
    {"!Version", Need::Anyone, {"Morva Chat v1.0 by Quorin [Binary Edition].\r\n"}},
    {"!find Joe", Need::Anyone, {}},
    {"!nosuchword Joe", Need::Anyone, {}},
    {"! kick Joe", Need::Anyone, {}},
    {"kick Joe", Need::Anyone, {}},
};

// gtest prints parameters with this in failure output, so a failing case shows only its quoted
// message.
void PrintTo(const WordCase& c, std::ostream* os) {
    *os << '"' << c.message << '"';
}

// Each name is one the fixture gives the matching right. A value outside the enum falls out of the
// switch and gets an empty name.
std::string speakerName(Speaker speaker) {
    switch (speaker) {
        case Speaker::Master:
            return "boss";  // the master in other letter case
        case Speaker::Access:
            return "Helper";
        case Speaker::SafeOnly:
            return "Friend";
        case Speaker::Stranger:
            return "Joe";
    }
    return {};
}

// Model the table is checked against. Once the speaker has access, an Operator word needs ops and
// a Master word needs the master whatever ops are. For example, Access with "!add Newbie" gives
// false, and Access with "!kick Joe" gives op.
bool obeys(Speaker speaker, Need need, bool op) {
    if (speaker == Speaker::SafeOnly || speaker == Speaker::Stranger) return false;
    if (need == Need::Operator) return op;
    if (need == Need::Master) return speaker == Speaker::Master;
    return true;
}

// Only the first "%U" of each line is replaced, so "/w %U Bot: ..." for "Helper" becomes "/w
// Helper Bot: ...". Lines without "%U" are copied as they are.
Lines withSpeaker(const Lines& lines, const std::string& speaker) {
    Lines result;
    // The loop variable is a copy, so the table row itself is never changed.
    for (std::string line : lines) {
        if (const auto at = line.find("%U"); at != std::string::npos) line.replace(at, 2, speaker);
        result.push_back(line);
    }
    return result;
}

// What the pane shows of the lines sent: what the bot said or whispered, under its own name.
Lines ownLines(const Lines& sent) {
    Lines shown;
    for (const std::string& line : sent) {
        // Assumes each line ends in the two characters "\r\n", as every expected line here does.
        const std::string text = line.substr(0, line.size() - 2);
        // Only lines that ShapeOf classes as talk or whisper are kept, in sent order, under the
        // bot's name.
        const LineKind kind = ShapeOf(text).kind;
        if (kind == LineKind::Talk || kind == LineKind::Whisper) shown.push_back("MorvaBot: " + text);
    }
    return shown;
}

// Parameter is the table row, the speaker kind, and whether the bot holds ops.
class ChatWords : public testing::ModerationFixture,
                  public ::testing::WithParamInterface<std::tuple<WordCase, Speaker, bool>> {};

TEST_P(ChatWords, SendExactlyWhatTheSpeakerMayAsk) {
    const auto& [word, speaker, op] = GetParam();
    // The operator state comes from the parameter, so Operator words are checked both with and
    // without ops.
    fillChannel(op);
    // Three counted bans make "!bancount" answer with 3.
    for (int i = 0; i < 3; ++i) bot.chat.channel().countBan();
    const std::string name = speakerName(speaker);
    CheckTrigger(bot.chat, name, word.message);
    // An obeyed word must send exactly its row with the speaker's name filled in; any other word
    // must send nothing.
    EXPECT_EQ(sent(), obeys(speaker, word.need, op) ? withSpeaker(word.sent, name) : Lines{});
    EXPECT_EQ(chatLines(), ownLines(sent()));
}

// Builds a readable test name from the message, speaker and op state, with each non-alphanumeric
// character turned to '_'. For example, "!protect on" by the master with ops gives
// "_protect_on_Master_Op_" and then the index. The index keeps names unique even when two messages
// map to the same text.
std::string caseName(const ::testing::TestParamInfo<std::tuple<WordCase, Speaker, bool>>& info) {
    // Indexed by the enum's numeric value, so this order must match the declaration order of
    // Speaker.
    static const char* const speakers[] = {"Master", "Access", "SafeOnly", "Stranger"};
    const auto& [word, speaker, op] = info.param;
    std::string name;
    for (const char* c = word.message; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name + "_" + speakers[static_cast<int>(speaker)] + (op ? "_Op" : "_NoOp") + "_" +
           std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Table, ChatWords,
                         ::testing::Combine(::testing::ValuesIn(WordCases),
                                            ::testing::Values(Speaker::Master, Speaker::Access,
                                                              Speaker::SafeOnly, Speaker::Stranger),
                                            ::testing::Bool()),
                         caseName);

// Every test of this fixture starts with the bot as operator in a filled channel.
class ChatCommands : public testing::ModerationFixture {
protected:
    ChatCommands() { fillChannel(true); }
};

// !hide and !show follow access rights, while the end words obey only the master. None of these
// words sends a line.
TEST_F(ChatCommands, WindowWordsFollowTheRightsOfTheirSpeaker) {
    const struct {
        const char* speaker;
        bool obeyed;
        bool masterOnlyObeyed;
    } speakers[] = {
        {"BOSS", true, true}, {"Helper", true, false}, {"Friend", false, false}, {"Joe", false, false}};
    for (const auto& s : speakers) {
        SCOPED_TRACE(s.speaker);
        // Shell state is reset for each speaker, so the end count and tray tip belong to this pass
        // alone.
        shell.ends = 0;
        shell.inTray = false;
        shell.trayTip.clear();
        shell.captionText =
            "Morva Chat v1.0 by Quorin [Binary Edition]; Logged in as: MorvaBot in channel Home.";
        CheckTrigger(bot.chat, s.speaker, "!hide");
        EXPECT_EQ(shell.inTray, s.obeyed);
        // An obeyed hide copies the window caption into the tray tip. A refused one leaves the tip
        // empty.
        EXPECT_EQ(shell.trayTip, s.obeyed ? shell.captionText : "");
        CheckTrigger(bot.chat, s.speaker, "!SHOW");
        // The window is out of the tray afterwards, whether !SHOW brought it back or it never
        // left.
        EXPECT_FALSE(shell.inTray);
        for (const char* end : {"!end", "!crash", "!quit"}) CheckTrigger(bot.chat, s.speaker, end);
        // Each of the three end words counts one end, but only for the master.
        EXPECT_EQ(shell.ends, s.masterOnlyObeyed ? 3 : 0);
    }
    EXPECT_TRUE(sent().empty());
}

// An access speaker's !show restores the window even when the hide did not come from chat.
TEST_F(ChatCommands, ShowRestoresAWindowThatWasHidden) {
    shell.inTray = true;
    CheckTrigger(bot.chat, "Helper", "!show");
    EXPECT_FALSE(shell.inTray);
}

// "?trigger" is answered whatever the configured trigger and in any letter case, but only to
// speakers with access. Extra text after it gets no answer.
TEST_F(ChatCommands, TriggerQuestionIsAnsweredToEveryoneWithAccess) {
    config.Trigger = "#";
    CheckTrigger(bot.chat, "Helper", "?TRIGGER");
    CheckTrigger(bot.chat, "Boss", "?trigger");
    CheckTrigger(bot.chat, "Friend", "?trigger");
    CheckTrigger(bot.chat, "Joe", "?trigger");
    CheckTrigger(bot.chat, "Helper", "?trigger now");
    EXPECT_EQ(sent(), (Lines{"/w Helper Trigger: #\r\n", "/w Boss Trigger: #\r\n"}));
}

// With "?" as trigger, "?trigger" is still answered exactly once.
TEST_F(ChatCommands, TriggerQuestionWorksWhenTheTriggerIsItself) {
    config.Trigger = "?";
    CheckTrigger(bot.chat, "Helper", "?trigger");
    EXPECT_EQ(sent(), (Lines{"/w Helper Trigger: ?\r\n"}));
}

// "A" does not match the trigger "a", so only the second message is obeyed.
TEST_F(ChatCommands, TriggerComparesByExactCharacter) {
    config.Trigger = "a";
    CheckTrigger(bot.chat, "Boss", "Akick Joe");
    EXPECT_TRUE(sent().empty());
    CheckTrigger(bot.chat, "Boss", "akick Joe");
    EXPECT_EQ(sent(), (Lines{"/kick Joe  - Morva Kick -\r\n"}));
}

// A two-character or empty trigger never starts a command through CheckTrigger, and an empty
// message does nothing.
TEST_F(ChatCommands, OnlyAOneCharacterTriggerStartsACommandFromChat) {
    for (const char* trigger : {"!!", ""}) {
        SCOPED_TRACE(trigger);
        config.Trigger = trigger;
        CheckTrigger(bot.chat, "Boss", "!!kick Joe");
        CheckTrigger(bot.chat, "Boss", "kick Joe");
        CheckTrigger(bot.chat, "Boss", "");
    }
    EXPECT_TRUE(sent().empty());
}

TEST_F(ChatCommands, ProtectionBanStripsTheWholeTrigger) {
    config.Trigger = "!!";
    // Called directly rather than through CheckTrigger, ChatCommand removes the whole
    // two-character trigger before reading the word.
    ChatCommand(bot.chat, "Boss", "!!ban Joe Go away");
    EXPECT_EQ(sent(), (Lines{"/ban Joe Go away\r\n"}));
}

// With no protect message, the ban line is the name and a blank. A joiner matched by the "friend*"
// safe pattern is not banned.
TEST_F(ChatCommands, ProtectionBanOfAJoiningUserWithoutProtectMessageEndsInABlank) {
    config.Trigger = "!!";
    config.ChannelProtect = true;
    feed("1002 JOIN Intruder 0000 [STAR]");
    bot.settings.safeNames().append("friend*");
    feed("1002 JOIN Friend2 0000 [STAR]");
    EXPECT_EQ(sent(), (Lines{"/ban Intruder \r\n"}));
}

TEST_F(ChatCommands, CommandsAreAnsweredOnTheActiveConnection) {
    reconnectOnSocket1();
    // Earlier lines are cleared so the check sees only the reply.
    sockets.made[0]->sent.clear();
    sockets.made[1]->receive("1005 TALK Helper 0000 \"!ver\"\r\n");
    // The reply goes out on the newer socket, and sent() staying empty shows the earlier one got
    // nothing.
    EXPECT_EQ(sockets.made[1]->sent, (Lines{"Morva Chat v1.0 by Quorin [Binary Edition].\r\n"}));
    EXPECT_TRUE(sent().empty());
}

TEST_F(ChatCommands, NothingIsSentWhileDisconnected) {
    // Commands from a speaker with every right are silently dropped while no connection is up.
    sockets.made[0]->peerClose();
    // The lost connection emptied the channel; the bot counts as operator again, so only the
    // missing connection holds the commands back.
    fillChannel(true);
    sockets.made[0]->sent.clear();
    CheckTrigger(bot.chat, "Boss", "!kick Joe");
    CheckTrigger(bot.chat, "Boss", "!ver");
    EXPECT_TRUE(sent().empty());
}

class ProtectCommand : public ChatCommands {
protected:
    // Each test starts with protection off in the profile file.
    ProtectCommand() { profile.write("config.bot", "[Profile]\r\nChannelProtect=False\r\n"); }
};

// The first letters of the argument decide the switch: "on" enables and "off" disables, in any
// letter case. "of", "x" and a doubled blank leave both the flag and the file unchanged and send
// nothing.
TEST_F(ProtectCommand, SwitchesByTheArgumentsFirstLetters) {
    const struct {
        const char* message;
        bool before;
        bool after;
        const char* file;
        Lines sent;
    } cases[] = {
        {"!protect online",
         false,
         true,
         "[Profile]\r\nChannelProtect=True\r\n",
         {"/w Boss Bot: Channel protection enabled.\r\n"}},
        {"!protect ON",
         false,
         true,
         "[Profile]\r\nChannelProtect=True\r\n",
         {"/w Boss Bot: Channel protection enabled.\r\n"}},
        {"!protect Offline",
         true,
         false,
         "[Profile]\r\nChannelProtect=False\r\n",
         {"/w Boss Bot: Channel protection disabled.\r\n"}},
        {"!protect of", true, true, "[Profile]\r\nChannelProtect=False\r\n", {}},
        {"!protect x", false, false, "[Profile]\r\nChannelProtect=False\r\n", {}},
        {"!protect  on", false, false, "[Profile]\r\nChannelProtect=False\r\n", {}},
        {"!protect",
         true,
         true,
         "[Profile]\r\nChannelProtect=False\r\n",
         {"/w Boss Bot: Channel protection enabled.\r\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // File and socket are reset for each case, and the flag starts at "before", so each row is
        // judged on its own.
        profile.write("config.bot", "[Profile]\r\nChannelProtect=False\r\n");
        sockets.made[0]->sent.clear();
        config.ChannelProtect = c.before;
        CheckTrigger(bot.chat, "Boss", c.message);
        EXPECT_EQ(config.ChannelProtect, c.after);
        EXPECT_EQ(profile.read("config.bot"), c.file);
        EXPECT_EQ(sent(), c.sent);
    }
}

class SetTriggerCommand : public ChatCommands {
protected:
    // Comments, blank lines, other sections and the spaced "Trigger = !" line let the tests check
    // that only that one line is rewritten.
    const std::string configText =
        "; MorvaChat settings\r\n"
        "[Profile]\r\n"
        "Username=bot1\r\n"
        "ChannelProtect=False\r\n"
        "\r\n"
        "[Commands]\r\n"
        "; who may command the bot\r\n"
        "Master=Boss\r\n"
        "Trigger = !\r\n"
        "Other=1\r\n"
        "\r\n"
        "[Idle]\r\n"
        "Message=hello\r\n";

    SetTriggerCommand() { profile.write("config.bot", configText); }

    // Expected file after a change: "Trigger = !" becomes "Trigger=" and the value, with no
    // blanks, and everything else stays byte for byte. For example, "#" gives "Trigger=#\r\n". The
    // find succeeds because configText holds that text exactly once.
    std::string configWithTrigger(const std::string& value) const {
        std::string expected = configText;
        expected.replace(expected.find("Trigger = !"), std::string("Trigger = !").size(), "Trigger=" + value);
        return expected;
    }
};

// The new trigger applies at once, so "!kick Joe" is ignored and "#kick Joe" is obeyed.
TEST_F(SetTriggerCommand, RewritesOnlyTheTriggerAndTakesEffectAtOnce) {
    CheckTrigger(bot.chat, "Boss", "!settrigger #");
    EXPECT_EQ(config.Trigger, "#");
    EXPECT_EQ(profile.read("config.bot"), configWithTrigger("#"));
    CheckTrigger(bot.chat, "Boss", "!kick Joe");
    CheckTrigger(bot.chat, "Boss", "#kick Joe");
    EXPECT_EQ(sent(), (Lines{"/w Boss Trigger set to: #\r\n", "/kick Joe  - Morva Kick -\r\n"}));
}

// A non-master, a missing argument and a blank argument each leave the trigger and the file
// untouched and send nothing.
TEST_F(SetTriggerCommand, NeedsTheMasterAndAnArgument) {
    CheckTrigger(bot.chat, "Helper", "!settrigger #");
    CheckTrigger(bot.chat, "Boss", "!settrigger");
    CheckTrigger(bot.chat, "Boss", "!settrigger ");
    EXPECT_EQ(config.Trigger, "!");
    EXPECT_EQ(profile.read("config.bot"), configText);
    EXPECT_TRUE(sent().empty());
}

// The argument is cut at the first CR or LF in any combination, so the extra "Master=" line never
// reaches the file.
TEST_F(SetTriggerCommand, KeepsOnlyTheFirstLineSoNoKeyCanBeSlippedIntoTheFile) {
    for (const char* message : {"!settrigger #\r\nMaster=Mallory", "!settrigger #\nMaster=Mallory",
                                "!settrigger #\rMaster=Mallory"}) {
        SCOPED_TRACE(message);
        profile.write("config.bot", configText);
        sockets.made[0]->sent.clear();
        // The trigger is set back to "!" so every message in the loop is read with it.
        config.Trigger = "!";
        CheckTrigger(bot.chat, "Boss", message);
        EXPECT_EQ(config.Trigger, "#");
        EXPECT_EQ(profile.read("config.bot"), configWithTrigger("#"));
        EXPECT_EQ(sent(), (Lines{"/w Boss Trigger set to: #\r\n"}));
    }
}

// When everything before the line break is empty, the whole command is dropped.
TEST_F(SetTriggerCommand, AnArgumentWhoseFirstLineIsEmptyChangesNothing) {
    CheckTrigger(bot.chat, "Boss", "!settrigger \r\nMaster=Mallory");
    EXPECT_EQ(config.Trigger, "!");
    EXPECT_EQ(profile.read("config.bot"), configText);
    EXPECT_TRUE(sent().empty());
}

class ListCommands : public ChatCommands {
protected:
    // Files start with one entry each, so every test can see exactly what a command rewrote.
    ListCommands() {
        profile.write("acces.bot", "Helper\r\n");
        profile.write("safelist.bot", "Friend\r\n");
    }
};

// Entries are stored as typed ("j?e*") but removed in any letter case ("FRIEND" removes "Friend").
// Helper's last !safeadd is ignored because Boss removed helper from the access list just before
// it.
TEST_F(ListCommands, AddAndRemoveEditTheListsAndTheirFiles) {
    CheckTrigger(bot.chat, "Helper", "!safeadd j?e*");
    CheckTrigger(bot.chat, "Helper", "!saferemove FRIEND");
    CheckTrigger(bot.chat, "Boss", "!add Newbie");
    CheckTrigger(bot.chat, "Boss", "!rem helper");
    CheckTrigger(bot.chat, "Helper", "!safeadd Jim");  // no longer obeyed
    EXPECT_EQ(bot.settings.accesNames().entries(), (Lines{"Newbie"}));
    EXPECT_EQ(bot.settings.safeNames().entries(), (Lines{"j?e*"}));
    EXPECT_EQ(profile.read("acces.bot"), "Newbie\r\n");
    EXPECT_EQ(profile.read("safelist.bot"), "j?e*\r\n");
    EXPECT_EQ(sent(), (Lines{"/w Helper Bot: j?e* added to safelist.\r\n",
                             "/w Helper Bot: FRIEND removed from safelist.\r\n",
                             "/w Boss Bot: Newbie added to acceslist.\r\n",
                             "/w Boss Bot: helper removed from acceslist.\r\n"}));
}

// An entry already present in another letter case is not added again. Adding the master to the
// safe list also leaves the list and file unchanged.
TEST_F(ListCommands, AnEntryAlreadyThereIsNotAddedTwice) {
    CheckTrigger(bot.chat, "Boss", "!add HELPER");
    CheckTrigger(bot.chat, "Boss", "!safeadd helper");
    CheckTrigger(bot.chat, "Boss", "!safeadd Boss");
    EXPECT_EQ(bot.settings.accesNames().entries(), (Lines{"Helper"}));
    EXPECT_EQ(bot.settings.safeNames().entries(), (Lines{"Friend"}));
    EXPECT_EQ(profile.read("acces.bot"), "Helper\r\n");
    EXPECT_EQ(profile.read("safelist.bot"), "Friend\r\n");
}

// The reply says removed, yet the master stays out of the list file and keeps access.
TEST_F(ListCommands, RemovingTheMasterAnswersRemovedAndChangesNothing) {
    CheckTrigger(bot.chat, "Boss", "!remove BOSS");
    EXPECT_EQ(sent(), (Lines{"/w Boss Bot: BOSS removed from acceslist.\r\n"}));
    EXPECT_EQ(bot.settings.accesNames().entries(), (Lines{"Helper"}));
    EXPECT_EQ(profile.read("acces.bot"), "Helper\r\n");
    EXPECT_TRUE(IsAcces(bot.settings, "Boss"));
}

// Joe is safe only through the "j*" pattern and Helper only through access. Both get a "removed"
// reply while the list, the file and Joe's safety stay as they were.
TEST_F(ListCommands, SafeRemovalOfANameSafeOnlyThroughAPatternOrAccessChangesNothing) {
    Preset(bot.settings.safeNames(), {"j*", "Friend"});
    profile.write("safelist.bot", "j*\r\nFriend\r\n");
    CheckTrigger(bot.chat, "Helper", "!saferem Joe");
    CheckTrigger(bot.chat, "Helper", "!saferem Helper");
    EXPECT_EQ(sent(), (Lines{"/w Helper Bot: Joe removed from safelist.\r\n",
                             "/w Helper Bot: Helper removed from safelist.\r\n"}));
    EXPECT_EQ(bot.settings.safeNames().entries(), (Lines{"j*", "Friend"}));
    EXPECT_EQ(profile.read("safelist.bot"), "j*\r\nFriend\r\n");
    EXPECT_TRUE(IsSafe(bot.settings, "Joe"));
}

// A pattern entry is removed by its own text in any letter case, and the file is then written
// empty.
TEST_F(ListCommands, APatternEntryIsRemovedByItsOwnText) {
    Preset(bot.settings.safeNames(), {"J*"});
    CheckTrigger(bot.chat, "Helper", "!saferem j*");
    EXPECT_TRUE(bot.settings.safeNames().entries().empty());
    EXPECT_EQ(profile.read("safelist.bot"), "");
}

}  // namespace
}  // namespace morva
