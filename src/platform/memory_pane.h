#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/pane.h"

namespace morva {

// A pane held in memory as whole lines. Its text is each line's stamp and runs ended by CR LF, so
// a line counts its bytes plus 2; the CR LF takes the colour of the line's last run. The terminal
// pane builds on it and the tests read it back.
class MemoryPane : public Pane {
private:
    // A pane is appended to for every line shown, so its lines are kept flat, without an allocation
    // per line: all their bytes in one string, their runs as colour and start, the stamp first.
    struct StoredRun {
        Rgb color;
        std::size_t start = 0;  // from the start of its line
    };
    using RunIterator = std::deque<StoredRun>::const_iterator;

public:
    // One run of a stored line: valid until the pane changes.
    struct RunView {
        Rgb color;
        std::string_view text;
    };

    // One stored line, read in place: valid until the pane changes.
    class LineView {
    public:
        // Run 0 is the stamp.
        std::size_t runCount() const { return runCount_; }
        RunView run(std::size_t index) const;
        // The stamp's and the runs' bytes together.
        std::string_view text() const { return text_; }
        PaneLine paneLine() const;

    private:
        friend class MemoryPane;
        LineView(std::string_view text, RunIterator firstRun, std::size_t runCount)
            : text_(text), firstRun_(firstRun), runCount_(runCount) {}

        std::string_view text_;
        RunIterator firstRun_;
        std::size_t runCount_;
    };

    void appendLine(const PaneLine& line) override;
    int length() const override { return length_; }
    void dropFront(int atLeast) override;
    void clear() override;

    // The lines held, oldest first; line(0) is the oldest. Reading one takes the same time whatever
    // the number of lines.
    std::size_t lineCount() const { return lines_.size(); }
    LineView line(std::size_t index) const;

    // The lines as appended, oldest first.
    std::vector<PaneLine> paneLines() const;
    // Each line's text, stamp included, without its CR LF.
    std::vector<std::string> lines() const;
    // The whole text: length() characters.
    std::string text() const;
    // The colour of one character of the text.
    Rgb colorAt(int position) const;
    // The text as (colour, text) runs of equal colour, in order.
    std::vector<std::pair<Rgb, std::string>> runs() const;

private:
    // Bytes and runs are counted from the last clear, so that a line's place stays true while those
    // before it go.
    struct StoredLine {
        std::size_t firstByte = 0;
        std::size_t firstRun = 0;
        std::size_t runCount = 0;  // the stamp included
        std::size_t bytes = 0;     // without the CR LF
    };

    void appendRun(const Run& run, std::size_t lineStart);

    std::string bytes_;
    // The bytes before it belong to lines dropped already.
    std::size_t bytesFront_ = 0;
    // Bytes taken off the front of bytes_, and runs off the front of runs_, since the last clear.
    std::size_t bytesErased_ = 0;
    std::size_t runsDropped_ = 0;
    std::deque<StoredRun> runs_;
    std::deque<StoredLine> lines_;
    int length_ = 0;
};

}  // namespace morva
