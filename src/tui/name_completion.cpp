#include "tui/name_completion.h"

#include <algorithm>
#include <cwctype>

#include "tui/text_width.h"
#include "tui/typeable.h"

namespace morva {

namespace {

bool SameLetter(char32_t a, char32_t b) {
    return std::towlower(static_cast<wint_t>(a)) == std::towlower(static_cast<wint_t>(b));
}

bool StartsWithInAnyCase(std::u32string_view name, std::u32string_view prefix) {
    return name.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), name.begin(), SameLetter);
}

}  // namespace

bool NameCompletion::complete(std::u32string& text, std::size_t& cursor) {
    const bool again = continues(text, cursor);
    if (!again) {
        start(text, cursor);
        if (matches_.empty()) return false;
    }
    const std::size_t replaced = again ? matches_[*shown_].size() : typedWord_.size();
    shown_ = again ? (*shown_ + 1) % matches_.size() : 0;
    text.replace(wordStart_, replaced, matches_[*shown_]);
    cursor = wordStart_ + matches_[*shown_].size();
    return true;
}

// Tab again goes on only while the line still shows the last match with the cursor after it.
bool NameCompletion::continues(const std::u32string& text, std::size_t cursor) const {
    if (!shown_) return false;
    const std::u32string& shown = matches_[*shown_];
    return cursor == wordStart_ + shown.size() &&
           std::u32string_view(text).substr(wordStart_).starts_with(shown);
}

void NameCompletion::start(const std::u32string& text, std::size_t cursor) {
    const std::size_t blank = cursor == 0 ? std::u32string::npos : text.rfind(U' ', cursor - 1);
    wordStart_ = blank == std::u32string::npos ? 0 : blank + 1;
    typedWord_ = text.substr(wordStart_, cursor - wordStart_);
    matches_.clear();
    shown_.reset();
    if (typedWord_.empty() || !names_) return;
    for (const std::string& name : names_()) {
        std::u32string decoded = DecodeUtf8(name);
        // A name is the server's word: one with a control character would go back to it as typed.
        if (std::ranges::all_of(decoded, IsTypeable) && StartsWithInAnyCase(decoded, typedWord_))
            matches_.push_back(std::move(decoded));
    }
}

}  // namespace morva
