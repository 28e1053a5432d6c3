// What a hostile channel member chooses (a name, a protection message, a line for the bot to say) never
// steers the bot past the rights of its speaker; and operator status is the flags' operator bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "chat/chat.h"
#include "chat/event_processor.h"
#include "moderation/commands.h"
#include "moderation/member_actions.h"
#include "sessions/chat_event.h"
#include "support/moderation_fixture.h"
#include "support/packets.h"

namespace morva {
namespace {

using Lines = std::vector<std::string>;

const char* const Refused = "/w Helper Only the master can make the bot send a command.\r\n";

class HostileChannel : public testing::ModerationFixture {
protected:
    HostileChannel() {
        fillChannel(true);
        bot.chat.channel().AddUser("Xbob", UserFlags{}, ProductCode("STAR"));
    }

    void join(const std::string& name) {
        ChatEvent event;
        event.id = EventId::Join;
        event.name = name;
        event.flags = UserFlags{};
        event.product = ProductCode("STAR");
        ProcessEventLine(bot.chat, event);
    }

    bool toldNothingSent(const std::string& name) const {
        const std::string line =
            "error|Bot: Nothing sent: the name \"" + name + "\" holds a blank or a control character.";
        const auto lines = coloredLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

struct ProtectionCase {
    const char* joiner;
    const char* message;
    Lines sent;  // nothing sent means the name could not stand alone in a command, which is told
};

// The ban of a joiner is of exactly that name with exactly the message: never a list, never a
// pattern over the members (the channel holds Joe, Jim, Xbob, and the bot itself).
TEST_F(HostileChannel, ProtectionBansExactlyTheJoinerWithExactlyTheMessage) {
    const ProtectionCase cases[] = {
        {"J*", "Go away", {"/ban J* Go away\r\n"}},
        {"*", "Go away", {"/ban * Go away\r\n"}},
        {"?oe", "Go away", {"/ban ?oe Go away\r\n"}},
        {"J?m", "Go away", {"/ban J?m Go away\r\n"}},
        {"A,Joe", "Go away", {"/ban A,Joe Go away\r\n"}},
        {"Stranger", "Private, *bob", {"/ban Stranger Private, *bob\r\n"}},
        {"Stranger", "*", {"/ban Stranger *\r\n"}},
        {"Stranger", "go, Joe, Jim", {"/ban Stranger go, Joe, Jim\r\n"}},
        {"A, Joe", "Go away", {}},
        {"Evil Joe", "Go away", {}},
        {"Joe ", "Go away", {}},
        {"Joe\x1b[2J", "Go away", {}},
    };
    config.ChannelProtect = true;
    for (const ProtectionCase& c : cases) {
        SCOPED_TRACE(std::string(c.joiner) + " / " + c.message);
        config.ProtectMessage = c.message;
        sockets.made[0]->sent.clear();
        chat.clear();
        join(c.joiner);
        EXPECT_EQ(sent(), c.sent);
        EXPECT_EQ(toldNothingSent(c.joiner), c.sent.empty());
    }
}

TEST_F(HostileChannel, ProtectionStillSparesTheSafeList) {
    config.ChannelProtect = true;
    bot.settings.safeNames().append("J*");
    join("J*");
    join("Jack");
    EXPECT_TRUE(sent().empty());
}

// The popup acts on the selected member's exact name too; a name that the server would read as
// another one is not sent.
TEST_F(HostileChannel, ThePopupKicksAndBansExactlyTheSelectedName) {
    bot.chat.channel().AddUser("J*", UserFlags{}, ProductCode("STAR"));
    bot.chat.channel().AddUser("Evil Joe", UserFlags{}, ProductCode("STAR"));
    members.select(7);
    KickSelected(bot.chat);
    BanSelected(bot.chat);
    EXPECT_EQ(sent(), (Lines{"/kick J* - Morva Kick -\r\n", "/ban J* - Morva Ban -\r\n"}));
    sockets.made[0]->sent.clear();
    members.select(8);
    KickSelected(bot.chat);
    DesignateSelected(bot.chat);
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(toldNothingSent("Evil Joe"));
}

// A pattern typed by a user with the right still reaches every member it matches, but a member whose
// name holds a blank is not sent as another name.
TEST_F(HostileChannel, APatternSkipsMembersWhoseNameCannotStandAlone) {
    bot.chat.channel().AddUser("Joe Friend", UserFlags{}, ProductCode("STAR"));
    CheckTrigger(bot.chat, "Helper", "!kick Jo* bye");
    EXPECT_EQ(sent(), (Lines{"/kick Joe bye\r\n"}));
    EXPECT_TRUE(toldNothingSent("Joe Friend"));
}

struct SayCase {
    const char* speaker;
    const char* message;
    Lines sent;
};

// Only the master may have the bot send a server command; the access list may have it say anything
// else, and a safe-listed user without access nothing at all.
TEST_F(HostileChannel, OnlyTheMasterMakesTheBotSayACommand) {
    const SayCase cases[] = {
        {"Boss", "!say /kick Friend", {"/kick Friend\r\n"}},
        {"bOSS", "!say /designate Joe", {"/designate Joe\r\n"}},
        {"Helper", "!say /kick Friend", {Refused}},
        {"Helper", "!say /designate Helper", {Refused}},
        {"Helper", "!say   /designate Helper", {Refused}},
        {"Helper", "!say \t/ban Friend", {Refused}},
        {"Helper", "!say hello /kick Friend", {"hello /kick Friend\r\n"}},
        {"Helper", "!say hi\n/designate Helper", {"hi\r\n"}},
        {"Helper", "!say hi\r/designate Helper", {"hi\r\n"}},
        {"Boss", "!say hi\r\n/ban Joe", {"hi\r\n"}},
        {"Helper", "!unban Joe\n/designate Helper", {"/unban Joe\r\n"}},
        {"Helper", "!kick Friend", {}},
        {"Friend", "!say /kick Joe", {}},
        {"Friend", "!say hello", {}},
        {"Joe", "!say /kick Friend", {}},
    };
    for (const SayCase& c : cases) {
        SCOPED_TRACE(std::string(c.speaker) + ": " + c.message);
        sockets.made[0]->sent.clear();
        CheckTrigger(bot.chat, c.speaker, c.message);
        EXPECT_EQ(sent(), c.sent);
    }
}

// A line split to fit MaxLine may put a "/" at the start of a piece: such a piece would be a command
// no rule of the bot allowed, so nothing of the line is sent and the refusal is told.
TEST_F(HostileChannel, NoPieceOfALongLineToSayBecomesACommand) {
    std::vector<CoreEvent> refusals;
    bot.events.observe([&refusals](const CoreEvent& event) {
        if (std::holds_alternative<events::RequestRefused>(event)) refusals.push_back(event);
    });
    config.MaxLine = 20;
    const SayCase cases[] = {
        {"Helper", "!say hello there all /designate Helper", {}},
        {"Boss", "!say hello there all /designate Joe", {}},
        {"Helper", "!say hello there all    /resign", {}},
        {"Helper", "!say hello there all and more", {"hello there all and\r\n", "more\r\n"}},
    };
    for (const SayCase& c : cases) {
        SCOPED_TRACE(std::string(c.speaker) + ": " + c.message);
        sockets.made[0]->sent.clear();
        chat.clear();
        CheckTrigger(bot.chat, c.speaker, c.message);
        EXPECT_EQ(sent(), c.sent);
        const Lines told{
            "Bot: A line to say that starts with \"/\" would be a server command; it was not sent."};
        EXPECT_EQ(chatLines() == told, c.sent.empty());
    }
    const CoreEvent first = events::RequestRefused{requests::Say{"/designate Helper"}, Refusal::SaidCommand};
    ASSERT_EQ(refusals.size(), 3u);
    EXPECT_EQ(refusals.front(), first);
}

// Operator status is the operator bit of the bot's own flags, whatever the other bits, in both
// protocols: protection, kick and ban work exactly when it is set, and the member list shows it.
class OperatorFlags : public testing::BotFixture {
protected:
    OperatorFlags() {
        config.Master = "Boss";
        config.Trigger = "!";
        config.ChannelProtect = true;
        config.ProtectMessage = "Go away";
        bot.chat.loggedOnAs("MorvaBot");
    }

    void enterAs(bool binary, std::uint32_t flags) {
        if (binary) {
            receive(testing::ChatEventPacket(0x07, 0, 0, "", "Home") +
                    testing::ChatEventPacket(0x01, flags, 0, "morvabot", "TAHC") +
                    testing::ChatEventPacket(0x01, 0, 0, "Joe", "RATS") +
                    testing::ChatEventPacket(0x02, 0, 0, "Intruder", "RATS") +
                    testing::ChatEventPacket(0x05, 0, 0, "Boss", "!kick Joe"));
            return;
        }
        char text[16];
        std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(flags));
        receive("1007 CHANNEL \"Home\"\r\n1001 USER morvabot " + std::string(text) +
                " [CHAT]\r\n1001 USER Joe 0000 [STAR]\r\n1002 JOIN Intruder 0000 [STAR]\r\n"
                "1005 TALK Boss 0000 \"!kick Joe\"\r\n");
    }

    void check(bool binary) {
        const struct {
            std::uint32_t flags;
            bool op;
        } cases[] = {{0x02, true},  {0x06, true},  {0x0A, true},  {0x12, true},  {0x22, true},
                     {0x00, false}, {0x01, false}, {0x10, false}, {0x20, false}, {0x30, false}};
        connect(binary);
        const std::string ban = "/ban Intruder Go away", kick = "/kick Joe  - Morva Kick -";
        const Lines expected =
            binary ? Lines{testing::Packet('\x0E', ban + '\0'), testing::Packet('\x0E', kick + '\0')}
                   : Lines{ban + "\r\n", kick + "\r\n"};
        for (const auto& c : cases) {
            SCOPED_TRACE("flags " + std::to_string(c.flags));
            sockets.made[0]->sent.clear();
            enterAs(binary, c.flags);
            EXPECT_EQ(bot.chat.IsBotOp(), c.op);
            EXPECT_EQ(members.row(1).icon == 1, c.op);
            EXPECT_EQ(sent(), c.op ? expected : Lines{});
        }
    }
};

TEST_F(OperatorFlags, AreTheOperatorBitInTheBinaryProtocol) {
    check(true);
}

TEST_F(OperatorFlags, AreTheOperatorBitInTheTextProtocol) {
    check(false);
}

}  // namespace
}  // namespace morva
