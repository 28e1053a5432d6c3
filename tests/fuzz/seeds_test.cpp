// The seeds of the targets that run the whole bot reach operator status, so that protection, kick and
// ban are fuzzed from the first run rather than found by chance; the bot API's seeds are what their
// names say, so that a misspelt seed does not pass for a good one.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "chat_api_drive.h"
#include "fuzz_bot.h"

namespace morva::testing {
namespace {

struct Seed {
    const char* file;
    bool binary;
    // A line the bot sends only as an operator: the protection ban of the seed's joiner.
    const char* operatorLine;
};

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// What the bot sent, as text: a binary chat command's text, or a text-protocol line.
bool Sent(const FuzzBot& fuzz, const std::string& line) {
    const auto& sent = fuzz.sockets.made[0]->sent;
    return std::ranges::any_of(
        sent, [&](const std::string& bytes) { return bytes.find(line) != std::string::npos; });
}

TEST(FuzzSeeds, WholeBotSeedsMakeTheBotAnOperator) {
    const Seed seeds[] = {
        {"packets/channel", true, "/ban Jill "},
        {"packets/operator_flags_0a", true, "/ban J* "},
        {"event_lines/crlf", false, "/ban Jim \r\n"},
        {"event_lines/operator_flags_hex", false, "/ban J* \r\n"},
    };
    for (const Seed& seed : seeds) {
        SCOPED_TRACE(seed.file);
        FuzzBot fuzz(seed.binary);
        const std::string bytes = Read(std::filesystem::path(MORVA_FUZZ_CORPUS) / seed.file);
        ASSERT_FALSE(bytes.empty());
        fuzz.sockets.made[0]->receive(bytes);
        fuzz.clock.advance(20000);
        EXPECT_TRUE(Sent(fuzz, seed.operatorLine));
    }
}

// logon_*: messages of the logon, all of them usable; chat_*: messages in the channel, all usable;
// bad_*: messages that cannot be used, each told as one.
TEST(FuzzSeeds, TheBotApiSeedsAreWhatTheirNamesSay) {
    std::size_t seeds = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(MORVA_FUZZ_CORPUS) / "chat_api")) {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        const std::string bytes = Read(entry.path());
        const bool bad = name.starts_with("bad_");
        const ApiOutcome outcome = RunApiMessages(bytes, name.starts_with("chat_") || bad);
        if (bad) {
            EXPECT_EQ(outcome.badMessages, static_cast<std::size_t>(std::ranges::count(bytes, '\n')) +
                                               (bytes.ends_with('\n') ? 0 : 1));
        } else {
            EXPECT_TRUE(name.starts_with("logon_") || name.starts_with("chat_"));
            EXPECT_EQ(outcome.badMessages, 0u);
        }
        ++seeds;
    }
    EXPECT_GE(seeds, 30u);
}

}  // namespace
}  // namespace morva::testing
