// The man page and docs/commands.md against the command registry they describe.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bot/operator_actions.h"
#include "moderation/command_registry.h"
#include "support/bot_fixture.h"

namespace morva::testing {
namespace {

// Reads a file of the source tree whole and as bytes; a file that does not open marks the test
// failed, naming the path.
std::string ReadSourceFile(const std::string& path) {
    std::ifstream in(std::string(MORVA_SOURCE_DIR) + "/" + path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The arguments of a roff request line: blank-separated, or in double quotes.
std::vector<std::string> RoffArguments(const std::string& line) {
    std::vector<std::string> arguments;
    // Scanning starts at the first blank, which skips the request name; for .BR foo "a b" x this
    // gives foo, then a b, then x, and a line with no blank gives nothing.
    std::size_t at = line.find(' ');
    while ((at = line.find_first_not_of(' ', at)) != std::string::npos) {
        const bool quoted = line[at] == '"';
        const std::size_t end = line.find(quoted ? '"' : ' ', at + 1);
        // Adding quoted skips the opening quote; an unclosed quote or the last word runs to the
        // end of the line.
        arguments.push_back(line.substr(at + quoted, end == std::string::npos ? end : end - at - quoted));
        at = end == std::string::npos ? end : end + 1;
    }
    return arguments;
}

// The bold words of the tags (the line after each .TP) in one section of the man page: every argument
// of .B, every other one of .BR and .BI, starting with the first.
std::set<std::string> TaggedWords(const std::string& manPage, const std::string& section) {
    std::istringstream lines(manPage);
    std::set<std::string> words;
    bool inSection = false, tag = false;
    for (std::string line; std::getline(lines, line);) {
        // Each .SH line decides, by an exact match on the section name, whether the lines up to
        // the next .SH count.
        if (line.starts_with(".SH ")) inSection = line == ".SH " + section;
        if (inSection && tag && line.starts_with(".B")) {
            const std::vector<std::string> arguments = RoffArguments(line);
            // .B makes all its arguments bold, while .BR and .BI alternate bold with roman or
            // italic, so only arguments 0, 2, 4 and so on are bold.
            const std::size_t step = line.starts_with(".B ") ? 1 : 2;
            for (std::size_t i = 0; i < arguments.size(); i += step) words.insert(arguments[i]);
        }
        // Set after the check, so only the line right after a .TP is read as a tag.
        tag = line == ".TP";
    }
    return words;
}

// Every word of every entry of the given source, each with the prefix in front; as a set, order
// and repeats play no part in the comparison.
std::set<std::string> RegistryWords(const CommandRegistry& registry, Source source,
                                    const std::string& prefix) {
    std::set<std::string> words;
    for (const CommandEntry& entry : registry.entries())
        if (entry.source == source)
            for (const std::string_view word : entry.words) words.insert(prefix + std::string(word));
    return words;
}

class CommandDocs : public BotFixture {};

TEST_F(CommandDocs, TheManPageNamesEveryTriggerWordAndTerminalActionAndNoOther) {
    // The sets must be equal, so a registry word missing from the man page fails the test, and so
    // does a tagged word that no command has.
    const CommandRegistry registry = OperatorCommands(bot);
    const std::string manPage = ReadSourceFile("tools/desktop/morvachat.1");
    EXPECT_EQ(TaggedWords(manPage, "TRIGGER COMMANDS"), RegistryWords(registry, Source::Channel, ""));
    EXPECT_EQ(TaggedWords(manPage, "TERMINAL ACTIONS"), RegistryWords(registry, Source::Action, "//"));
}

TEST_F(CommandDocs, CommandsMdIsWhatTheRegistryWrites) {
    // Compared whole, byte for byte; on a mismatch the message prints the text the file should
    // hold, so it can be copied in.
    const std::string written = CommandTable(OperatorCommands(bot));
    EXPECT_TRUE(ReadSourceFile("docs/commands.md") == written)
        << "docs/commands.md is out of date; its new text:\n"
        << written << "(end of docs/commands.md)";
}

TEST_F(CommandDocs, NoWordNamesTwoCommandsOfOneSource) {
    const CommandRegistry registry = OperatorCommands(bot);
    for (const CommandEntry& entry : registry.entries())
        for (const std::string_view word : entry.words)
            EXPECT_EQ(registry.find(entry.source, word), &entry) << word;
}

}  // namespace
}  // namespace morva::testing
