/*
 * Splits a byte stream into CR LF lines and turns them into events. feed appends each chunk to one
 * buffer and records where that chunk's complete lines end. next walks those marks in order,
 * parsing lines up to each one, then giving OverlongLine for a mark that dropped a line. Bytes
 * already taken are erased only at the next feed.
 */
#include "sessions/text_lines.h"

#include "sessions/event_line.h"
#include "sessions/friend_notice.h"

namespace morva {

namespace {
constexpr std::string_view LineEnd = "\r\n";
}

void TextLines::feed(std::string_view chunk) {
    ChunkMark mark;
    dropConsumed();
    buffer_.append(chunk);
    if (skipping_) skipDroppedRest();
    if (!skipping_) {
        findLastLineEnd();
        // A tail of 65537 bytes past complete_ exceeds 65536, so it is dropped and skipping
        // begins.
        mark.overlong = buffer_.size() - complete_ > MaxPendingLine;
        if (mark.overlong) {
            keepOnlyTrailingCr();
            skipping_ = true;
        }
    }
    mark.linesEnd = complete_;
    marks_.push_back(std::move(mark));
}

std::optional<TextEvent> TextLines::next() {
    for (; firstMark_ < marks_.size(); ++firstMark_) {
        ChunkMark& mark = marks_[firstMark_];
        // firstMark_ is not advanced on a return, so the next call resumes this same chunk.
        if (auto event = nextLine(mark.linesEnd)) return event;
        if (mark.overlong) {
            mark.overlong = false;
            // Given once, after the chunk's lines; clearing the flag lets the next call move on.
            return OverlongLine{};
        }
    }
    return std::nullopt;
}

void TextLines::reset() {
    buffer_.clear();
    offset_ = scanFrom_ = complete_ = 0;
    skipping_ = false;
    marks_.clear();
    firstMark_ = 0;
}

std::optional<TextEvent> TextLines::nextLine(std::size_t linesEnd) {
    while (offset_ < linesEnd) {
        // linesEnd always lies just past a CR LF, so a line end is found before it.
        const std::size_t end = buffer_.find(LineEnd, offset_);
        const std::string_view line(buffer_.data() + offset_, end - offset_);
        offset_ = end + LineEnd.size();
        if (auto notice = ParseFriendAdded(line)) return std::move(*notice);
        if (auto event = ParseEventLine(line)) return std::move(*event);
    }
    return std::nullopt;
}

void TextLines::dropConsumed() {
    if (firstMark_ == marks_.size()) {
        marks_.clear();
        firstMark_ = 0;
    }
    if (offset_ == 0) return;
    buffer_.erase(0, offset_);
    complete_ -= offset_;
    scanFrom_ -= offset_;
    for (std::size_t i = firstMark_; i < marks_.size(); ++i) marks_[i].linesEnd -= offset_;
    offset_ = 0;
}

void TextLines::findLastLineEnd() {
    const std::size_t last = std::string_view(buffer_).substr(scanFrom_).rfind(LineEnd);
    // Example with nothing taken yet: the buffer ab CR LF cd CR, searched from 0, gives complete_
    // 4 and scanFrom_ 6. A next chunk starting with LF then finds a line end at 6, so complete_
    // becomes 8.
    if (last != std::string_view::npos) complete_ = scanFrom_ + last + LineEnd.size();
    // The next search starts at the last byte: a CR there may be the first half of a line end.
    scanFrom_ = buffer_.size() > complete_ ? buffer_.size() - 1 : complete_;
}

void TextLines::skipDroppedRest() {
    const std::size_t end = buffer_.find(LineEnd, scanFrom_);
    if (end == std::string::npos) {
        keepOnlyTrailingCr();
        return;
    }
    // The dropped line's tail goes, up to and including its CR LF; the lines before complete_ are
    // untouched.
    buffer_.erase(complete_, end + LineEnd.size() - complete_);
    scanFrom_ = complete_;
    skipping_ = false;
}

// Drops the unfinished end but for a CR at the very end, which may be the first half of a line end.
void TextLines::keepOnlyTrailingCr() {
    const bool endsWithCr = buffer_.size() > complete_ && buffer_.back() == '\r';
    buffer_.resize(complete_);
    if (endsWithCr) buffer_.push_back('\r');
    scanFrom_ = complete_;
}

}  // namespace morva
