/*
 * Checks LikeMatch, a whole-text pattern match with '*', '?', '#' for one digit, and bracket lists
 * with ranges and '!' negation, together with FoldName and the NameMatches/NamePattern pair built
 * on it. The case tables fix one rule per row: bytes are compared by value and with case, special
 * characters lose their meaning inside a list, and an unclosed '[' makes a pattern match nothing.
 * Beyond the tables, a plain dynamic-programming reference is run against LikeMatch on random
 * texts. Long texts and patterns check that many stars, or more than 64 pattern positions, still
 * give the right answer.
 */
#include "settings/like_match.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace morva {
namespace {

// One text/pattern pair with the expected answer; the PrintTo overload below makes a failing row
// show both strings rather than raw struct bytes.
struct LikeCase {
    const char* text;
    const char* pattern;
    bool matches;
};

// gtest finds this overload by argument-dependent lookup in the same namespace and uses it in
// failure messages.
void PrintTo(const LikeCase& c, std::ostream* os) {
    *os << "'" << c.text << "' against '" << c.pattern << "'";
}

class LikeMatchCases : public ::testing::TestWithParam<LikeCase> {};

TEST_P(LikeMatchCases, AnswersAsExpected) {
    const LikeCase& c = GetParam();
    EXPECT_EQ(LikeMatch(c.text, c.pattern), c.matches);
}

// A pattern without wildcards must equal the whole text byte for byte: no prefix, suffix or
// case-blind match. ']' and '-' outside a list are plain characters.
INSTANTIATE_TEST_SUITE_P(WholeTextAndLiterals, LikeMatchCases,
                         ::testing::Values(LikeCase{"abc", "abc", true}, LikeCase{"abcd", "abc", false},
                                           LikeCase{"ab", "abc", false}, LikeCase{"xabc", "abc", false},
                                           LikeCase{"", "", true}, LikeCase{"a", "", false},
                                           LikeCase{"ABC", "abc", false}, LikeCase{"a]b", "a]b", true},
                                           LikeCase{"]", "]", true}, LikeCase{"a-b!", "a-b!", true}));

// '*' takes any run including none, '?' exactly one character and '#' exactly one decimal digit.
// For example, 'abcabd' against '*abd' shows that the star cannot stop at the first 'ab', because
// 'c' follows it. 'a**b***c' shows that runs of stars act as one.
INSTANTIATE_TEST_SUITE_P(
    Wildcards, LikeMatchCases,
    ::testing::Values(LikeCase{"", "*", true}, LikeCase{"anything", "*", true},
                      LikeCase{"well, hello there", "*hello*", true}, LikeCase{"hello", "*hello*", true},
                      LikeCase{"helo", "*hello*", false}, LikeCase{"abc", "a*c", true},
                      LikeCase{"ac", "a*c", true}, LikeCase{"abcb", "a*c", false},
                      LikeCase{"aXbYc", "a**b***c", true}, LikeCase{"abcabd", "*abd", true},
                      LikeCase{"mississippi", "m*iss*ppi", true},
                      LikeCase{"mississippi", "m*iss*pi*x", false}, LikeCase{"abc", "a?c", true},
                      LikeCase{"ac", "a?c", false}, LikeCase{"abbc", "a?c", false}, LikeCase{"", "?", false},
                      LikeCase{"a", "?*", true}, LikeCase{"", "?*", false}, LikeCase{"7up", "#*", true},
                      LikeCase{"up7", "#*", false}, LikeCase{"", "#*", false}, LikeCase{"x", "#", false},
                      LikeCase{"42", "##", true}, LikeCase{"4", "##", false}));

// A list matches exactly one character. 'x-y' is a range, a leading '!' negates, and '-' first or
// last is literal. A reversed range such as '[e-a]' still covers 'a' through 'e': 'c' matches and
// 'f' does not. '!' anywhere but first, or as the only member in '[!]', is a literal '!'.
INSTANTIATE_TEST_SUITE_P(Lists, LikeMatchCases,
                         ::testing::Values(LikeCase{"b", "[abc]", true}, LikeCase{"d", "[abc]", false},
                                           LikeCase{"ab", "[abc]", false}, LikeCase{"bird", "[a-c]*", true},
                                           LikeCase{"dog", "[a-c]*", false}, LikeCase{"c", "[a-c]", true},
                                           LikeCase{"a", "[a-c]", true}, LikeCase{"m", "[a-cx-z]", false},
                                           LikeCase{"y", "[a-cx-z]", true}, LikeCase{"b", "[!a]*", true},
                                           LikeCase{"a", "[!a]*", false}, LikeCase{"", "[!a]*", false},
                                           LikeCase{"5", "[!a-z]", true}, LikeCase{"q", "[!a-z]", false},
                                           LikeCase{"-", "[-a]", true}, LikeCase{"-", "[a-]", true},
                                           LikeCase{"b", "[-a]", false}, LikeCase{"-", "[!-a]", false},
                                           LikeCase{"-", "[a-c]", false}, LikeCase{"!", "[a!]", true},
                                           LikeCase{"!", "[!]", true}, LikeCase{"x", "[]", false},
                                           LikeCase{"", "[]", false}, LikeCase{"]", "[]]", false},
                                           LikeCase{"c", "[e-a]", true}, LikeCase{"f", "[e-a]", false}));

// Inside brackets '*', '?', '#' and '[' stand for themselves, which is how to match them
// literally. '[[]x]*' is a list holding only '[', then a literal 'x]', then a star, so it matches
// '[x]joe' but not 'xjoe'.
INSTANTIATE_TEST_SUITE_P(SpecialCharactersInsideAList, LikeMatchCases,
                         ::testing::Values(LikeCase{"*", "[*]", true}, LikeCase{"x", "[*]", false},
                                           LikeCase{"[", "[[]", true}, LikeCase{"?", "[?]", true},
                                           LikeCase{"a", "[?]", false}, LikeCase{"#", "[#]", true},
                                           LikeCase{"5", "[#]", false}, LikeCase{"a*b", "a[*]b", true},
                                           LikeCase{"axb", "a[*]b", false},
                                           LikeCase{"[x]joe", "[[]x]*", true},
                                           LikeCase{"xjoe", "[[]x]*", false}));

// A '[' that never closes fails the pattern on every text, even where a leading star would
// otherwise accept anything.
INSTANTIATE_TEST_SUITE_P(UnclosedListMatchesNothing, LikeMatchCases,
                         ::testing::Values(LikeCase{"[", "[", false}, LikeCase{"abc", "abc[", false},
                                           LikeCase{"[abc", "[abc", false}, LikeCase{"a", "[a", false},
                                           LikeCase{"x", "*[", false}, LikeCase{"anything", "*[*", false}));

// Bytes at 0x80 and above are compared by value, and ranges over them work in order. An embedded
// NUL is an ordinary character that '?' can take, so the text is used by its length, not up to a
// terminator.
TEST(LikeMatch, ComparesBytesAboveAsciiByValue) {
    EXPECT_TRUE(LikeMatch("\xE9t\xE9", "\xE9t\xE9"));
    EXPECT_FALSE(LikeMatch("\xC9t\xE9", "\xE9t\xE9"));
    EXPECT_TRUE(LikeMatch("\xF0", "[\xE0-\xFF]"));
    EXPECT_FALSE(LikeMatch("z", "[\xE0-\xFF]"));
    EXPECT_TRUE(LikeMatch(std::string("a\0b", 3), "a?b"));
}

// With six stars and no 'b' in the text, trying every split of 10000 characters among the stars
// would not finish in test time. The matcher must therefore decide without such a search. The
// third call shows that a trailing star lets the text end anywhere.
TEST(LikeMatch, ManyStarsAgainstALongTextStillAnswer) {
    const std::string as(10000, 'a');
    EXPECT_FALSE(LikeMatch(as, "*a*a*a*a*a*a*b"));
    EXPECT_TRUE(LikeMatch(as + "b", "*a*a*a*a*a*a*b"));
    EXPECT_TRUE(LikeMatch(as, "*a*a*a*a*a*a*"));
}

// The plain table of "this much of the text matches that much of the pattern", for patterns of
// stars, "?", "#" and literals.
bool ReferenceMatch(const std::string& text, const std::string& pattern) {
    // Example: text "ab" against pattern "a*". rest[2][2] is true, so rest[2][1] (the star,
    // matching nothing) is true. rest[1][1] is then rest[1][2] (false) or rest[2][1] (true), which
    // is true. rest[0][0] needs 'a'=='a' and rest[1][1], so the result is true.
    const std::size_t n = text.size(), m = pattern.size();
    // rest[i][j]: text from i matches pattern from j.
    std::vector<std::vector<bool>> rest(n + 1, std::vector<bool>(m + 1, false));
    // Empty text left against empty pattern left is the only preset true cell; every other cell
    // starts false and is filled by the loops.
    rest[n][m] = true;
    // Both loops count down, so rest[i+1][…] and rest[i][j+1] are filled before rest[i][j].
    // Starting the check 'i-- > 0' at n+1 visits n down to 0 without an unsigned wrap.
    for (std::size_t i = n + 1; i-- > 0;) {
        for (std::size_t j = m; j-- > 0;) {
            const char p = pattern[j];
            if (p == '*') {
                // A star either matches nothing (move past it in the pattern) or takes text[i] and
                // stays on the same star.
                rest[i][j] = rest[i][j + 1] || (i < n && rest[i + 1][j]);
            } else if (i < n) {
                const char t = text[i];
                // '?' takes any character and '#' one decimal digit. Lists are not handled here,
                // so the random patterns below never contain '['.
                const bool one = p == '?' || (p == '#' ? t >= '0' && t <= '9' : p == t);
                rest[i][j] = one && rest[i + 1][j + 1];
            }
        }
    }
    return rest[0][0];
}

// Random texts with patterns made from them (so that long ones match too) and patterns slightly
// off; many are longer than 64 elements, so a match is carried across words of positions.
TEST(LikeMatch, AgreesWithThePlainTableOnRandomPatterns) {
    // The fixed seed keeps the 600 cases the same on every run, so a failure can be reproduced
    // from its trace.
    std::mt19937 random(11);
    const auto pick = [&](std::string_view from) { return from[random() % from.size()]; };
    int matched = 0;
    for (int round = 0; round < 600; ++round) {
        std::string text;
        // Odd rounds use texts under 12 characters, and even rounds texts of up to 199, long
        // enough to pass 64 pattern positions.
        const std::size_t length = round % 2 ? random() % 12 : random() % 200;
        for (std::size_t i = 0; i < length; ++i) text += pick("ab12");
        std::string pattern;
        // Each text character becomes '?', itself, or '#' for a digit, so the unaltered pattern
        // matches its text. A '*' also advances i by 0 to 3 besides the loop's own step, so one
        // star stands for 1 to 4 characters.
        for (std::size_t i = 0; i < text.size(); ++i) {
            switch (random() % 6) {
                case 0:
                    pattern += '?';
                    break;
                case 1:
                    pattern += '*';
                    i += random() % 4;
                    break;
                case 2:
                    pattern += text[i] >= '0' && text[i] <= '9' ? '#' : text[i];
                    break;
                default:
                    pattern += text[i];
            }
        }
        // Every third round overwrites one position with a random character or wildcard, and every
        // fifth appends one, so many patterns stop matching.
        if (round % 3 == 0 && !pattern.empty()) pattern[random() % pattern.size()] = pick("ab12*?#");
        if (round % 5 == 0) pattern += pick("ab*");
        SCOPED_TRACE("'" + text + "' against '" + pattern + "'");
        const bool expected = ReferenceMatch(text, pattern);
        ASSERT_EQ(LikeMatch(text, pattern), expected);
        matched += expected;
    }
    // The bounds require both answers to occur often, so agreement is not shown on one outcome
    // alone.
    EXPECT_GT(matched, 100);
    EXPECT_LT(matched, 500);
}

// Patterns of 100 or more elements. In the fourth call a star and 63 '?' put the literal 'a' at
// pattern position 64, so a match has to carry across that mark. The fifth fails only because the
// final '?' has no character left.
TEST(LikeMatch, PatternsLongerThanOneWordOfPositions) {
    const std::string as(100, 'a');
    EXPECT_TRUE(LikeMatch(as, as));
    EXPECT_FALSE(LikeMatch(as, as + "a"));
    EXPECT_TRUE(LikeMatch(as + "xyz", as + "*"));
    EXPECT_TRUE(LikeMatch("x" + as + as, "*" + std::string(63, '?') + "a*" + as));
    EXPECT_FALSE(LikeMatch(as + "b" + as, "*" + as + "b" + as + "?"));
    EXPECT_TRUE(LikeMatch(std::string(10000, 'a') + "b" + as, "*" + as + "b" + as));
}

// A name and the exact bytes FoldName must return for it.
struct FoldCase {
    const char* name;
    const char* folded;
};

// Printed through PrintToString so that the high bytes of a name show escaped in failure output.
void PrintTo(const FoldCase& c, std::ostream* os) {
    *os << ::testing::PrintToString(std::string(c.name));
}

class FoldNameCases : public ::testing::TestWithParam<FoldCase> {};

// The whole folded string is compared, so any character left unmapped or lowered wrongly fails the
// row.
TEST_P(FoldNameCases, ReplacesThenLowerCases) {
    EXPECT_EQ(FoldName(GetParam().name), GetParam().folded);
}

// Listed characters are replaced by the given bytes and then ASCII letters are lowered. '[X]Joe-1'
// shows both steps on one name, while '*', '?' and '!' pass unchanged. The last row shows 0xD6 and
// 0xDC lowered to 0xF6 and 0xFC while 0xC9 is left as it is.
INSTANTIATE_TEST_SUITE_P(
    Table, FoldNameCases,
    ::testing::Values(FoldCase{"", ""}, FoldCase{"MyBot", "mybot"}, FoldCase{"[", "\xFF"},
                      FoldCase{"]", "\xF6"},  // Ö, then lower-cased to ö
                      FoldCase{"~", "\xFC"},  // Ü, then lower-cased to ü
                      FoldCase{"#", "\xA2"}, FoldCase{"-", "\xA3"}, FoldCase{"&", "\xA5"},
                      FoldCase{"@", "\xA4"}, FoldCase{"{", "\x83"}, FoldCase{"}", "\xE1"},
                      FoldCase{"^", "\xED"}, FoldCase{"`", "\xF3"}, FoldCase{"_", "\xFA"},
                      FoldCase{"+", "\xF1"}, FoldCase{"$", "\xF7"},
                      FoldCase{"[X]Joe-1",
                               "\xFFx\xF6joe\xA3"
                               "1"},
                      FoldCase{"a*b?c!", "a*b?c!"}, FoldCase{"\xD6\xDC\xC9", "\xF6\xFC\xC9"}));

struct NameCase {
    const char* name;
    const char* pattern;
    bool matches;
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << "'" << c.name << "' against '" << c.pattern << "'";
}

class NameMatchesCases : public ::testing::TestWithParam<NameCase> {};

// NameMatches is given the raw name and pattern, with no folding done by the test.
TEST_P(NameMatchesCases, FoldsBothSides) {
    EXPECT_EQ(NameMatches(GetParam().name, GetParam().pattern), GetParam().matches);
}

// NamePattern takes the pattern once at construction; for every row its matches must agree with
// NameMatches.
TEST_P(NameMatchesCases, ACompiledPatternAnswersTheSame) {
    EXPECT_EQ(NamePattern(GetParam().pattern).matches(GetParam().name), GetParam().matches);
}

// One compiled pattern tried on a run of names, as a kick by pattern does over the members: no answer
// may depend on the names before it.
TEST(NamePattern, AnswersEachNameOfARunOnItsOwn) {
    // The names differ in case, brackets and length, and include an empty one. Any state carried
    // over from an earlier name would therefore show as a wrong answer on a later one.
    const std::vector<std::string> names = {"Joe", "Jim", "[x]Joe", "jOE", "", "Jo", "J", "Joey[1]", "xJoe"};
    for (const char* text : {"j*", "*o*", "?o?", "[x]*", "*", "j?e*", "*[1]"}) {
        const NamePattern pattern(text);
        for (const std::string& name : names)
            EXPECT_EQ(pattern.matches(name), NameMatches(name, text)) << name << " against " << text;
    }
}

// With both sides folded, '[', ']' and '#' become bytes that mean nothing to LikeMatch, so only
// '*' and '?' stay wildcards. '[x]*' matches '[X]Joe' literally, '#1*' needs a real '#', and
// '[a-c]*' does not match 'ab'. '-' and '_' fold to different bytes, so 'under_*' rejects
// 'Under-Score'.
INSTANTIATE_TEST_SUITE_P(OnlyStarAndQuestionMarkAreWildcards, NameMatchesCases,
                         ::testing::Values(NameCase{"MyBot", "*bot", true}, NameCase{"bot", "*BOT", true},
                                           NameCase{"Botty", "*bot", false}, NameCase{"[X]Joe", "[x]*", true},
                                           NameCase{"xJoe", "[x]*", false}, NameCase{"#1abc", "#1*", true},
                                           NameCase{"11abc", "#1*", false}, NameCase{"Joe", "j?e*", true},
                                           NameCase{"Jxe2", "j?e*", true}, NameCase{"Je", "j?e*", false},
                                           NameCase{"a-b", "a-*", true}, NameCase{"ab", "[a-c]*", false},
                                           NameCase{"Foo[", "foo[*", true}, NameCase{"foo", "foo[*", false},
                                           NameCase{"Under_Score", "under_*", true},
                                           NameCase{"Under-Score", "under_*", false}));

}  // namespace
}  // namespace morva
