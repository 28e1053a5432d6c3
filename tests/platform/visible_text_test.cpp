#include <gtest/gtest.h>

#include <string>

#include "platform/display_text.h"

namespace morva {
namespace {

struct VisibleCase {
    const char* bytes;
    const char* shown;
};

class VisibleTextOf : public ::testing::TestWithParam<VisibleCase> {};

TEST_P(VisibleTextOf, ShowsEveryControlCharacterAsAPlaceholder) {
    EXPECT_EQ(VisibleText(GetParam().bytes), GetParam().shown);
    std::string out = "> ";
    AppendVisibleText(out, GetParam().bytes);
    EXPECT_EQ(out, std::string("> ") + GetParam().shown) << "appended after what is there";
}

INSTANTIATE_TEST_SUITE_P(
    Texts, VisibleTextOf,
    ::testing::Values(VisibleCase{"plain text", "plain text"},
                      VisibleCase{"\x1b[2J\x1b]0;owned\x07", "^[[2J^[]0;owned^G"},
                      VisibleCase{"a\rb\nc\td", "a^Mb^Jc^Id"}, VisibleCase{"del\x7f", "del^?"},
                      VisibleCase{"\x01\x1f", "^A^_"},
                      // C1 controls in UTF-8: CSI and OSC on terminals that read them.
                      VisibleCase{"x\xC2\x9B[2J \xC2\x80\xC2\x9F", "x<U+009B>[2J <U+0080><U+009F>"},
                      // Windows-1252 text: 0x9B is a printable there, 0x9D is unassigned and so a C1.
                      VisibleCase{"caf\xE9 \x9B \x9D", "caf\xC3\xA9 \xE2\x80\xBA <U+009D>"},
                      // Characters past the C1 range, in both encodings, are shown as they are.
                      VisibleCase{"\xC2\xA0\xC3\xA9\xE2\x82\xAC", "\xC2\xA0\xC3\xA9\xE2\x82\xAC"}));

}  // namespace
}  // namespace morva
