#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QTcpSocket>
#include <algorithm>

#include "bot/startup.h"
#include "fault_server.h"
#include "settings/ini_text.h"
#include "wire_fixture.h"

namespace morva::testing {
namespace {

// What a new user does after the first start: fills in the five marked keys of the starter config.bot
// with a text editor.
void FillInStarterConfig(const TempProfile& profile, int port) {
    std::string config = profile.read("config.bot");
    ASSERT_NE(config.find("Delay=500"), std::string::npos) << "the starter file";
    const std::pair<const char*, std::string> keys[] = {{"Server", "127.0.0.1"},
                                                        {"Port", std::to_string(port)},
                                                        {"Username", "bot1"},
                                                        {"Password", "Secret"},
                                                        {"Channel", "Mod Test"}};
    for (const auto& [key, value] : keys) config = IniWrite(config, "Profile", key, value);
    profile.write("config.bot", config);
}

// A new profile, config.bot filled in on disk while the program runs, then Reconnect: logged on
// with what was filled in, not with what was read at the start.
TEST(FirstStartWire, FillInConfigThenReconnectLogsOn) {
    TestServerProcess server{{"--account", "bot1:Secret"}};
    TempProfile profile;
    WireBot bot(profile);
    StartBot(*bot);
    ASSERT_TRUE(
        bot.chatHas("Bot: Welcome to MorvaChat. A new profile was made in " + profile.dir().string() + "."));
    Reconnect(*bot);
    EXPECT_EQ(
        bot.chatLines().back(),
        "Bot: Not connecting, no server: set Server= in section [Profile] of config.bot, then Reconnect.");
    FillInStarterConfig(profile, server.port());
    Reconnect(*bot);
    ASSERT_TRUE(bot.waitForChat("Joined channel: Mod Test", 10000)) << bot.chat.text();
    EXPECT_TRUE(bot.chatHas("Bot: Logged on."));
    EXPECT_EQ(bot->chat.CurrentName(), "bot1");
    EXPECT_EQ(std::ranges::count_if(
                  bot.chatLines(),
                  [](const std::string& line) { return line.starts_with("Config.bot reloaded."); }),
              1)
        << "read again once, for the Reconnect that followed the change";
}

// A loopback listener whose accept queue is full: the kernel drops the SYN of a further dial, which
// then waits for its retransmission, until the queue is emptied.
class FullListener {
public:
    FullListener() {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(listener_, 0) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("no loopback listener");
        port_ = ntohs(address.sin_port);
        // A backlog of 0 holds one connection: this one fills it.
        filler_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (::connect(filler_, reinterpret_cast<sockaddr*>(&address), length) != 0)
            throw std::runtime_error("the queue could not be filled");
    }
    ~FullListener() {
        for (const int fd : {listener_, filler_})
            if (fd >= 0) ::close(fd);
    }
    int port() const { return port_; }

    // Takes the filler out of the queue, so that the next dial that gets through is queued.
    void empty() {
        const int queued = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (queued >= 0) ::close(queued);
        ::close(filler_);
        filler_ = -1;
    }
    // A connection that has come through, or -1.
    int takeConnection() { return ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC); }

private:
    int listener_ = -1;
    int filler_ = -1;
    int port_ = 0;
};

// The starter file dials after Delay=500 ms; the dial's handshake then takes seconds. It is not cut
// short and not dialed again: it logs on when the server takes it.
TEST(FirstStartWire, ADialPendingForSecondsIsNotCutShortAndLogsOn) {
    FullListener server;
    TempProfile profile;
    WireBot bot(profile);
    StartBot(*bot);
    FillInStarterConfig(profile, server.port());
    Reconnect(*bot);
    RunFor(2500);
    EXPECT_EQ(bot->connection.state(), Connection::State::Racing) << "the dial is pending after 2 s";
    server.empty();
    int accepted = -1;
    ASSERT_TRUE(RunUntil([&] { return (accepted = server.takeConnection()) >= 0; }, 8000)) << bot.chat.text();
    QTcpSocket peer;
    ASSERT_TRUE(peer.setSocketDescriptor(accepted));
    const std::string answer = LogonAnswer();
    peer.write(answer.data(), static_cast<qint64>(answer.size()));
    ASSERT_TRUE(bot.waitForChat("Bot: Logged on.")) << bot.chat.text();
    const auto lines = bot.chatLines();
    const auto from =
        std::ranges::find(lines, "Bot: Connecting to: 127.0.0.1:" + std::to_string(server.port()) + ".");
    const auto to = std::ranges::find(lines, "Bot: (0) Connected!");
    ASSERT_NE(from, lines.end());
    ASSERT_NE(to, lines.end());
    EXPECT_EQ(to - from, 1) << "nothing between the start of the race and the connect:\n" << bot.chat.text();
}

}  // namespace
}  // namespace morva::testing
