#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "tui/key_decoder.h"
#include "tui/line_history.h"
#include "tui/name_completion.h"
#include "tui/side_scroll.h"

namespace morva {

// The full-screen UI's input line, edited with readline's keys: Left/Right, Home/End, Ctrl+A/E/B/F,
// Alt+B/F and Ctrl+Left/Right by words, Backspace/Delete (and Ctrl+D), Ctrl+K/U/W, Alt+D and
// Alt+Backspace kill into a buffer that Ctrl+Y yanks back (kills in a row add up, as in readline).
// Up/Down walk the lines sent and Tab completes names, both as the window's input line does; Tab and
// Shift+Tab in an empty line are left to the face, which moves the focus on.
class LineEditor {
public:
    using View = LineView;
    // The most characters the line holds, as many as the window's input line.
    static constexpr std::size_t MaxLength = 32767;

    // Whether the key was the input line's: Enter, Page Up, F2 and the like are the face's.
    bool handle(const Key& key);
    // Puts text in at the cursor, without its control characters and only as far as the line has room.
    void insert(std::u32string_view text);

    const std::u32string& text() const { return text_; }
    std::size_t cursor() const { return cursor_; }
    // The line as UTF-8, to be entered.
    std::string line() const;
    // The line, which was sent: it is remembered for Up and the line is emptied.
    std::string take();
    // The part of the line to show in that many columns and the cursor's column in it.
    View view(int columns) { return scroll_.view(text_, cursor_, columns); }
    // Where Tab's names come from: the channel's members and the "//" action words.
    void setCompletions(NameCompletion::Names names) { completion_.setNames(std::move(names)); }

private:
    bool character(const Key& key);
    bool control(char32_t letter);
    bool meta(char32_t letter);
    bool special(const Key& key);
    bool tab(const Key& key);
    void show(std::u32string line);
    void erase(std::size_t from, std::size_t to);
    // Cuts from..to into the kill buffer; forward tells whether the text was after the cursor.
    void kill(std::size_t from, std::size_t to, bool forward);

    std::u32string text_;
    std::size_t cursor_ = 0;
    std::u32string killed_;
    // The key before this one killed (so this one's kill adds to the buffer), and this one did.
    bool afterKill_ = false;
    bool killing_ = false;
    LineHistory history_;
    NameCompletion completion_;
    SideScroll scroll_;
};

}  // namespace morva
