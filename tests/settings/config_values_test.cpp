/*
 * Table-driven checks of the parsers that turn config.bot text into typed values. Each parser
 * returns std::optional, with std::nullopt for text it rejects. Every row is one input and its
 * expected result, and a failure prints the input in quotes so blanks in it show.
 */
#include "settings/config_values.h"

#include <gtest/gtest.h>

#include <optional>

namespace morva {
namespace {

TEST(ParseFlag, AcceptsWordsInAnyCaseAndNumbers) {
    // Words match in any case. Any non-zero number counts as true (-1, 2.5) and zero in any form
    // as false. Surrounding blanks are trimmed, and trailing junk as in 1x rejects the whole text.
    const std::pair<const char*, std::optional<bool>> cases[] = {
        {"True", true},     {"TRUE", true},        {"true", true},      {"1", true},
        {"-1", true},       {"2.5", true},         {"False", false},    {"fAlSe", false},
        {"0", false},       {"0.0", false},        {" True ", true},    {"maybe", std::nullopt},
        {"", std::nullopt}, {"yes", std::nullopt}, {"1x", std::nullopt}};
    for (const auto& [text, expected] : cases) EXPECT_EQ(ParseFlag(text), expected) << '"' << text << '"';
}

TEST(ParseInt16, ReadsSixteenBitNumbersRoundingHalvesToEven) {
    // Halves round to even: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. The range is checked after
    // rounding, so 32767.4 gives 32767, but 32767.5 rounds to the even 32768 and is rejected.
    const std::pair<const char*, std::optional<std::int16_t>> cases[] = {{"6112", 6112},
                                                                         {"-32768", -32768},
                                                                         {"32767", 32767},
                                                                         {"32768", std::nullopt},
                                                                         {"-32769", std::nullopt},
                                                                         {"2.5", 2},
                                                                         {"3.5", 4},
                                                                         {"-2.5", -2},
                                                                         {"2.6", 3},
                                                                         {"+7", 7},
                                                                         {" 12 ", 12},
                                                                         {"", std::nullopt},
                                                                         {"abc", std::nullopt},
                                                                         {"12abc", std::nullopt},
                                                                         {".", std::nullopt},
                                                                         {"1.2.3", std::nullopt},
                                                                         {"32767.4", 32767},
                                                                         {"32767.5", std::nullopt}};
    for (const auto& [text, expected] : cases) EXPECT_EQ(ParseInt16(text), expected) << '"' << text << '"';
}

TEST(ParsePort, ReadsOneTo65535AndOldSixteenBitNegatives) {
    // Values from -32768 to -1 are read as their 16-bit unsigned form by adding 65536: -25536
    // gives 40000, -1 gives 65535 and -32768 gives 32768. 0 comes back as 0, and 65536 and -32769
    // fall outside both forms.
    const std::pair<const char*, std::optional<int>> cases[] = {{"6112", 6112},
                                                                {"40000", 40000},
                                                                {"65535", 65535},
                                                                {"1", 1},
                                                                {"0", 0},
                                                                {"-25536", 40000},
                                                                {"-1", 65535},
                                                                {"-32768", 32768},
                                                                {"65536", std::nullopt},
                                                                {"-32769", std::nullopt},
                                                                {"", std::nullopt},
                                                                {"http", std::nullopt}};
    for (const auto& [text, expected] : cases) EXPECT_EQ(ParsePort(text), expected) << '"' << text << '"';
}

TEST(ParseSocketUrl, TakesAWebSocketSchemeInAnyCaseAndAHost) {
    // The text comes back trimmed of blanks and tabs with its case kept. A host must follow the
    // two slashes directly, and a space or a control byte such as 0x01 or 0x7F rejects the
    // address.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"wss://connect-bot.classic.blizzard.com/v1/rpc/chat",
         "wss://connect-bot.classic.blizzard.com/v1/rpc/chat"},
        {"WSS://Chat.Test", "WSS://Chat.Test"},
        {"ws://127.0.0.1:8080/rpc", "ws://127.0.0.1:8080/rpc"},
        {" wss://chat.test \t", "wss://chat.test"},
        {"wss://[::1]:8443", "wss://[::1]:8443"},
        {"", std::nullopt},
        {"https://chat.test", std::nullopt},
        {"chat.test", std::nullopt},
        {"wss://", std::nullopt},
        {"wss:///v1/rpc/chat", std::nullopt},
        {"ws://?x", std::nullopt},
        {"wss:/chat.test", std::nullopt},
        {"wss://chat test", std::nullopt},
        {"wss://chat.test/\x01", std::nullopt},
        {"wss://chat.test/\x7f", std::nullopt}};
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ParseSocketUrl(text), expected) << '"' << text << '"';
}

TEST(ParseDecimal, ReadsTwips) {
    // These values are exact in binary, so comparing doubles with EXPECT_EQ is reliable.
    EXPECT_EQ(ParseDecimal("12375"), 12375.0);
    EXPECT_EQ(ParseDecimal("8655.5"), 8655.5);
    EXPECT_EQ(ParseDecimal("-15"), -15.0);
    EXPECT_EQ(ParseDecimal("wide"), std::nullopt);
}

}  // namespace
}  // namespace morva
