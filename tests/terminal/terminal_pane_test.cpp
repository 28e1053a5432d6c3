/*
 * Checks TerminalPane, which prints each appended PaneLine through a LinePrinter, prefixed with
 * the pane's own text, and keeps a length count for trimming. Without a Deferred each line reaches
 * the stream at once; with one, output waits until the deferred flush runs. Colour escapes and
 * screen clearing are written only when the printer is told that it writes to a terminal.
 */
#include "terminal/terminal_pane.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "output/palette.h"
#include "support/captured_output.h"
#include "support/virtual_clock.h"

namespace morva {
namespace {

using testing::CapturedOutput;

// Every line starts with the same 14-character stamp run, which the length counts below depend on.
PaneLine Line(Runs runs) {
    return PaneLine{Run{ColorTimeStamp, "[09:05:07.03] "}, std::move(runs)};
}

TEST(TerminalPane, PrintsEachLineTheMomentItIsAppended) {
    CapturedOutput out;
    LinePrinter printer(out.file(), false);
    TerminalPane pane(printer, "[whispers] ");
    pane.appendLine(
        Line({{ColorWhisperFrom, "Whisper from: "}, {ColorUserName, "bob: "}, {ColorWhite, "hi"}}));
    // With colours off, the runs are joined as plain text after the prefix and the stamp, one line
    // each.
    EXPECT_EQ(out.flushed(), "[whispers] [09:05:07.03] Whisper from: bob: hi\n");
    pane.appendLine(Line({{ColorWhite, "second"}}));
    EXPECT_EQ(out.flushed(),
              "[whispers] [09:05:07.03] Whisper from: bob: hi\n[whispers] [09:05:07.03] second\n");
}

TEST(TerminalPane, WithAFlushTheLinesOfOneTurnReachTheStreamWhenTheTurnIsDone) {
    CapturedOutput out;
    testing::VirtualClock clock;
    const std::unique_ptr<Deferred> flush = clock.makeDeferred();
    LinePrinter printer(out.file(), false, flush.get());
    TerminalPane pane(printer, "");
    pane.appendLine(Line({{ColorWhite, "one"}}));
    pane.appendLine(Line({{ColorWhite, "two"}}));
    EXPECT_EQ(out.flushed(), "");
    // Advancing the clock runs the deferred flush, and both lines come out together.
    clock.advance(0);
    EXPECT_EQ(out.flushed(), "[09:05:07.03] one\n[09:05:07.03] two\n");
}

TEST(TerminalPane, CountsItsLinesForTheTrimLikeAMemoryPane) {
    CapturedOutput out;
    LinePrinter printer(out.file(), false);
    TerminalPane pane(printer, "");
    pane.appendLine(Line({{ColorWhite, "one"}}));
    pane.appendLine(Line({{ColorWhite, "two"}}));
    // Each line counts 14 for the stamp, 3 for its text and 2 more, 19 in all.
    EXPECT_EQ(pane.length(), 2 * (14 + 3 + 2));
    pane.dropFront(1);
    EXPECT_EQ(pane.length(), 14 + 3 + 2);
    pane.clear();
    EXPECT_EQ(pane.length(), 0);
    // With colours off, clear() writes nothing either.
    EXPECT_EQ(out.flushed(), "[09:05:07.03] one\n[09:05:07.03] two\n") << "dropping prints nothing";
}

// //clear on a terminal leaves a clean screen; a pipe or a file keeps every line it was given.
TEST(TerminalPane, ClearingClearsTheScreenOfATerminalOnly) {
    for (const bool terminal : {true, false}) {
        CapturedOutput out;
        LinePrinter printer(out.file(), terminal);
        TerminalPane pane(printer, "");
        pane.clear();
        // The ANSI sequences for cursor home and erase display.
        EXPECT_EQ(out.flushed(), terminal ? "\x1b[H\x1b[2J" : "");
    }
}

// A run list and what must follow the stamp when printed: a lone Windows-1252 byte comes out in
// its UTF-8 form, while UTF-8 text passes through unchanged.
struct ColourCase {
    const char* name;
    Runs runs;
    std::string printed;
};

class PrintedInColour : public ::testing::TestWithParam<ColourCase> {};

TEST_P(PrintedInColour, SetsEachRunsColourAndResetsAtTheEnd) {
    CapturedOutput out;
    LinePrinter printer(out.file(), true);
    TerminalPane pane(printer, "> ");
    pane.appendLine(Line(GetParam().runs));
    // The prefix is printed without colour and the stamp in ColorTimeStamp as a 24-bit foreground
    // escape. Each run's colour follows, with one reset before the newline; with no runs only the
    // stamp and the reset appear.
    EXPECT_EQ(out.flushed(), "> \x1b[38;2;111;111;111m[09:05:07.03] " + GetParam().printed + "\x1b[0m\n");
}

INSTANTIATE_TEST_SUITE_P(
    Lines, PrintedInColour,
    ::testing::Values(ColourCase{"Windows1252", {{ColorRed, "caf\xE9"}}, "\x1b[38;2;255;0;0mcaf\xC3\xA9"},
                      ColourCase{"Utf8",
                                 {{ColorRed, "caf\xC3\xA9 "}, {RGB(1, 2, 3), "\xE9"}},
                                 "\x1b[38;2;255;0;0mcaf\xC3\xA9 \x1b[38;2;1;2;3m\xC3\xA9"},
                      // An empty run shows nothing, but the last run's colour is always set.
                      ColourCase{"EmptyRuns",
                                 {{ColorRed, "a"}, {RGB(1, 2, 3), ""}, {RGB(4, 5, 6), ""}},
                                 "\x1b[38;2;255;0;0ma\x1b[38;2;4;5;6m"},
                      ColourCase{"NoRuns", {}, ""}),
    [](const ::testing::TestParamInfo<ColourCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace morva
