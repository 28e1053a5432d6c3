#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace morva {

// Tab completion as the window's input line does it: the word before the cursor becomes the first
// name that starts with what was typed, in any case; Tab again, with the cursor still after the name
// shown, puts the next match in its place, and round again.
class NameCompletion {
public:
    // Where the names come from, asked at each new completion: the channel's members and the "//"
    // action words (a word typed with "//" matches only those).
    using Names = std::function<std::vector<std::string>()>;

    void setNames(Names names) { names_ = std::move(names); }
    // Completes the word before cursor in text; false, with both unchanged, when nothing matches.
    bool complete(std::u32string& text, std::size_t& cursor);

private:
    bool continues(const std::u32string& text, std::size_t cursor) const;
    void start(const std::u32string& text, std::size_t cursor);

    Names names_;
    // The completion under way: the word as typed, where it starts, the matches and the one shown.
    std::u32string typedWord_;
    std::size_t wordStart_ = 0;
    std::vector<std::u32string> matches_;
    std::optional<std::size_t> shown_;
};

}  // namespace morva
