/*
 * Applies decoded keys to a line of UTF-32 text with a cursor, using readline's bindings. handle
 * sorts each key by its modifiers into character, control, meta or special handling, which move
 * the cursor through the motion helpers, change text through insert, erase and kill, and pass
 * Up/Down to the history and Tab to completion. kill and handle share two flags so that kills on
 * keys in a row build up one buffer. A key the line does not take returns false, for the face to
 * use.
 */
#include "tui/line_editor.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "tui/line_motion.h"
#include "tui/text_width.h"
#include "tui/typeable.h"

namespace morva {

using Kind = Key::Kind;

bool LineEditor::handle(const Key& key) {
    // afterKill_ takes whether the previous key killed, and killing_ is cleared for this key; only
    // kill sets it again, so a cursor move or a yank between two Ctrl+K ends the run.
    afterKill_ = std::exchange(killing_, false);
    if (key.kind == Kind::Char) return character(key);
    if (key.kind == Kind::Backspace && key.alt && !key.ctrl) {
        kill(WordStart(text_, cursor_), cursor_, false);
        return true;
    }
    if (key.ctrl && !key.alt && !key.shift && (key.kind == Kind::Left || key.kind == Kind::Right)) {
        cursor_ = key.kind == Kind::Left ? WordStart(text_, cursor_) : WordEnd(text_, cursor_);
        return true;
    }
    // Shift+Tab comes as BackTab, with Shift or without.
    if (key.ctrl || key.alt || (key.shift && key.kind != Kind::BackTab)) return false;
    return special(key);
}

void LineEditor::insert(std::u32string_view text) {
    std::u32string typed;
    std::ranges::copy_if(text, std::back_inserter(typed), IsTypeable);
    // The room left is MaxLength less the current length, and the inner min keeps it from wrapping
    // below zero: with 32765 characters held, a five-character paste keeps its first two.
    typed.resize(std::min(typed.size(), MaxLength - std::min(MaxLength, text_.size())));
    text_.insert(cursor_, typed);
    cursor_ += typed.size();
}

std::string LineEditor::line() const {
    return EncodeUtf8(text_);
}

std::string LineEditor::take() {
    std::string sent = line();
    // Remembered before clearing; the history skips an empty line and restarts its walk from the
    // new empty line.
    history_.remember(text_);
    text_.clear();
    cursor_ = 0;
    return sent;
}

bool LineEditor::character(const Key& key) {
    // Ctrl+Alt with a character has no binding here and is reported as not taken.
    if (key.ctrl && key.alt) return false;
    if (key.ctrl) return control(key.ch);
    if (key.alt) return meta(key.ch);
    insert(std::u32string_view(&key.ch, 1));
    return true;
}

bool LineEditor::control(char32_t letter) {
    switch (letter) {
        case U'a':
            cursor_ = 0;
            return true;
        case U'e':
            cursor_ = text_.size();
            return true;
        case U'b':
            cursor_ = PreviousStop(text_, cursor_);
            return true;
        case U'f':
            cursor_ = NextStop(text_, cursor_);
            return true;
        // Ctrl+D deletes one character with its marks, as Delete does, and leaves the kill buffer
        // alone.
        case U'd':
            erase(cursor_, NextStop(text_, cursor_));
            return true;
        case U'k':
            kill(cursor_, text_.size(), true);
            return true;
        case U'u':
            kill(0, cursor_, false);
            return true;
        case U'w':
            kill(BlankWordStart(text_, cursor_), cursor_, false);
            return true;
        // The yank goes through insert, so it is filtered and cut to the room left, and it does
        // not set killing_: a kill after it starts a new buffer.
        case U'y':
            insert(killed_);
            return true;
        default:
            return false;
    }
}

// readline binds Alt with either case of the letter.
bool LineEditor::meta(char32_t letter) {
    switch (letter) {
        case U'b':
        case U'B':
            cursor_ = WordStart(text_, cursor_);
            return true;
        case U'f':
        case U'F':
            cursor_ = WordEnd(text_, cursor_);
            return true;
        case U'd':
        case U'D':
            kill(cursor_, WordEnd(text_, cursor_), true);
            return true;
        default:
            return false;
    }
}

bool LineEditor::special(const Key& key) {
    switch (key.kind) {
        case Kind::Left:
            cursor_ = PreviousStop(text_, cursor_);
            return true;
        case Kind::Right:
            cursor_ = NextStop(text_, cursor_);
            return true;
        case Kind::Home:
            cursor_ = 0;
            return true;
        case Kind::End:
            cursor_ = text_.size();
            return true;
        case Kind::Backspace:
            erase(PreviousStop(text_, cursor_), cursor_);
            return true;
        case Kind::Delete:
            erase(cursor_, NextStop(text_, cursor_));
            return true;
        case Kind::Up:
            // The history keeps the current text as the draft when the walk leaves it; Up and Down
            // are taken even when there is nothing further to show.
            if (auto older = history_.older(text_)) show(std::move(*older));
            return true;
        case Kind::Down:
            if (auto newer = history_.newer()) show(std::move(*newer));
            return true;
        case Kind::Tab:
        case Kind::BackTab:
            return tab(key);
        default:
            return false;
    }
}

// As in the window, Tab in a line with text completes and Shift+Tab does nothing, so that what is typed
// next does not go elsewhere; in an empty line both move the focus.
bool LineEditor::tab(const Key& key) {
    if (text_.empty()) return false;
    if (key.kind == Kind::Tab) completion_.complete(text_, cursor_);
    return true;
}

void LineEditor::show(std::u32string line) {
    text_ = std::move(line);
    cursor_ = text_.size();
}

void LineEditor::erase(std::size_t from, std::size_t to) {
    // Callers pass from <= to within the text; Backspace at 0 gives erase(0, 0), which changes
    // nothing.
    text_.erase(from, to - from);
    cursor_ = from;
}

// readline adds a kill that follows a kill to the buffer: after it when it cut forward, before it
// when backward; a kill of nothing leaves the buffer alone and still counts as one.
void LineEditor::kill(std::size_t from, std::size_t to, bool forward) {
    killing_ = true;
    if (from == to) return;
    const std::u32string cut = text_.substr(from, to - from);
    // Example: in "foo bar baz" with the cursor at the end, Ctrl+W cuts "baz" into a fresh buffer;
    // a second Ctrl+W cuts "bar " and puts it in front, giving "bar baz".
    if (!afterKill_) {
        killed_ = cut;
    } else if (forward) {
        killed_ += cut;
    } else {
        killed_.insert(0, cut);
    }
    erase(from, to);
}

}  // namespace morva
