/*
 * Tests ByteText and BytesOfText. ByteText turns arbitrary bytes into text that JSON can carry,
 * each byte becoming one character, so 0xE9 becomes U+00E9. BytesOfText turns such text back into
 * bytes, or gives nullopt.
 */
#include "relay/byte_text.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

namespace morva {
namespace {

TEST(ByteText, EveryByteComesBackThroughJson) {
    std::string all;
    for (int byte = 0; byte < 256; ++byte) all += static_cast<char>(byte);
    for (const std::string& bytes :
         {all, std::string("plain"), std::string("caf\xc3\xa9"), std::string("\xe9t\xe9"), std::string()}) {
        // Each sample, all 256 byte values included, crosses a JSON dump and parse and must come
        // back byte for byte.
        const std::string sent = nlohmann::json(ByteText(bytes)).dump();
        const auto back = BytesOfText(nlohmann::json::parse(sent).get<std::string>());
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, bytes);
    }
    EXPECT_EQ(ByteText("a\xe9"), "a\xc3\xa9") << "a Windows-1252 e acute is the character U+00E9";
}

TEST(ByteText, TextThatNamesNoBytesIsRefused) {
    // Refused are characters that name no byte, and UTF-8 that is truncated, broken or overlong.
    for (const std::string text : {"\xe2\x82\xac",  // U+20AC: no byte
                                   "\xc4\x80",      // U+0100
                                   "\xc3",          // cut short
                                   "\xc3"
                                   "a",         // not a continuation
                                   "\xc1\xbf",  // an overlong form
                                   "\x80"})
        EXPECT_EQ(BytesOfText(text), std::nullopt) << text;
}

}  // namespace
}  // namespace morva
