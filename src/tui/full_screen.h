#pragma once

#include <functional>
#include <optional>
#include <string>

#include "tui/cell_grid.h"
#include "tui/key_decoder.h"
#include "tui/line_editor.h"
#include "tui/member_column.h"
#include "tui/member_menu.h"
#include "tui/pane_scroll.h"
#include "tui/screen_layout.h"
#include "tui/status_facts.h"
#include "tui/tui_pane.h"
#include "tui/tui_shell.h"

namespace morva {

class Bot;

// The full-screen UI's state and its keys: which part has the focus, the views of the panes, the
// member list's selection and menu, the search, the input line; and the frame that shows them all.
// It reads the bot's panes and lists and acts through the same entries as the window.
class FullScreen {
public:
    enum class Focus { Input, Members, Chat };
    struct Parts {
        Bot& bot;
        TuiPane& chat;
        TuiPane& whispers;
        MemoryMemberView& members;
        TuiShell& shell;
        const StatusFacts& status;
    };

    FullScreen(Parts parts, std::function<void()> changed);

    // One key; returns false for the key that ends the program (Ctrl+C), which the caller carries out.
    bool key(const Key& key);
    // The whole screen for that size, and where the cursor stands (row -1: hidden).
    void draw(CellGrid& grid);
    int cursorRow() const { return cursorRow_; }
    int cursorColumn() const { return cursorColumn_; }
    Focus focus() const { return focus_; }

private:
    // Keys for each state, each returning whether it used the key.
    bool menuKey(const Key& key);
    bool findKey(const Key& key);
    bool screenKey(const Key& key);
    bool membersKey(const Key& key);
    bool chatKey(const Key& key);
    bool backToInput(const Key& key);
    void inputKey(const Key& key);

    void enter();
    bool faceWord(const std::string& line);
    void startFind(const std::string& text);
    void findAgain();
    void cycleFocus(int by);
    std::vector<std::string> completions() const;

    // The pane in the chat pane's place and its view: the channel's or the conversation's.
    TuiPane& shownPane();
    PaneScroll& shownScroll();
    void drawTitle(CellGrid& grid, const Area& area);
    void drawInput(CellGrid& grid, const Area& area);
    void drawRule(CellGrid& grid, const Area& area, const std::string& label);
    StatusView statusView();

    Parts parts_;
    std::function<void()> changed_;
    Focus focus_ = Focus::Input;
    // F2 shows or hides the member list against what the screen's width chose.
    MemberList memberList_ = MemberList::Auto;
    LineEditor input_;
    PaneScroll chatScroll_, whispersScroll_;
    MemberColumn memberColumn_;
    MemberMenu menu_;
    // The search under way: its own input line while it is typed, then the text found last.
    std::optional<LineEditor> findInput_;
    std::string findText_;
    bool findFailed_ = false;
    ScreenLayout layout_;
    int cursorRow_ = -1, cursorColumn_ = 0;
};

}  // namespace morva
