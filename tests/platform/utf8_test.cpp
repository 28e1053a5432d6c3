/*
 * Tests DecodeUtf8 and EncodeUtf8. Malformed input decodes to one U+FFFD per byte, and valid text,
 * including empty text and four-byte sequences, survives a decode and an encode unchanged.
 */
#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace morva {
namespace {

TEST(Utf8, BrokenSequencesBecomeOneReplacementPerByte) {
    const struct {
        std::string bytes;
        std::u32string decoded;
    } cases[] = {
        {"a\xff"
         "b",
         U"a\uFFFDb"},
        {"\xc3", U"\uFFFD"},  // cut short at the end
        {"\xe4\xbd", U"\uFFFD\uFFFD"},
        {"\xc0\xaf", U"\uFFFD\uFFFD"},                      // overlong
        {"\xed\xa0\x80", U"\uFFFD\uFFFD\uFFFD"},            // a surrogate
        {"\xf4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
        {"\xe2\x82"
         "a",
         U"\uFFFD\uFFFDa"},
    };
    // A byte that ends a broken sequence early is read anew, as the a in the last case shows.
    for (const auto& c : cases) EXPECT_EQ(DecodeUtf8(c.bytes), c.decoded);
}

TEST(Utf8, EncodingGivesTheBytesBack) {
    for (const std::string text :
         {"plain", "caf\xc3\xa9", "\xe4\xbd\xa0\xe5\xa5\xbd", "\xf0\x9f\x98\x80!", ""})
        EXPECT_EQ(EncodeUtf8(DecodeUtf8(text)), text);
}

}  // namespace
}  // namespace morva
