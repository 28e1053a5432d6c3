/*
 * Checks that a LineSplitter hands over whole lines however its input is split into pieces. It
 * also checks that a line longer than LineSplitter::MaxLine bytes is reported once and kept to its
 * first MaxLine bytes. The Split helper records delivered lines and cut notices in one vector, so
 * their order can be checked.
 */
#include "terminal/line_splitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace morva {
namespace {

using Lines = std::vector<std::string>;

constexpr std::size_t Max = LineSplitter::MaxLine;

// What a splitter made of input that came in the given pieces, "|cut|" where it said a line was cut.
Lines Split(const std::vector<std::string>& pieces, bool end = true) {
    Lines out;
    // Both callbacks push into the same vector, so a "|cut|" entry shows where the notice came
    // relative to the lines around it.
    LineSplitter splitter([&out](const std::string& line) { out.push_back(line); },
                          [&out] { out.push_back("|cut|"); });
    for (const std::string& piece : pieces) splitter.feed(piece);
    // Leaving end() out shows what is emitted before input finishes; a trailing line with no line
    // end is only delivered by end().
    if (end) splitter.end();
    return out;
}

TEST(LineSplitter, CutsAtLineEndsWhateverThePieces) {
    // Only a \r right before \n is dropped, so "a\r\rb\n" keeps both inner \r. Two bare line ends
    // give two empty lines, and no pieces give nothing.
    const struct {
        std::vector<std::string> pieces;
        Lines lines;
    } cases[] = {
        {{"one\ntwo\r\n"}, {"one", "two"}},
        {{"o", "ne\r", "\ntw", "o\n"}, {"one", "two"}},
        {{"\n\n"}, {"", ""}},
        {{"last without end"}, {"last without end"}},
        {{"a\r\rb\n"}, {"a\r\rb"}},
        {{}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Split(c.pieces), c.lines) << ::testing::PrintToString(c.pieces);
}

TEST(LineSplitter, ALineLongerThanTheBoundIsCutOnceAndTheNextLineIsWhole) {
    const std::string full(Max, 'a');
    EXPECT_EQ(Split({full + "\n"}), Lines{full}) << "exactly the bound is no cut";
    // The cut notice comes before the line, which holds its first Max bytes; "bbbb" is dropped and
    // "next" is whole.
    EXPECT_EQ(Split({full + "bbbb\nnext\n"}), (Lines{"|cut|", full, "next"}));
    // The same in many small pieces, and a line that never ends.
    std::vector<std::string> pieces(3 * Max / 1000, std::string(1000, 'a'));
    pieces.push_back("\nnext");
    EXPECT_EQ(Split(pieces), (Lines{"|cut|", full, "next"}));
    // The notice is given as soon as the bound is passed, before the line ends; with end() left
    // out nothing else comes out.
    EXPECT_EQ(Split({full, "b", std::string(Max, 'c')}, false), Lines{"|cut|"});
}

TEST(LineSplitter, EndlessInputWithoutALineEndHoldsNoMoreThanTheBound) {
    Lines out;
    LineSplitter splitter([&out](const std::string& line) { out.push_back(line); }, [] {});
    const std::string zeros(4096, '\0');
    // 4096 pieces of 4096 bytes: no line is delivered until end(), which gives only the first Max
    // bytes.
    for (int i = 0; i < 4096; ++i) splitter.feed(zeros);  // 16 MiB, as from /dev/zero
    EXPECT_TRUE(out.empty());
    splitter.end();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], std::string(Max, '\0'));
}

}  // namespace
}  // namespace morva
