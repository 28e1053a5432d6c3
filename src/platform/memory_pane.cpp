/*
 * Stores pane lines flat, in one byte string and deques of runs and lines, with places counted
 * since the last clear so that dropping lines at the front never rewrites later entries.
 * appendLine records each run's start within its line, line() subtracts the erased and dropped
 * counts to find a line's bytes and runs in place, and LineView cuts runs at the next run's start.
 * The copying readers rebuild PaneLines from those views for inspection.
 */
#include "platform/memory_pane.h"

#include <stdexcept>

namespace morva {

namespace {

constexpr std::string_view LineEnd = "\r\n";

// The characters a line puts in the text, in its colours: stamp, runs, then the CR LF.
Runs Pieces(const PaneLine& line) {
    Runs pieces{line.stamp};
    pieces.insert(pieces.end(), line.runs.begin(), line.runs.end());
    // The stamp makes pieces non-empty, so the CR LF joins the last run, or the stamp when the
    // line has no runs.
    pieces.back().text += LineEnd;
    return pieces;
}

std::string LineText(const PaneLine& line) {
    std::string text = line.stamp.text;
    for (const Run& run : line.runs) text += run.text;
    return text;
}

}  // namespace

MemoryPane::RunView MemoryPane::LineView::run(std::size_t index) const {
    const std::size_t start = firstRun_[static_cast<std::ptrdiff_t>(index)].start;
    // A run ends where the next one starts; the last ends at the line's end, which holds no CR LF.
    const std::size_t end =
        index + 1 < runCount_ ? firstRun_[static_cast<std::ptrdiff_t>(index + 1)].start : text_.size();
    return RunView{firstRun_[static_cast<std::ptrdiff_t>(index)].color, text_.substr(start, end - start)};
}

PaneLine MemoryPane::LineView::paneLine() const {
    const auto copy = [this](std::size_t index) {
        const RunView piece = run(index);
        return Run{piece.color, std::string(piece.text)};
    };
    PaneLine line{copy(0), {}};
    for (std::size_t i = 1; i < runCount_; ++i) line.runs.push_back(copy(i));
    return line;
}

void MemoryPane::appendRun(const Run& run, std::size_t lineStart) {
    // The start is relative to its line, so it stays true when bytes_ is trimmed at the front.
    runs_.push_back(StoredRun{run.color, bytes_.size() - lineStart});
    bytes_ += run.text;
}

void MemoryPane::appendLine(const PaneLine& line) {
    const std::size_t start = bytes_.size();
    appendRun(line.stamp, start);
    for (const Run& run : line.runs) appendRun(run, start);
    const std::size_t lineBytes = bytes_.size() - start;
    const std::size_t runCount = line.runs.size() + 1;
    lines_.push_back(
        StoredLine{bytesErased_ + start, runsDropped_ + runs_.size() - runCount, runCount, lineBytes});
    // length_ counts the CR LF that is not stored: a line of 7 bytes adds 9.
    length_ += static_cast<int>(lineBytes + LineEnd.size());
}

void MemoryPane::dropFront(int atLeast) {
    // Only whole lines go, so more than asked may go: asking for 5 from lines of 12 drops the
    // first line's 12.
    for (int dropped = 0; dropped < atLeast && !lines_.empty(); lines_.pop_front()) {
        const StoredLine& line = lines_.front();
        const int counted = static_cast<int>(line.bytes + LineEnd.size());
        dropped += counted;
        length_ -= counted;
        bytesFront_ += line.bytes;
        // The oldest line's runs are the first runCount entries of runs_, because lines and runs
        // are appended in the same order.
        runs_.erase(runs_.begin(), runs_.begin() + static_cast<std::ptrdiff_t>(line.runCount));
        runsDropped_ += line.runCount;
    }
    // The dropped bytes go once they are the larger part, so each byte is moved at most once.
    if (bytesFront_ * 2 > bytes_.size()) {
        bytes_.erase(0, bytesFront_);
        bytesErased_ += bytesFront_;
        bytesFront_ = 0;
    }
}

void MemoryPane::clear() {
    bytes_.clear();
    bytesFront_ = 0;
    // Stored places count from the last clear, so their offsets restart along with the data.
    bytesErased_ = 0;
    runsDropped_ = 0;
    runs_.clear();
    lines_.clear();
    length_ = 0;
}

MemoryPane::LineView MemoryPane::line(std::size_t index) const {
    const StoredLine& stored = lines_.at(index);
    // Bytes dropped but not yet erased still sit in bytes_, so only bytesErased_ is subtracted.
    const std::string_view text =
        std::string_view(bytes_).substr(stored.firstByte - bytesErased_, stored.bytes);
    return LineView(text, runs_.begin() + static_cast<std::ptrdiff_t>(stored.firstRun - runsDropped_),
                    stored.runCount);
}

std::vector<PaneLine> MemoryPane::paneLines() const {
    std::vector<PaneLine> result;
    result.reserve(lines_.size());
    for (std::size_t i = 0; i < lines_.size(); ++i) result.push_back(line(i).paneLine());
    return result;
}

std::vector<std::string> MemoryPane::lines() const {
    std::vector<std::string> result;
    for (const PaneLine& line : paneLines()) result.push_back(LineText(line));
    return result;
}

std::string MemoryPane::text() const {
    std::string result;
    // Each line gains its CR LF here, so the result has length() characters.
    for (const PaneLine& line : paneLines()) result += LineText(line) + std::string(LineEnd);
    return result;
}

Rgb MemoryPane::colorAt(int position) const {
    if (position < 0) throw std::out_of_range("MemoryPane::colorAt");
    for (const PaneLine& line : paneLines()) {
        for (const Run& piece : Pieces(line)) {
            // Each piece's size is subtracted until the position falls inside one; a position past
            // the end leads to the throw below.
            if (position < static_cast<int>(piece.text.size())) return piece.color;
            position -= static_cast<int>(piece.text.size());
        }
    }
    throw std::out_of_range("MemoryPane::colorAt");
}

std::vector<std::pair<Rgb, std::string>> MemoryPane::runs() const {
    std::vector<std::pair<Rgb, std::string>> result;
    for (const PaneLine& line : paneLines()) {
        for (const Run& piece : Pieces(line)) {
            // Empty pieces are skipped so that they neither start a run nor split two pieces of
            // one colour.
            if (piece.text.empty()) continue;
            // Neighbouring pieces of one colour merge, across line ends too.
            if (result.empty() || !(result.back().first == piece.color)) result.emplace_back(piece.color, "");
            result.back().second += piece.text;
        }
    }
    return result;
}

}  // namespace morva
