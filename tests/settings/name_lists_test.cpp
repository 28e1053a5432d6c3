/*
 * Tests the profile's three name-list files, acces.bot, safelist.bot and filter.bot, and the
 * checks built on them. ParseListFile and FormatListFile are tested alone for line-end splitting
 * and CR LF output. The EveryListFile fixture then runs the same load and save rules on each file
 * through a table of member and function pointers, using BotFixture's profile folder and chat log
 * to see file contents and error lines. The remaining tests cover what differs per list: how loads
 * fill it, when edits reach the disk, and how IsAcces, IsSafe and IsFiltered compare names and
 * text.
 */
#include "settings/name_lists.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "output/palette.h"
#include "support/bot_fixture.h"
#include "support/preset_list.h"

namespace morva {
namespace {

using Entries = std::vector<std::string>;
using testing::Preset;

// Raw file bytes and the entries ParseListFile must return for them.
struct ParseCase {
    std::string bytes;
    Entries entries;
};

void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << ::testing::PrintToString(c.bytes);
}

class ParseListFileCases : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseListFileCases, CutsAtCrLfLoneCrAndLoneLf) {
    EXPECT_EQ(ParseListFile(GetParam().bytes), GetParam().entries);
}

// CR LF, a lone CR and a lone LF each end one entry, and a final entry needs no line end. An empty
// file gives no entries, but a lone line end gives one empty entry. 'a\n\rb' gives an empty middle
// entry because LF followed by CR counts as two line ends. Blanks, tabs and NUL bytes inside an
// entry are kept.
INSTANTIATE_TEST_SUITE_P(
    LineEnds, ParseListFileCases,
    ::testing::Values(ParseCase{"", {}}, ParseCase{"Bob\r\nAlice\r\n", {"Bob", "Alice"}},
                      ParseCase{"Bob\r\nAlice", {"Bob", "Alice"}},
                      ParseCase{"Bob\rAlice\r", {"Bob", "Alice"}},
                      ParseCase{"Bob\r\n\r\nAlice\r\n", {"Bob", "", "Alice"}}, ParseCase{"\r\n", {""}},
                      ParseCase{"\r\n\r\n", {"", ""}}, ParseCase{"a\r\r\nb", {"a", "", "b"}},
                      ParseCase{"Bob\nAlice\n", {"Bob", "Alice"}}, ParseCase{"Bob\nAlice", {"Bob", "Alice"}},
                      ParseCase{"a\n\rb", {"a", "", "b"}}, ParseCase{"a\n\nb\r\nc", {"a", "", "b", "c"}},
                      ParseCase{" spaced \t\r\n", {" spaced \t"}},
                      ParseCase{std::string("a\0b\r\n", 5), {std::string("a\0b", 3)}}));

// Every entry, the last included, is followed by CR LF. An LF inside an entry is written unchanged
// rather than turned into CR LF.
TEST(FormatListFile, EndsEveryEntryWithCrLf) {
    EXPECT_EQ(FormatListFile({}), "");
    EXPECT_EQ(FormatListFile({""}), "\r\n");
    EXPECT_EQ(FormatListFile({"Bob", "", "a\nb"}), "Bob\r\n\r\na\nb\r\n");
}

// Trailing and repeated empty entries survive the round trip, because each one writes its own CR
// LF and parsing turns each line end back into one entry.
TEST(FormatListFile, ReadsBackAsTheSameEntries) {
    for (const Entries& entries : {Entries{}, Entries{""}, Entries{"", ""}, Entries{"Bob", "", "Alice", ""},
                                   Entries{"x y", "", "*hello*"}}) {
        EXPECT_EQ(ParseListFile(FormatListFile(entries)), entries);
    }
}

// One list file described so that the same tests run on all three. list points to the Settings
// member that returns the list, load and write are the file's free functions, and loadError and
// saveError are the prefixes the chat error lines must start with.
struct ListFile {
    const char* fileName;
    NameList& (Settings::*list)();
    void (*load)(Settings&);
    bool (*write)(Settings&);
    const char* loadError;
    const char* saveError;
};

void PrintTo(const ListFile& f, std::ostream* os) {
    *os << f.fileName;
}

const ListFile Acces{"acces.bot",    &Settings::accesNames,       Acceslist,
                     WriteAccesList, "Bot: Error in Acceslist()", "Bot: Error in WriteAccesList()"};
const ListFile Safe{"safelist.bot", &Settings::safeNames,       Safelist,
                    WriteSafelist,  "Bot: Error in Safelist()", "Bot: Error in WriteSafelist()"};
// Load and save errors of the filter file share one prefix, unlike the other two files.
const ListFile Filter{"filter.bot", &Settings::filterPatterns, Shitlist,
                      WriteFilter,  "Error in Shitlist()",     "Error in Shitlist()"};

// Joins BotFixture, which supplies bot, profile, chat and config, with one ListFile row per
// instance.
class EveryListFile : public testing::BotFixture, public ::testing::WithParamInterface<ListFile> {
protected:
    // Calls the row's member-function pointer on the fixture's settings, so list() is the list
    // that this row's file feeds.
    NameList& list() { return (bot.settings.*GetParam().list)(); }
    // The full path of the row's file, which error lines quote after the prefix.
    std::string path() const { return (profile.dir() / GetParam().fileName).string(); }
    // The error must be the only chat line, and the last coloured run must be drawn in the error
    // colour.
    void expectOnlyError(const std::string& line) {
        EXPECT_EQ(chatLines(), Entries{line});
        EXPECT_EQ(chat.runs().back().first, ColorError);
    }
};

// There is no line end after 'bob', the blank line becomes an empty entry, and 'Bob' and 'bob' are
// both kept, so loading drops nothing.
TEST_P(EveryListFile, LoadsTheFileInOrder) {
    profile.write(GetParam().fileName, "Bob\r\n\r\nAlice\r\nbob");
    GetParam().load(bot.settings);
    EXPECT_EQ(list().entries(), (Entries{"Bob", "", "Alice", "bob"}));
    EXPECT_TRUE(chatLines().empty());
}

// Loading splits at LF, but saving always writes CR LF, so the whole file is rewritten in CR LF
// form.
TEST_P(EveryListFile, LoadsAFileWithLfLineEndsEntryByEntryAndSavesItWithCrLf) {
    profile.write(GetParam().fileName, "Bob\nAlice\n");
    GetParam().load(bot.settings);
    EXPECT_EQ(list().entries(), (Entries{"Bob", "Alice"}));
    list().append("Carol");
    EXPECT_TRUE(GetParam().write(bot.settings));
    EXPECT_EQ(profile.read(GetParam().fileName), "Bob\r\nAlice\r\nCarol\r\n");
}

// A missing file is not an error: the list stays empty, nothing is printed and no file is created.
// Writing afterwards is allowed.
TEST_P(EveryListFile, MissingFileIsAnEmptyListWithoutAWordNotCreatedAndMayBeWritten) {
    GetParam().load(bot.settings);
    EXPECT_TRUE(list().entries().empty());
    EXPECT_TRUE(chatLines().empty());
    EXPECT_FALSE(profile.exists(GetParam().fileName));
    Preset(list(), {"Bob"});
    EXPECT_TRUE(GetParam().write(bot.settings)) << "an empty list loses nothing by being written";
    EXPECT_EQ(profile.read(GetParam().fileName), "Bob\r\n");
}

// A directory in the file's place makes the read fail with the system's reason in the message.
TEST_P(EveryListFile, AFileThatCouldNotBeReadIsNotWrittenOverUntilItLoads) {
    std::filesystem::create_directory(profile.dir() / GetParam().fileName);
    GetParam().load(bot.settings);
    EXPECT_TRUE(list().entries().empty());
    expectOnlyError(std::string(GetParam().loadError) + ": " + path() + ": Is a directory.");

    // Whatever made it unreadable is gone, but the list in memory is still not the file's.
    std::filesystem::remove(profile.dir() / GetParam().fileName);
    profile.write(GetParam().fileName, "Bob\r\nAlice\r\n");
    chat.clear();
    Preset(list(), {"Carol"});
    EXPECT_FALSE(GetParam().write(bot.settings));
    expectOnlyError(std::string(GetParam().saveError) + ": " + path() +
                    " could not be read, so it is not written over.");
    EXPECT_EQ(profile.read(GetParam().fileName), "Bob\r\nAlice\r\n");

    // Cleared first because the filter load appends rather than replaces. For all three files the
    // list then equals the file's two lines plus Carol, so nothing on disk was lost.
    list().clear();
    GetParam().load(bot.settings);
    list().append("Carol");
    EXPECT_TRUE(GetParam().write(bot.settings));
    EXPECT_EQ(profile.read(GetParam().fileName), "Bob\r\nAlice\r\nCarol\r\n");
}

// Empty entries are written as bare CR LF lines and come back in the same places, with no error
// printed.
TEST_P(EveryListFile, SaveWritesEveryEntryWithCrLfAndReadsBack) {
    Preset(list(), {"Bob", "", "Alice", ""});
    GetParam().write(bot.settings);
    EXPECT_EQ(profile.read(GetParam().fileName), "Bob\r\n\r\nAlice\r\n\r\n");
    list().clear();
    GetParam().load(bot.settings);
    EXPECT_EQ(list().entries(), (Entries{"Bob", "", "Alice", ""}));
    EXPECT_TRUE(chatLines().empty());
}

// An empty list writes an empty file over the old content rather than leaving the file or deleting
// it.
TEST_P(EveryListFile, SavingAnEmptyListEmptiesTheFile) {
    profile.write(GetParam().fileName, "old\r\n");
    GetParam().write(bot.settings);
    EXPECT_TRUE(profile.exists(GetParam().fileName));
    EXPECT_EQ(profile.read(GetParam().fileName), "");
}

// The write fails and returns false, but the list in memory keeps its entry and the directory
// stays in place.
TEST_P(EveryListFile, FailedSaveIsReportedAndKeepsTheList) {
    // A folder in the file's place cannot be replaced by a file.
    std::filesystem::create_directory(profile.dir() / GetParam().fileName);
    Preset(list(), {"Bob"});
    EXPECT_FALSE(GetParam().write(bot.settings));
    EXPECT_EQ(list().entries(), Entries{"Bob"});
    expectOnlyError(std::string(GetParam().saveError) + ": " + path() + ": Is a directory.");
    EXPECT_TRUE(std::filesystem::is_directory(profile.dir() / GetParam().fileName));
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(profile.dir()), {}), 1);
}

// Test names are the file name up to its first dot: acces, safelist and filter.
INSTANTIATE_TEST_SUITE_P(NameLists, EveryListFile, ::testing::Values(Acces, Safe, Filter),
                         [](const auto& info) {
                             const std::string fileName = info.param.fileName;
                             return fileName.substr(0, fileName.find('.'));
                         });

using NameLists = testing::BotFixture;

// With no safelist.bot present, Safelist still empties the old list; acces.bot replaces its old
// list with its own lines.
TEST_F(NameLists, AccesAndSafeLoadsReplaceTheList) {
    Preset(bot.settings.accesNames(), {"old"});
    Preset(bot.settings.safeNames(), {"old"});
    profile.write("acces.bot", "Bob\r\n");
    Acceslist(bot.settings);
    Safelist(bot.settings);
    EXPECT_EQ(bot.settings.accesNames().entries(), Entries{"Bob"});
    EXPECT_TRUE(bot.settings.safeNames().entries().empty());
}

// Loading the same file twice doubles the entries; the reload test below shows that
// ReloadFilterList does not add to the list this way.
TEST_F(NameLists, FilterLoadAppendsToTheList) {
    profile.write("filter.bot", "*spam*\r\n");
    Shitlist(bot.settings);
    Shitlist(bot.settings);
    EXPECT_EQ(bot.settings.filterPatterns().entries(), (Entries{"*spam*", "*spam*"}));
}

// A reload keeps the filter list of the start, but an unreadable filter.bot is told as at the start,
// and one that can be read again is loaded.
TEST_F(NameLists, AReloadTellsOfAnUnreadableFilterFileAndLoadsItOnceItCanBeRead) {
    const std::string error =
        "Error in Shitlist(): " + (profile.dir() / "filter.bot").string() + ": Is a directory.";
    profile.write("filter.bot", "*spam*\r\n");
    Shitlist(bot.settings);
    AddFilter(bot.settings, "*ads*");
    ReloadFilterList(bot.settings);
    EXPECT_EQ(bot.settings.filterPatterns().entries(), (Entries{"*spam*", "*ads*"}))
        << "the start's list stays";
    EXPECT_TRUE(chatLines().empty());

    // An unreadable file on reload gives the same error text as a load at the start and blocks
    // WriteFilter.
    std::filesystem::remove(profile.dir() / "filter.bot");
    std::filesystem::create_directory(profile.dir() / "filter.bot");
    ReloadFilterList(bot.settings);
    EXPECT_EQ(chatLines(), Entries{error});
    EXPECT_FALSE(WriteFilter(bot.settings)) << "not written over while it cannot be read";

    // After the failed reload, the next readable one replaces the list with the file's content and
    // allows writing again.
    std::filesystem::remove(profile.dir() / "filter.bot");
    profile.write("filter.bot", "*flood*\r\n");
    chat.clear();
    ReloadFilterList(bot.settings);
    EXPECT_EQ(bot.settings.filterPatterns().entries(), Entries{"*flood*"});
    EXPECT_TRUE(chatLines().empty());
    EXPECT_TRUE(WriteFilter(bot.settings));
}

// AddAcces keeps names that differ only in case. RemoveAcces('bob') removed 'Bob', the first entry
// equal without case, and only that one, leaving 'bob'.
TEST_F(NameLists, AddAndRemoveAccesRewriteTheFile) {
    AddAcces(bot.settings, "Bob");
    AddAcces(bot.settings, "bob");
    EXPECT_EQ(profile.read("acces.bot"), "Bob\r\nbob\r\n");
    RemoveAcces(bot.settings, "bob");
    EXPECT_EQ(bot.settings.accesNames().entries(), Entries{"bob"});
    EXPECT_EQ(profile.read("acces.bot"), "bob\r\n");
}

// With both files replaced by directories, each of the four changes fails its save, returns false
// and leaves its list as before.
TEST_F(NameLists, AChangeTheFileDidNotTakeIsNotMade) {
    AddAcces(bot.settings, "Bob");
    AddSafe(bot.settings, "Alice");
    for (const char* fileName : {"acces.bot", "safelist.bot"}) {
        std::filesystem::remove(profile.dir() / fileName);
        std::filesystem::create_directory(profile.dir() / fileName);
    }
    EXPECT_FALSE(AddAcces(bot.settings, "Carol"));
    EXPECT_FALSE(RemoveAcces(bot.settings, "Bob"));
    EXPECT_FALSE(AddSafe(bot.settings, "Carol"));
    EXPECT_FALSE(RemoveSafe(bot.settings, "Alice"));
    EXPECT_EQ(bot.settings.accesNames().entries(), Entries{"Bob"});
    EXPECT_EQ(bot.settings.safeNames().entries(), Entries{"Alice"});
    EXPECT_EQ(chatLines().size(), 4u) << "each failed save says so";
}

// The removal saves the whole list from memory, so the hand edit is overwritten even though no
// name was removed.
TEST_F(NameLists, RemovingAnAbsentNameStillRewritesTheFile) {
    Preset(bot.settings.accesNames(), {"Bob"});
    profile.write("acces.bot", "edited by hand\r\n");
    RemoveAcces(bot.settings, "Carol");
    EXPECT_EQ(bot.settings.accesNames().entries(), Entries{"Bob"});
    EXPECT_EQ(profile.read("acces.bot"), "Bob\r\n");
}

// 'Rem*' removes the entry 'rem*', equal without case, and not 'remy', which it would match as a
// pattern.
TEST_F(NameLists, RemoveSafeComparesTextsNotPatterns) {
    AddSafe(bot.settings, "remy");
    AddSafe(bot.settings, "rem*");
    RemoveSafe(bot.settings, "Rem*");
    EXPECT_EQ(bot.settings.safeNames().entries(), Entries{"remy"});
    EXPECT_EQ(profile.read("safelist.bot"), "remy\r\n");
}

// Clearing changes only the lists in memory; neither file is rewritten.
TEST_F(NameLists, ClearingLeavesTheFilesAlone) {
    profile.write("acces.bot", "Bob\r\n");
    profile.write("safelist.bot", "Alice\r\n");
    Preset(bot.settings.accesNames(), {"Bob"});
    Preset(bot.settings.safeNames(), {"Alice"});
    ClearAcces(bot.settings);
    ClearSafelist(bot.settings);
    EXPECT_TRUE(bot.settings.accesNames().entries().empty());
    EXPECT_TRUE(bot.settings.safeNames().entries().empty());
    EXPECT_EQ(profile.read("acces.bot"), "Bob\r\n");
    EXPECT_EQ(profile.read("safelist.bot"), "Alice\r\n");
}

// Filter adds do not create the file. RemoveFilterAt counts from 1 and ignores 0, negative numbers
// and positions past the end: removing 2 from one, two, three leaves one, three.
TEST_F(NameLists, FilterChangesWaitForTheirCallerToSave) {
    AddFilter(bot.settings, "one");
    AddFilter(bot.settings, "two");
    AddFilter(bot.settings, "three");
    EXPECT_FALSE(profile.exists("filter.bot"));
    RemoveFilterAt(bot.settings, 2);
    EXPECT_EQ(bot.settings.filterPatterns().entries(), (Entries{"one", "three"}));
    for (int outside : {0, -1, 3}) RemoveFilterAt(bot.settings, outside);
    EXPECT_EQ(bot.settings.filterPatterns().entries(), (Entries{"one", "three"}));
    RemoveFilterAt(bot.settings, 2);
    RemoveFilterAt(bot.settings, 1);
    EXPECT_TRUE(bot.settings.filterPatterns().entries().empty());
}

struct LookupCase {
    const char* name;
    bool expected;
};

void PrintTo(const LookupCase& c, std::ostream* os) {
    *os << "'" << c.name << "'";
}

class IsAccesCases : public testing::BotFixture, public ::testing::WithParamInterface<LookupCase> {};

// The master, the empty name and acces entries all pass, compared without case. IsSafe must agree
// because every name with access is safe. 'j*' in acces.bot is compared as text, so 'Joe' fails
// and 'j*' itself passes.
TEST_P(IsAccesCases, MasterEmptyNameAndEntriesWithoutRegardToCase) {
    config.Master = "TheBoss";
    profile.write("acces.bot", "Bob\r\nj*\r\n");
    Acceslist(bot.settings);
    EXPECT_EQ(IsAcces(bot.settings, GetParam().name), GetParam().expected);
    EXPECT_EQ(IsSafe(bot.settings, GetParam().name), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(AccessList, IsAccesCases,
                         ::testing::Values(LookupCase{"TheBoss", true}, LookupCase{"theboss", true},
                                           LookupCase{"THEBOSS", true}, LookupCase{"", true},
                                           LookupCase{"bOB", true}, LookupCase{"Bobby", false},
                                           LookupCase{"Joe", false}, LookupCase{"j*", true},
                                           LookupCase{"TheBos", false}));

// With no acces.bot the master and the empty name still pass; other names do not.
TEST_F(NameLists, MasterHasAccessWithoutAnAccessFile) {
    config.Master = "TheBoss";
    Acceslist(bot.settings);
    EXPECT_TRUE(IsAcces(bot.settings, "tHEbOSS"));
    EXPECT_TRUE(IsAcces(bot.settings, ""));
    EXPECT_FALSE(IsAcces(bot.settings, "Bob"));
}

struct SafeCase {
    const char* entry;
    const char* name;
    bool safe;
};

void PrintTo(const SafeCase& c, std::ostream* os) {
    *os << "'" << c.name << "' with entry '" << c.entry << "'";
}

class IsSafeCases : public testing::BotFixture, public ::testing::WithParamInterface<SafeCase> {};

// An entry without '*' is compared as whole text without case, so 'a?c' matches 'A?C' but not
// 'abc', and '[a-c]' matches only '[A-C]'. An entry with '*' follows the name-pattern rules: '?'
// takes any character, while '[' and '#' are literal.
TEST_P(IsSafeCases, MatchesNamesAndStarPatterns) {
    config.Master = "TheBoss";
    Preset(bot.settings.safeNames(), {GetParam().entry});
    EXPECT_EQ(IsSafe(bot.settings, GetParam().name), GetParam().safe);
    EXPECT_EQ(MatchesSafeEntry(GetParam().name, GetParam().entry), GetParam().safe);
}

INSTANTIATE_TEST_SUITE_P(SafeList, IsSafeCases,
                         ::testing::Values(SafeCase{"*bot", "MyBot", true}, SafeCase{"*bot", "bot", true},
                                           SafeCase{"*bot", "Botty", false}, SafeCase{"[x]*", "[X]Joe", true},
                                           SafeCase{"[x]*", "xJoe", false}, SafeCase{"#1*", "#1abc", true},
                                           SafeCase{"#1*", "11abc", false}, SafeCase{"a?c", "a?c", true},
                                           SafeCase{"a?c", "A?C", true}, SafeCase{"a?c", "abc", false},
                                           SafeCase{"j?e*", "Joe", true}, SafeCase{"j?e*", "Jxe2", true},
                                           SafeCase{"j?e*", "Jo", false}, SafeCase{"Alice", "aLICE", true},
                                           SafeCase{"[a-c]", "b", false}, SafeCase{"[a-c]", "[A-C]", true},
                                           SafeCase{"[a-c]*", "b", false}));

TEST_F(NameLists, EverybodyWithAccessIsSafe) {
    Preset(bot.settings.accesNames(), {"Bob"});
    EXPECT_TRUE(IsSafe(bot.settings, "BOB"));
    EXPECT_FALSE(IsSafe(bot.settings, "Alice"));
}

TEST_F(NameLists, AnyMatchingSafeEntryCounts) {
    Preset(bot.settings.safeNames(), {"Alice", "*bot", "Carol"});
    EXPECT_TRUE(IsSafe(bot.settings, "carol"));
    EXPECT_TRUE(IsSafe(bot.settings, "RoBoT"));
    EXPECT_FALSE(IsSafe(bot.settings, "Dave"));
}

struct FilterCase {
    const char* pattern;
    const char* text;
    bool hidden;
};

void PrintTo(const FilterCase& c, std::ostream* os) {
    *os << "'" << c.text << "' with '" << c.pattern << "'";
}

class IsFilteredCases : public testing::BotFixture, public ::testing::WithParamInterface<FilterCase> {};

// Case is ignored on both sides: '*HELLO*' hides 'well, hello' and '[A-C]*' hides 'banana'. Lists,
// ranges and '#' keep their meaning here. An empty pattern hides only empty text, and an unclosed
// '[' hides nothing.
TEST_P(IsFilteredCases, MatchesTheLowerCasedText) {
    Preset(bot.settings.filterPatterns(), {GetParam().pattern});
    EXPECT_EQ(IsFiltered(bot.settings, GetParam().text), GetParam().hidden);
}

INSTANTIATE_TEST_SUITE_P(
    FilterList, IsFilteredCases,
    ::testing::Values(FilterCase{"*hello*", "Well, HELLO there", true},
                      FilterCase{"*HELLO*", "well, hello", true}, FilterCase{"*hello*", "hell o", false},
                      FilterCase{"#*", "1st", true}, FilterCase{"#*", "9", true},
                      FilterCase{"#*", "first 1", false}, FilterCase{"[a-c]*", "apple", true},
                      FilterCase{"[a-c]*", "Cherry", true}, FilterCase{"[A-C]*", "banana", true},
                      FilterCase{"[a-c]*", "date", false}, FilterCase{"[!a]*", "banana", true},
                      FilterCase{"[!a]*", "Apple", false}, FilterCase{"[!a]*", "", false},
                      FilterCase{"", "", true}, FilterCase{"", " ", false},
                      FilterCase{"[*]*", "*stars*", true}, FilterCase{"*[spam*", "[spam", false},
                      FilterCase{"a]b", "A]B", true}));

// An empty filter list hides no line, not even an empty one.
TEST_F(NameLists, NoFilterPatternHidesNothing) {
    EXPECT_FALSE(IsFiltered(bot.settings, ""));
    EXPECT_FALSE(IsFiltered(bot.settings, "anything"));
}

// A pattern with an unclosed '[' fails on its own; the next pattern is still tried.
TEST_F(NameLists, AnInvalidFilterPatternDoesNotHideTheLinesOfOthers) {
    Preset(bot.settings.filterPatterns(), {"[oops", "*spam*"});
    EXPECT_TRUE(IsFiltered(bot.settings, "buy SPAM now"));
    EXPECT_FALSE(IsFiltered(bot.settings, "[oops"));
    EXPECT_FALSE(IsFiltered(bot.settings, "hello"));
}

}  // namespace
}  // namespace morva
