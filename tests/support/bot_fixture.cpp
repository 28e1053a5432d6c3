/*
 * Builds each test's own profile folder and a bot on the test doubles, and brings a fixture's bot
 * to a logged-on state. TempProfile makes a unique folder under the system temporary directory and
 * deletes it, with everything in it, when destroyed. The fixture constructs the bot over the
 * doubles and gives it a server address. connect then dials, accepts socket 0, feeds it the logon
 * reply and clears the bytes and lines this produced, so a test's checks see only what the test
 * itself causes.
 */
#include "support/bot_fixture.h"

#include "support/packets.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace morva::testing {

TempProfile::TempProfile() {
    std::string pattern = (std::filesystem::temp_directory_path() / "morva-test-XXXXXX").string();
    // mkdtemp rewrites the trailing XXXXXX in place, which is why the pattern is a mutable string
    // handed over through data().
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    dir_ = pattern;
}

TempProfile::~TempProfile() {
    std::error_code ignored;
    // The error_code form of remove_all puts a failure to remove into ignored instead of throwing
    // it out of the destructor.
    std::filesystem::remove_all(dir_, ignored);
}

void TempProfile::write(const std::string& fileName, const std::string& bytes) const {
    std::ofstream(dir_ / fileName, std::ios::binary) << bytes;
}

std::string TempProfile::read(const std::string& fileName) const {
    std::ifstream in(dir_ / fileName, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

BotFixture::BotFixture()
    : botPtr(
          std::make_unique<Bot>(Ports{clock, sockets, sockets, clock, chat, whispers, members, shell}, profile.dir())),
      bot(*botPtr),
      config(bot.settings.editConfig()) {
    // An address to dial, as every usable config.bot has.
    config.Server = "chat.test";
    config.Port = 6112;
}

void BotFixture::connect(bool binary) {
    config.Binary = binary;
    // Zero turns off the logon time-out, so a test that advances the virtual clock does not end
    // the session by it.
    config.LoginTimeout = 0;
    // The logon keeps the name the test gave the bot: a binary logon is the account's.
    const std::string name = bot.chat.CurrentName();
    if (binary && !name.empty()) config.Username = name;
    bot.connection.Bot_Connect();
    sockets.made[0]->acceptConnect();
    receive(LoggedOnReply(binary, name));
    sockets.made[0]->sent.clear();
    chat.clear();
}

std::vector<std::string> BotFixture::chatLines() const {
    std::vector<std::string> lines;
    for (const auto& line : chat.lines()) lines.push_back(WithoutStamp(line));
    return lines;
}

std::string BotFixture::lastChatLine() const {
    const auto lines = chatLines();
    return lines.empty() ? std::string() : lines.back();
}

std::string WithoutStamp(const std::string& line) {
    // The length is taken from a sample stamp, 14 characters; any line that long or longer and
    // starting with '[' loses them, so "[14:03:27.45] hi" gives "hi".
    const std::size_t stampLength = std::string("[14:03:27.45] ").size();
    return line.size() >= stampLength && line[0] == '[' ? line.substr(stampLength) : line;
}

}  // namespace morva::testing
