/*
 * Checks the INI text helpers against fixed tables of cases: IniLookup and the IniSections index
 * on finding a value by section and key, and IniWrite on how a whole file's bytes change when one
 * key is set. Each parameterised row feeds its text, section and key to the function and compares
 * the whole result. So one row fixes one rule, such as case-blind names, trimmed blanks, quote
 * stripping, the 127-character cut or which duplicate wins. The last test ties both halves
 * together by reading back what IniWrite produced.
 */
#include "settings/ini_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace morva {
namespace {

// One lookup row. name becomes the test-name suffix through the lambda at the end of the
// instantiation, so it may hold only letters, digits and underscores. expected is nullopt where
// the key must not be found, which is kept apart from a found empty value.
struct LookupCase {
    const char* name;
    std::string content;
    const char* section;
    const char* key;
    std::optional<std::string> expected;
};

class IniLookupTest : public ::testing::TestWithParam<LookupCase> {};

TEST_P(IniLookupTest, ReadsByTheFileRules) {
    const auto& c = GetParam();
    EXPECT_EQ(IniLookup(c.content, c.section, c.key), c.expected);
}

// Kept at namespace scope because a 200-character value is impractical to write inline; the
// cut_at_127 row expects only its first 127 characters back.
const std::string LongValue(200, 'v');

// first_section_wins and key_only_in_second_section_of_name show that only the first section of a
// name, compared without case, is searched, so keys under a later repeat are never found. A
// different section after a repeat is still read. blank_before_digit_not_found shows that blanks
// inside a key are kept, so 'Channel 1' does not answer 'Channel1'.
INSTANTIATE_TEST_SUITE_P(
    Rules, IniLookupTest,
    ::testing::Values(
        LookupCase{"plain", "[Profile]\r\nPort=6112\r\n", "Profile", "Port", "6112"},
        LookupCase{"section_case", "[pRoFiLe]\r\nPort=1\r\n", "Profile", "Port", "1"},
        LookupCase{"key_case", "[Profile]\r\nPORT=1\r\n", "Profile", "port", "1"},
        LookupCase{"blanks_around", "  [ Profile ]  \r\n  Port  =  6112  \r\n", "Profile", "Port", "6112"},
        LookupCase{"inner_blanks_kept", "[P]\r\nMessage= hello  there \r\n", "P", "Message", "hello  there"},
        LookupCase{"double_quotes", "[P]\r\nK=\" spaced \"\r\n", "P", "K", " spaced "},
        LookupCase{"single_quotes", "[P]\r\nK='x'\r\n", "P", "K", "x"},
        LookupCase{"unmatched_quotes_kept", "[P]\r\nK=\"x'\r\n", "P", "K", "\"x'"},
        LookupCase{"lone_quote_kept", "[P]\r\nK=\"\r\n", "P", "K", "\""},
        LookupCase{"cut_at_127", "[P]\r\nK=" + LongValue + "\r\n", "P", "K", std::string(127, 'v')},
        LookupCase{"empty_value", "[P]\r\nK=\r\n", "P", "K", ""},
        LookupCase{"equals_in_value", "[P]\r\nK=a=b\r\n", "P", "K", "a=b"},
        LookupCase{"missing_key", "[P]\r\nK=1\r\n", "P", "Other", std::nullopt},
        LookupCase{"missing_section", "[P]\r\nK=1\r\n", "Q", "K", std::nullopt},
        LookupCase{"key_of_other_section", "[P]\r\nA=1\r\n[Q]\r\nB=2\r\n", "P", "B", std::nullopt},
        LookupCase{"first_key_wins", "[P]\r\nK=1\r\nK=2\r\n", "P", "K", "1"},
        LookupCase{"first_section_wins", "[P]\r\nK=1\r\n[p]\r\nK=2\r\nL=3\r\n", "P", "K", "1"},
        LookupCase{"key_only_in_second_section_of_name", "[P]\r\nK=1\r\n[Q]\r\n[P]\r\nL=3\r\n", "P", "L",
                   std::nullopt},
        LookupCase{"section_after_repeat_still_read", "[P]\r\n[P]\r\nK=1\r\n[Q]\r\nL=2\r\n", "Q", "L", "2"},
        LookupCase{"lf_only_lines", "[P]\nK=lf\n", "P", "K", "lf"},
        LookupCase{"no_final_line_end", "[P]\r\nK=end", "P", "K", "end"},
        LookupCase{"comment_line", "[P]\r\n;K=1\r\nK=2\r\n", "P", "K", "2"},
        LookupCase{"key_before_any_section", "K=1\r\n[P]\r\n", "P", "K", std::nullopt},
        LookupCase{"blank_before_digit_not_found", "[Favorite Channels]\r\nChannel 1=x\r\n",
                   "Favorite Channels", "Channel1", std::nullopt},
        LookupCase{"empty_file", "", "P", "K", std::nullopt},
        LookupCase{"high_bytes_kept", "[P]\r\nK=\xE9t\xE9\r\n", "P", "K", "\xE9t\xE9"}),
    [](const auto& info) { return std::string(info.param.name); });

// A file of many sections is read in one pass, however many there are.
TEST(IniSectionsTest, ManySectionsAreFoundByName) {
    // Section i holds K=i, so the value returned tells which of the 200000 sections answered.
    std::string content;
    for (int i = 0; i < 200000; ++i)
        content += "[S" + std::to_string(i) + "]\r\nK=" + std::to_string(i) + "\r\n";
    // [s5] repeats S5 in another case at the very end; the lookup of s5 must still give 5, taken
    // from the first section of that name, not 'later'.
    content += "[s5]\r\nK=later\r\n";
    const IniSections sections(content);
    EXPECT_EQ(sections.lookup("S199999", "K"), "199999");
    EXPECT_EQ(sections.lookup("s5", "k"), "5");
    // Section numbers stop at 199999, so S200000 must be absent even in so large a file.
    EXPECT_EQ(sections.lookup("S200000", "K"), std::nullopt);
}

// before is the whole file handed to IniWrite and after the whole file expected back. Each row
// therefore also checks that lines it does not touch keep their bytes, including comments, blank
// lines and line ends.
struct WriteCase {
    const char* name;
    std::string before;
    const char* section;
    const char* key;
    const char* value;
    std::string after;
};

class IniWriteTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(IniWriteTest, ChangesOnlyWhatItMust) {
    const auto& c = GetParam();
    EXPECT_EQ(IniWrite(c.before, c.section, c.key, c.value), c.after);
}

// replace_in_place shows that a found key's line is rewritten as Key=value, with the blanks around
// '=' dropped, while the rest of the file is untouched. A new key goes after the section's last
// non-blank line, not after the blank line that ends the section. A new section goes at the end,
// once the last line has been given a line end of the file's own kind. In value_cannot_add_lines
// the value is cut at its first line break, so only '#' is written.
INSTANTIATE_TEST_SUITE_P(
    Rules, IniWriteTest,
    ::testing::Values(
        WriteCase{"replace_in_place",
                  "; my bot\r\n[Commands]\r\nMaster=Joe\r\n\r\nTrigger = !\r\n[Idle]\r\nDelay=0\r\n",
                  "Commands", "Trigger", "#",
                  "; my bot\r\n[Commands]\r\nMaster=Joe\r\n\r\nTrigger=#\r\n[Idle]\r\nDelay=0\r\n"},
        WriteCase{"keeps_key_spelling_and_lf_ends", "[commands]\ntrigger=!\nx=1\n", "Commands", "Trigger",
                  "?", "[commands]\ntrigger=?\nx=1\n"},
        WriteCase{"new_key_after_last_line_of_section", "[Profile]\r\nA=1\r\n\r\n[Form]\r\nW=2\r\n",
                  "Profile", "ChannelProtect", "True",
                  "[Profile]\r\nA=1\r\nChannelProtect=True\r\n\r\n[Form]\r\nW=2\r\n"},
        WriteCase{"new_section_at_end", "[Profile]\r\nA=1\r\n", "Commands", "Trigger", "!",
                  "[Profile]\r\nA=1\r\n[Commands]\r\nTrigger=!\r\n"},
        WriteCase{"new_section_after_unterminated_line", "[Profile]\r\nA=1", "Commands", "Trigger", "!",
                  "[Profile]\r\nA=1\r\n[Commands]\r\nTrigger=!\r\n"},
        WriteCase{"new_key_in_unterminated_last_section", "[Form]\r\nW=1", "Form", "H", "2",
                  "[Form]\r\nW=1\r\nH=2\r\n"},
        // A file cut after the CR of its last line end: the line end is finished, not doubled.
        WriteCase{"new_section_after_lone_cr_at_end", "[Profile]\r\nA=1\r", "Commands", "Trigger", "!",
                  "[Profile]\r\nA=1\r\n[Commands]\r\nTrigger=!\r\n"},
        WriteCase{"new_key_after_lone_cr_at_end", "[Commands]\r\nMaster=Boss\r", "Commands", "Trigger", "#",
                  "[Commands]\r\nMaster=Boss\r\nTrigger=#\r\n"},
        // A file kept with LF line ends (the starter file is one) gets LF lines, not CR LF ones.
        WriteCase{"new_key_in_lf_file", "[Profile]\nA=1\n\n[Form]\nW=2\n", "Profile", "B", "2",
                  "[Profile]\nA=1\nB=2\n\n[Form]\nW=2\n"},
        WriteCase{"new_section_in_lf_file", "[Profile]\nA=1", "Commands", "Trigger", "!",
                  "[Profile]\nA=1\n[Commands]\nTrigger=!\n"},
        WriteCase{"empty_file", "", "Form", "Width", "9000", "[Form]\r\nWidth=9000\r\n"},
        WriteCase{"value_cannot_add_lines", "[Commands]\r\nTrigger=!\r\n", "Commands", "Trigger",
                  "#\r\n[Profile]\r\nMaster=evil", "[Commands]\r\nTrigger=#\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Section and key are given in a different case from the file. Reading back under the file's case
// shows that the new line landed in the existing [Form] section and left Width alone.
TEST(IniWrite, WrittenValueReadsBack) {
    const std::string written = IniWrite("[Form]\r\nWidth=1\r\n", "form", "HEIGHT", "7620");
    EXPECT_EQ(IniLookup(written, "Form", "Height"), "7620");
    EXPECT_EQ(IniLookup(written, "Form", "Width"), "1");
}

}  // namespace
}  // namespace morva
