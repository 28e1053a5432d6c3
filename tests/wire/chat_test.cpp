/*
 * Wire tests that run the real bot against a test server. A parameterized fixture starts the bot
 * in binary or text protocol and waits until it is alone in "Mod Test". A scripted text user then
 * drives talk, emotes, whispers, designation and leaving, and the test checks the bot's panes and
 * member list. A separate test uses a bare local listener to split one event line across two
 * writes.
 */
#include <gtest/gtest.h>

#include <QTcpServer>

#include "bot/startup.h"
#include "chat/input_line.h"
#include "wire_fixture.h"

namespace morva::testing {
namespace {

// Our bot and a scripted user in one channel of the test server, in either protocol.
class ChatWire : public ::testing::TestWithParam<bool> {
protected:
    // The waits for the join and a member count of one make every test start with the bot as the
    // only row of the list.
    void SetUp() override {
        profile.write("config.bot", WireConfig(server.port(), GetParam()));
        StartBot(*bot);
        ASSERT_TRUE(bot.waitForChat("Joined channel: Mod Test")) << bot.chat.text();
        ASSERT_TRUE(RunUntil([&] { return bot.members.count() == 1; }));
    }
    // Sends the line through the chat input path, as if the operator had typed it.
    void type(const std::string& line) { SendUserLine(bot->chat, requests::Raw{line}); }

    TempProfile profile;
    TestServerProcess server;
    WireBot bot{profile};
};

TEST_P(ChatWire, ConversationReachesPanesAndMemberList) {
    TextPeer alice(server.port(), "alice", "Mod Test");
    ASSERT_TRUE(bot.waitForChat("alice joined channel using [CHAT].")) << bot.chat.text();
    ASSERT_TRUE(RunUntil([&] { return bot.members.count() == 2; }));
    EXPECT_EQ(bot.members.row(2).name, "alice");
    EXPECT_EQ(bot.members.row(2).icon, 2);

    alice.say("hello bot");
    EXPECT_TRUE(bot.waitForChat("alice: hello bot")) << bot.chat.text();
    alice.say("/emote waves");
    EXPECT_TRUE(bot.waitForChat("*alice waves")) << bot.chat.text();

    alice.say("/w bot1 psst");
    ASSERT_TRUE(RunUntil([&] { return !bot.whisperLines().empty(); })) << bot.chat.text();
    EXPECT_EQ(bot.whisperLines().back(), "Whisper from: alice: psst");
    type("/w alice hi there");
    EXPECT_TRUE(alice.waitFor("1004 WHISPER bot1 0012 \"hi there\""));
    ASSERT_TRUE(RunUntil([&] { return bot.whisperLines().size() == 2; }));
    EXPECT_EQ(bot.whisperLines().back(), "Whisper to: alice: hi there");

    type("good to see you");
    EXPECT_TRUE(alice.waitFor("1005 TALK bot1 0012 \"good to see you\""));
    EXPECT_TRUE(bot.chatHas("bot1: good to see you"));

    type("/designate alice");
    type("/resign");
    // Designating alice and then resigning hands over the flag; the wait ends once alice's row
    // shows icon 1.
    ASSERT_TRUE(RunUntil([&] { return bot.members.row(2).icon == 1; })) << bot.chat.text();
    EXPECT_EQ(bot.members.row(1).name, "bot1") << "flag changes keep the order";
    EXPECT_NE(bot.members.row(1).icon, 1);

    alice.say("/join Elsewhere");
    EXPECT_TRUE(bot.waitForChat("alice left channel."));
    EXPECT_TRUE(RunUntil([&] { return bot.members.count() == 1; }));
}

// The boolean goes to WireConfig's second argument and names the instance: true is Binary, false
// is Text.
INSTANTIATE_TEST_SUITE_P(BothProtocols, ChatWire, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Binary" : "Text"; });

// A server that writes one event line in two TCP writes.
TEST(TextChunks, ALineCutInTwoWritesArrivesWhole) {
    EnsureQtApp();
    QTcpServer listener;
    int port = 0;
    // The first port tried depends on the process id, so parallel runs tend to differ; for
    // example, pid 12345 starts at 24345. The loop stops at the first port that listens.
    for (int candidate = 21000 + ::getpid() % 9000; !listener.isListening(); ++candidate) {
        if (listener.listen(QHostAddress::LocalHost, static_cast<quint16>(candidate))) port = candidate;
    }
    TempProfile profile;
    profile.write("config.bot", WireConfig(port, false));
    WireBot bot(profile);
    StartBot(*bot);
    ASSERT_TRUE(RunUntil([&] { return listener.hasPendingConnections(); }));
    QTcpSocket* peer = listener.nextPendingConnection();
    // This write stops inside the quoted text, so the bot has to keep the partial line until the
    // rest arrives.
    peer->write("2010 NAME bot1\r\n1007 CHANNEL \"Mod Test\"\r\n1005 TALK carol 0010 \"hel");
    peer->flush();
    ASSERT_TRUE(bot.waitForChat("Joined channel: Mod Test"));
    // The pause keeps the two halves in separate reads.
    RunFor(200);
    peer->write("lo world\"\r\n");
    peer->flush();
    EXPECT_TRUE(bot.waitForChat("carol: hello world")) << bot.chat.text();
}

}  // namespace
}  // namespace morva::testing
