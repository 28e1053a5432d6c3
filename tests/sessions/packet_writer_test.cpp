/*
 * Checks PacketWriter, whose add methods append fields to a body and whose frame call wraps that
 * body in a four-byte header and then empties it. The table shows each appender's exact bytes:
 * dwords low byte first, strings with a trailing zero byte, and raw bytes with none. The frame
 * tests fix the header as 0xFF, the id, then a two-byte little-endian length that includes the
 * header. They also show that a body too large for that length is refused and left in place.
 */
#include "sessions/packet_writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace morva {
namespace {

using namespace std::string_literals;

struct WriteCase {
    const char* name;
    std::function<void(PacketWriter&)> write;
    std::string body;
};

class PacketWriterFields : public ::testing::TestWithParam<WriteCase> {};

TEST_P(PacketWriterFields, AppendsTheFieldBytes) {
    // A fresh writer for each case, so body() holds only that case's fields.
    PacketWriter writer;
    GetParam().write(writer);
    EXPECT_EQ(writer.body(), GetParam().body);
}

// -2 is written as FE FF FF FF, its 32-bit two's complement. Fields land in call order with no
// padding between them. The last argument names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Fields, PacketWriterFields,
    ::testing::Values(
        WriteCase{"DwordLowByteFirst", [](PacketWriter& w) { w.addDword(0x12345678); }, "\x78\x56\x34\x12"s},
        WriteCase{"DwordNegative", [](PacketWriter& w) { w.addDword(-2); }, "\xFE\xFF\xFF\xFF"s},
        WriteCase{"StringGetsTerminator", [](PacketWriter& w) { w.addString("ab"); }, "ab\x00"s},
        WriteCase{"EmptyStringIsOnlyTerminator", [](PacketWriter& w) { w.addString(""); }, "\x00"s},
        WriteCase{"StringKeepsHighBytes", [](PacketWriter& w) { w.addString("\xE9\xFF"); }, "\xE9\xFF\x00"s},
        WriteCase{"BytesHaveNoTerminator", [](PacketWriter& w) { w.addBytes("68XI"); }, "68XI"s},
        WriteCase{"FieldsInOrder",
                  [](PacketWriter& w) {
                      w.addDword(2);
                      w.addString("ab");
                  },
                  "\x02\x00\x00\x00"
                  "ab\x00"s}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PacketWriterFrame, EmptyBodyIsTheBareHeader) {
    PacketWriter writer;
    // Even with nothing added, the length counts the header itself, hence 04 00.
    EXPECT_EQ(writer.frame(0x0C), "\xFF\x0C\x04\x00"s);
}

TEST(PacketWriterFrame, FramesTheBodyAndEmptiesIt) {
    PacketWriter writer;
    writer.addDword(2);
    writer.addString("ab");
    EXPECT_EQ(writer.frame(0x0C),
              "\xFF\x0C\x0B\x00\x02\x00\x00\x00"
              "ab\x00"s);
    EXPECT_EQ(writer.body(), "");
}

// 300 body bytes plus the 4-byte header give 304 = 0x130, written low byte first as 30 01.
TEST(PacketWriterFrame, LengthFieldUsesBothBytes) {
    PacketWriter writer;
    writer.addBytes(std::string(300, '\xAA'));
    const auto packet = writer.frame(0x0E);
    ASSERT_TRUE(packet.has_value());
    EXPECT_EQ(packet->substr(0, 4), "\xFF\x0E\x30\x01"s);
    EXPECT_EQ(packet->size(), 304u);
}

// A packet of 32767 bytes (0x7FFF) means MaxBodyLength is 32763, the most the length field takes
// here.
TEST(PacketWriterFrame, LargestBodyFillsTheLengthField) {
    PacketWriter writer;
    writer.addBytes(std::string(PacketWriter::MaxBodyLength, 'x'));
    const auto packet = writer.frame(0x0E);
    ASSERT_TRUE(packet.has_value());
    EXPECT_EQ(packet->substr(0, 4), "\xFF\x0E\xFF\x7F"s);
    EXPECT_EQ(packet->size(), 32767u);
}

// frame gives nullopt instead of a cut length, and body() still returns every byte that was added.
TEST(PacketWriterFrame, OversizeBodyGivesNothingAndKeepsTheBody) {
    const std::string body(PacketWriter::MaxBodyLength + 1, 'x');
    PacketWriter writer;
    writer.addBytes(body);
    EXPECT_EQ(writer.frame(0x0E), std::nullopt);
    EXPECT_EQ(writer.body(), body);
}

}  // namespace
}  // namespace morva
