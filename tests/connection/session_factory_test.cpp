#include "connection/session_factory.h"

#include <gtest/gtest.h>

#include <ostream>

#include "settings/bot_config.h"

namespace morva {

// A failure shows every field but the key, which only its length stands for.
static void PrintTo(const ConnectionParameters& p, std::ostream* os) {
    *os << "{protocol " << static_cast<int>(p.protocol) << ", " << p.Server << ":" << p.Port << ", "
        << p.Username << "/" << p.Password.size() << " bytes of password, " << p.Channel << ", "
        << p.BinaryClient << ", key of " << p.ApiKey.size() << " bytes, " << p.Url << ", " << p.CaFile << "}";
}

namespace {

// A profile that names both a chat server and the bot API.
BotConfig BothFilledIn() {
    BotConfig c;
    c.Server = "chat.test";
    c.Port = 6112;
    c.Username = "bot1";
    c.Password = "Secret";
    c.Channel = "Home";
    c.BinaryClient = "W3XP";
    c.ApiKey = "S3CR3T-K3Y";
    c.ApiUrl = "wss://chat.test/v1/rpc/chat";
    c.CaFile = "/profile/ca.pem";
    return c;
}

TEST(ParametersOf, TheBotApiTakesItsOwnKeysAndTheChatProtocolsTheirs) {
    const ConnectionParameters server{Protocol::Binary, "chat.test", 6112, "bot1", "Secret", "Home", "W3XP"};
    ConnectionParameters text = server;
    text.protocol = Protocol::Text;
    ConnectionParameters api;
    api.protocol = Protocol::ChatApi;
    api.ApiKey = "S3CR3T-K3Y";
    api.Url = "wss://chat.test/v1/rpc/chat";
    api.CaFile = "/profile/ca.pem";
    const struct {
        bool chatApi, binary;
        ConnectionParameters expected;
    } cases[] = {{false, true, server}, {false, false, text}, {true, true, api}, {true, false, api}};
    for (const auto& c : cases) {
        BotConfig config = BothFilledIn();
        config.ChatApiEnabled = c.chatApi;
        config.Binary = c.binary;
        EXPECT_EQ(ParametersOf(config), c.expected)
            << "ChatApiEnabled " << c.chatApi << ", Binary " << c.binary;
    }
}

// A reload that changes only the chat server's keys leaves a connection to the bot API as it is.
TEST(ParametersOf, TheChatServersKeysAreNoneOfTheBotApisConcern) {
    BotConfig config = BothFilledIn();
    config.ChatApiEnabled = true;
    const ConnectionParameters before = ParametersOf(config);
    config.Server = "elsewhere.test";
    config.Password = "Other";
    config.Binary = !config.Binary;
    EXPECT_EQ(ParametersOf(config), before);
    config.CaFile = "/profile/other.pem";
    EXPECT_NE(ParametersOf(config), before);
}

}  // namespace
}  // namespace morva
