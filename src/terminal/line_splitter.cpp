/*
 * Collects bytes into pending_ up to each LF, drops one CR before it, and hands the line to
 * onLine_. take caps pending_ at MaxLine and fires onCut_ once per line; finishLine resets cut_.
 */
#include "terminal/line_splitter.h"

namespace morva {

void LineSplitter::feed(std::string_view bytes) {
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        take(bytes.substr(0, end));
        if (end == std::string_view::npos) return;
        finishLine();
        bytes.remove_prefix(end + 1);
    }
}

void LineSplitter::end() {
    if (!pending_.empty()) finishLine();
}

void LineSplitter::take(std::string_view part) {
    const std::size_t room = MaxLine - pending_.size();
    pending_.append(part.substr(0, room));
    if (part.size() <= room || cut_) return;
    cut_ = true;
    onCut_();
}

void LineSplitter::finishLine() {
    if (!pending_.empty() && pending_.back() == '\r') pending_.pop_back();
    // clear() is still needed: a moved-from string is left in an unspecified state.
    const std::string line = std::move(pending_);
    pending_.clear();
    cut_ = false;
    onLine_(line);
}

}  // namespace morva
