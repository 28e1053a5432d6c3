#include "tui/key_decoder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace morva {

// Keys in gtest's messages as "ctrl+alt+shift+kind:code point".
void PrintTo(const Key& key, std::ostream* out) {
    *out << (key.ctrl ? "ctrl+" : "") << (key.alt ? "alt+" : "") << (key.shift ? "shift+" : "")
         << static_cast<int>(key.kind);
    if (key.kind == Key::Kind::Char) *out << ":U+" << std::hex << static_cast<unsigned>(key.ch) << std::dec;
}

namespace {

using Kind = Key::Kind;
using Keys = std::vector<Key>;

Key Plain(Kind kind) {
    return Key{.kind = kind};
}
Key Ctrl(Kind kind) {
    return Key{.kind = kind, .ctrl = true};
}
Key Alt(Kind kind) {
    return Key{.kind = kind, .alt = true};
}
Key Shift(Kind kind) {
    return Key{.kind = kind, .shift = true};
}
Key Char(char32_t c) {
    return Key{.ch = c};
}
Key CtrlChar(char32_t c) {
    return Key{.ch = c, .ctrl = true};
}
Key AltChar(char32_t c) {
    return Key{.ch = c, .alt = true};
}

struct Case {
    std::string bytes;
    Keys keys;
};

// Each terminal family's keys, and what must never come out as typed text.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        // Plain bytes and control keys.
        {"a", {Char(U'a')}},
        {"\x01", {CtrlChar(U'a')}},
        {"\x1a", {CtrlChar(U'z')}},
        {std::string(1, '\0'), {CtrlChar(U' ')}},
        {"\x1f", {CtrlChar(U'_')}},
        {"\t", {Plain(Kind::Tab)}},
        {"\r", {Plain(Kind::Enter)}},
        {"\n", {Plain(Kind::Enter)}},
        {"\x7f", {Plain(Kind::Backspace)}},
        {"\x08", {Plain(Kind::Backspace)}},
        {"ab\x1b[Ac", {Char(U'a'), Char(U'b'), Plain(Kind::Up), Char(U'c')}},
        // Alt as a leading ESC.
        {"\x1b"
         "b",
         {AltChar(U'b')}},
        {"\x1b\x7f", {Alt(Kind::Backspace)}},
        {"\x1b\x01", {Key{.ch = U'a', .ctrl = true, .alt = true}}},
        {"\x1b\xc3\xa9", {AltChar(U'\u00e9')}},
        {"\x1b\x1b"
         "x",
         {Alt(Kind::Escape), Char(U'x')}},
        // xterm and VTE, normal and application cursor keys.
        {"\x1b[A", {Plain(Kind::Up)}},
        {"\x1bOA", {Plain(Kind::Up)}},
        {"\x1b[B\x1bOB\x1b[C\x1bOD",
         {Plain(Kind::Down), Plain(Kind::Down), Plain(Kind::Right), Plain(Kind::Left)}},
        {"\x1b[1;2A", {Shift(Kind::Up)}},
        {"\x1b[1;3D", {Alt(Kind::Left)}},
        {"\x1b[1;5C", {Ctrl(Kind::Right)}},
        {"\x1b[1;6C", {Key{.kind = Kind::Right, .ctrl = true, .shift = true}}},
        {"\x1b[1;9C", {Alt(Kind::Right)}},  // Meta
        {"\x1b[H", {Plain(Kind::Home)}},
        {"\x1bOH", {Plain(Kind::Home)}},
        {"\x1b[F", {Plain(Kind::End)}},
        {"\x1bOF", {Plain(Kind::End)}},
        {"\x1b[5~", {Plain(Kind::PageUp)}},
        {"\x1b[6~", {Plain(Kind::PageDown)}},
        {"\x1b[5;2~", {Shift(Kind::PageUp)}},
        {"\x1b[3~", {Plain(Kind::Delete)}},
        {"\x1b[2~", {Plain(Kind::Insert)}},
        {"\x1bOQ", {Plain(Kind::F2)}},
        {"\x1b[12~", {Plain(Kind::F2)}},
        {"\x1b[1;2P", {Shift(Kind::F1)}},
        {"\x1b[15~\x1b[17~\x1b[21~\x1b[23~\x1b[24~",
         {Plain(Kind::F5), Plain(Kind::F6), Plain(Kind::F10), Plain(Kind::F11), Plain(Kind::F12)}},
        {"\x1b[Z", {Plain(Kind::BackTab)}},
        {"\x1bO5C", {Ctrl(Kind::Right)}},  // the modifier alone in SS3
        // tmux, screen and the Linux console.
        {"\x1b[1~", {Plain(Kind::Home)}},
        {"\x1b[4~", {Plain(Kind::End)}},
        {"\x1b[[A", {Plain(Kind::F1)}},
        {"\x1b[[B", {Plain(Kind::F2)}},
        {"\x1b[[E", {Plain(Kind::F5)}},
        // rxvt.
        {"\x1b[7~", {Plain(Kind::Home)}},
        {"\x1b[8~", {Plain(Kind::End)}},
        {"\x1b[11~", {Plain(Kind::F1)}},
        {"\x1b[a", {Shift(Kind::Up)}},
        {"\x1b[d", {Shift(Kind::Left)}},
        {"\x1bOc", {Ctrl(Kind::Right)}},
        {"\x1b[5^", {Ctrl(Kind::PageUp)}},
        {"\x1b[3$", {Shift(Kind::Delete)}},
        {"\x1b[7@", {Key{.kind = Kind::Home, .ctrl = true, .shift = true}}},
        {"\x1b\x1b[A", {Alt(Kind::Up)}},
        // The keypad in application mode.
        {"\x1bOM", {Plain(Kind::Enter)}},
        {"\x1bOk\x1bOp\x1bOy", {Char(U'+'), Char(U'0'), Char(U'9')}},
        // UTF-8.
        {"\xc3\xa9", {Char(U'\u00e9')}},
        {"\xe4\xbd\xa0", {Char(U'\u4f60')}},
        {"\xf0\x9f\x98\x80", {Char(U'\U0001F600')}},
        // Sequences that are no key are dropped whole.
        {"\x1b[99~x", {Char(U'x')}},
        {"\x1b[?1;2c", {}},     // a terminal's answer to a query
        {"\x1b[<0;10;5M", {}},  // a mouse report
        {"\x1b[I\x1b[O", {}},   // focus in and out
        {"\x1b[1;2;3A", {}},    // too many numbers
        {"\x1b[2A", {}},        // a cursor key's first number is 1
        {"\x1b[200~hi", {Char(U'h'), Char(U'i')}},
        {"\x1b[[Z", {}},
        {"\x1bOz", {}},
        {"\x1b[" + std::string(100, '1') + "~x", {Char(U'x')}},  // overlong
        {"\x1b[" + std::string(15, '0') + "35~", {}},            // overlong, though its start would be a key
        // A control byte or ESC breaks off a sequence and counts as itself.
        {"\x1b[1\x1b[B", {Plain(Kind::Down)}},
        {"\x1b[1;\x03", {CtrlChar(U'c')}},
        {"\x1bO\x7f", {Plain(Kind::Backspace)}},
        // Broken UTF-8 bytes are dropped, the next good one is kept.
        {"\xff", {}},
        {"\x80"
         "a",
         {Char(U'a')}},
        {"\xc3"
         "a",
         {Char(U'a')}},
        {"\xe4\xbd"
         "b",
         {Char(U'b')}},
        {"\xe4\xbd\xe4\xbd\xa0", {Char(U'\u4f60')}},
        {"\xc0\xaf", {}},          // overlong
        {"\xe0\x80\xaf", {}},      // overlong
        {"\xed\xa0\x80", {}},      // a surrogate
        {"\xf4\x90\x80\x80", {}},  // past U+10FFFF
        {"\xc2\x85\xc2\x9b", {}},  // C1 controls
    };
    return cases;
}

TEST(KeyDecoder, BytesOfEachTerminalFamilyToKeys) {
    for (const Case& c : Cases()) {
        KeyDecoder decoder;
        EXPECT_EQ(decoder.feed(c.bytes), c.keys) << ::testing::PrintToString(c.bytes);
        EXPECT_FALSE(decoder.pending()) << ::testing::PrintToString(c.bytes);
    }
}

// A read may end anywhere, inside a sequence or a character: the keys are the same.
TEST(KeyDecoder, AReadThatEndsAnywhereGivesTheSameKeys) {
    for (const Case& c : Cases()) {
        for (std::size_t cut = 1; cut < c.bytes.size(); ++cut) {
            KeyDecoder decoder;
            Keys keys = decoder.feed(std::string_view(c.bytes).substr(0, cut));
            const Keys rest = decoder.feed(std::string_view(c.bytes).substr(cut));
            keys.insert(keys.end(), rest.begin(), rest.end());
            EXPECT_EQ(keys, c.keys) << ::testing::PrintToString(c.bytes) << " cut at " << cut;
        }
    }
}

TEST(KeyDecoder, WhatAPauseMakesOfAnUnfinishedEnd) {
    const struct {
        std::string bytes;
        Keys beforePause, atPause;
    } cases[] = {
        {"\x1b", {}, {Plain(Kind::Escape)}},
        {"a\x1b", {Char(U'a')}, {Plain(Kind::Escape)}},
        {"\x1b\x1b", {}, {Alt(Kind::Escape)}},
        {"\x1b[", {}, {}},
        {"\x1bO", {}, {}},
        {"\x1b[1;5", {}, {}},
        {"\x1b[[", {}, {}},
        {"\xe4\xbd", {}, {}},
        {"\x1b\xe4", {}, {}},
    };
    for (const auto& c : cases) {
        KeyDecoder decoder;
        EXPECT_EQ(decoder.feed(c.bytes), c.beforePause) << ::testing::PrintToString(c.bytes);
        EXPECT_TRUE(decoder.pending());
        EXPECT_EQ(decoder.flushPending(), c.atPause) << ::testing::PrintToString(c.bytes);
        EXPECT_FALSE(decoder.pending());
        // What comes after the pause starts afresh: "A" is a letter, not the end of a sequence.
        EXPECT_EQ(decoder.feed("A"), Keys{Char(U'A')});
    }
}

TEST(KeyDecoder, AnEndlessSequenceKeepsNoMoreThanItsCap) {
    KeyDecoder decoder;
    decoder.feed("\x1b[");
    for (int read = 0; read < 1000; ++read) {
        EXPECT_EQ(decoder.feed("1;1;1;1;1;"), Keys{});
        ASSERT_LE(decoder.held(), KeyDecoder::MaxSequence);
    }
    EXPECT_TRUE(decoder.pending());
    EXPECT_EQ(decoder.feed("~q"), Keys{Char(U'q')});
    EXPECT_EQ(decoder.held(), 0u);
}

}  // namespace
}  // namespace morva
