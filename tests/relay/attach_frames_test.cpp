/*
 * Tests AttachFrames, which frames each message as a 4-byte big-endian length followed by its
 * bytes. Its reader gives back every message completed by the bytes fed so far. A length over
 * MaxMessageBytes marks the reader broken for good.
 */
#include "relay/attach_frames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace morva {
namespace {

using Messages = std::vector<std::string>;

TEST(AttachFrames, MessagesComeBackWholeAndInOrderHoweverTheBytesAreCut) {
    const Messages sent = {"{\"kind\":\"hello\"}", "", std::string(70000, 'x'), std::string("a\0b", 3)};
    std::string stream;
    for (const std::string& message : sent) stream += AttachFrames::frame(message);
    // Reads of 1, 3, 4 and 5 bytes cut the length header at each possible place, 4096 cuts the
    // long message, and stream.size() delivers the whole stream as one read.
    for (const std::size_t cut :
         {std::size_t{1}, std::size_t{3}, std::size_t{4}, std::size_t{5}, std::size_t{4096}, stream.size()}) {
        AttachFrames reader;
        Messages received;
        for (std::size_t at = 0; at < stream.size(); at += cut)
            for (std::string& message : reader.feed(std::string_view(stream).substr(at, cut)))
                received.push_back(std::move(message));
        EXPECT_EQ(received, sent) << "reads of " << cut << " bytes";
        EXPECT_EQ(reader.waiting(), 0u);
        EXPECT_FALSE(reader.broken());
    }
}

TEST(AttachFrames, TheLengthIsBigEndianBeforeTheMessage) {
    EXPECT_EQ(AttachFrames::frame("hi"), std::string("\0\0\0\2hi", 6));
    // 258 is 0x102, so the header's last two bytes are 1 and 2.
    EXPECT_EQ(AttachFrames::frame(std::string(258, 'a')).substr(0, 4), std::string("\0\0\1\2", 4));
}

TEST(AttachFrames, AFrameOverTheLimitBreaksTheStreamForGood) {
    AttachFrames reader;
    const std::string tooLong("\x00\x80\x00\x01", 4);  // 8 MiB + 1
    EXPECT_TRUE(reader.feed(AttachFrames::frame("before") + tooLong + AttachFrames::frame("after")) ==
                Messages{"before"});
    EXPECT_TRUE(reader.broken());
    EXPECT_TRUE(reader.feed(AttachFrames::frame("later")).empty());
    EXPECT_EQ(reader.waiting(), 0u) << "nothing is held for a broken stream";

    AttachFrames atLimit;
    // A header naming exactly the limit is held waiting for its body rather than refused.
    EXPECT_TRUE(atLimit.feed(std::string("\x00\x80\x00\x00", 4)).empty());
    EXPECT_FALSE(atLimit.broken()) << "exactly the limit is a message still to come";
    EXPECT_THROW(AttachFrames::frame(std::string(AttachFrames::MaxMessageBytes + 1, 'x')), std::length_error);
}

}  // namespace
}  // namespace morva
