#include "tui/text_width.h"

#include <gtest/gtest.h>

#include <string>

namespace morva {
namespace {

class TextWidth : public ::testing::Test {
protected:
    void SetUp() override { UseUtf8Widths(); }
};

TEST_F(TextWidth, ColumnsOfEachKindOfCharacter) {
    const struct {
        std::string utf8;
        int columns;
    } cases[] = {
        {"hello", 5},
        {"", 0},
        {"\xe4\xbd\xa0\xe5\xa5\xbd", 4},  // two CJK ideographs
        {"e\xcc\x81", 1},                 // e and a combining acute accent
        {"\xf0\x9f\x98\x80", 2},          // an emoji
        {"\xef\xbc\xa1", 2},              // a fullwidth Latin letter
        {"^[", 2},                        // a placeholder is plain text
        {"caf\xc3\xa9", 4},
    };
    for (const auto& c : cases) EXPECT_EQ(TextColumns(DecodeUtf8(c.utf8)), c.columns) << c.utf8;
}

}  // namespace
}  // namespace morva
