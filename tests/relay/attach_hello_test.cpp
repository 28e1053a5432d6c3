/*
 * Tests the hello that opens an attach session. HelloMessage writes it as JSON, and ReadHello
 * gives back either the AttachHello it names or a sentence saying why the message is not one. The
 * checks run in order: first a JSON object, then kind hello, then a version.
 */
#include "relay/attach_hello.h"

#include <gtest/gtest.h>

#include <string>

namespace morva {
namespace {

TEST(AttachHello, WhatOneSideSaysTheOtherReads) {
    const AttachHello hello{AttachProtocolVersion, "morvachat 1.0.0"};
    const auto read = ReadHello(HelloMessage(hello));
    ASSERT_TRUE(std::holds_alternative<AttachHello>(read)) << std::get<std::string>(read);
    EXPECT_EQ(std::get<AttachHello>(read), hello);
}

TEST(AttachHello, AnythingElseSaysWhyItIsNoHello) {
    const struct {
        std::string message;
        std::string why;
    } cases[] = {
        {"", "the first message is no JSON object"},
        {"{\"kind\":\"hello\"", "the first message is no JSON object"},
        {"[1,2]", "the first message is no JSON object"},
        {"{\"version\":1}", "the first message is no hello"},
        {"{\"kind\":\"snapshot\",\"version\":1}", "the first message is no hello"},
        {"{\"kind\":\"hello\"}", "the hello names no version"},
        {"{\"kind\":\"hello\",\"version\":\"1\"}", "the hello names no version"},
        {"{\"kind\":\"hello\",\"version\":1.5}", "the hello names no version"},
        {"{\"kind\":\"hello\",\"version\":0}", "the hello names no version"},
        {"{\"kind\":\"hello\",\"version\":99999999999999999999}", "the hello names no version"},
    };
    // The version must be a positive whole JSON number that fits. A string, a fraction, zero or an
    // oversized number each read as naming no version.
    for (const auto& c : cases) {
        const auto read = ReadHello(c.message);
        ASSERT_TRUE(std::holds_alternative<std::string>(read)) << c.message;
        EXPECT_EQ(std::get<std::string>(read), c.why) << c.message;
    }
}

TEST(AttachHello, AProgramNameIsOptionalAndKeptShort) {
    // A program name that is not a string is left empty rather than refusing the hello.
    const auto bare = ReadHello("{\"kind\":\"hello\",\"version\":2,\"program\":7}");
    ASSERT_TRUE(std::holds_alternative<AttachHello>(bare));
    EXPECT_EQ(std::get<AttachHello>(bare), (AttachHello{2, ""}));
    const auto longName = ReadHello(HelloMessage({1, std::string(5000, 'x')}));
    // A 5000-byte program name is cut to 200 bytes.
    EXPECT_EQ(std::get<AttachHello>(longName).program.size(), 200u);
}

TEST(AttachHello, TheRefusalNamesBothVersions) {
    EXPECT_EQ(
        VersionRefusal(1, 2),
        "The bot speaks version 1 of the attach protocol and the face version 2; they cannot work together.");
}

}  // namespace
}  // namespace morva
