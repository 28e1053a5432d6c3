/*
 * Turns keys into actions for the full-screen UI. key offers each key in turn to the open menu,
 * the search line, the screen-wide keys, the focused member list or chat view, and finally the
 * input line, and the first one that uses it wins. Enter sends the input line to the shown
 * conversation, a terminal action, or the channel. The pane and view acted on follow whichever
 * conversation Conversations shows. After every key except Ctrl+C, changed_ asks for a redraw.
 */
#include "tui/full_screen.h"

#include "bot/bot.h"
#include "bot/operator_actions.h"
#include "chat/whisper_window_actions.h"
#include "moderation/input_enter.h"
#include "platform/blanks.h"
#include "platform/display_text.h"
#include "terminal/terminal_actions.h"
#include "tui/text_width.h"

namespace morva {

namespace {

bool IsCtrl(const Key& key, char32_t letter) {
    return key.kind == Key::Kind::Char && key.ctrl && !key.alt && key.ch == letter;
}

bool IsAlt(const Key& key, Key::Kind kind) {
    return key.kind == kind && key.alt && !key.ctrl;
}

// The words of the full-screen UI itself, which the bot's "//" actions do not have.
constexpr std::string_view FindWord = "//find";
constexpr std::string_view CloseWord = "//close";

}  // namespace

FullScreen::FullScreen(Parts parts, std::function<void()> changed)
    : parts_(parts), changed_(std::move(changed)) {
    // Completions are built each time the editor asks, so the names follow the channel's members
    // at that moment.
    input_.setCompletions([this] { return completions(); });
}

// Names come in this order: the channel members' display names, then "//" with the first word of
// each action command, then the face's own words.
std::vector<std::string> FullScreen::completions() const {
    std::vector<std::string> names;
    for (const Member& member : parts_.bot.chat.channel().ChannelUsers())
        names.push_back(DisplayText(member.name));
    const CommandRegistry actions = OperatorCommands(parts_.bot);
    for (const CommandEntry& entry : actions.entries())
        if (entry.source == Source::Action) names.push_back("//" + std::string(entry.words.front()));
    names.emplace_back(FindWord);
    names.emplace_back(CloseWord);
    return names;
}

TuiPane& FullScreen::shownPane() {
    Conversations::Conversation* conversation = parts_.shell.conversations().shownConversation();
    return conversation ? conversation->pane : parts_.chat;
}

PaneScroll& FullScreen::shownScroll() {
    Conversations::Conversation* conversation = parts_.shell.conversations().shownConversation();
    return conversation ? conversation->scroll : chatScroll_;
}

bool FullScreen::key(const Key& key) {
    // Returns before changed_, so the caller can end the program without drawing.
    if (IsCtrl(key, U'c')) return false;
    // The || stops at the first handler that takes the key, so no key is used twice. An open menu
    // takes every key, and screen-wide keys work whatever has the focus.
    const bool used = menuKey(key) || findKey(key) || screenKey(key) || membersKey(key) || chatKey(key);
    if (!used) inputKey(key);
    changed_();
    return true;
}

bool FullScreen::menuKey(const Key& key) {
    // Any key other than Up, Down or Enter only closes the menu and is used up, not passed on.
    if (!menu_.isOpen()) return false;
    if (key.kind == Key::Kind::Up || key.kind == Key::Kind::Down) {
        menu_.move(key.kind == Key::Kind::Up ? -1 : 1);
    } else if (key.kind == Key::Kind::Enter) {
        const MemberPopupEntry* chosen = menu_.highlighted();
        // The menu closes before the chosen entry runs, so the action never finds it still open.
        menu_.close();
        if (chosen) chosen->run(parts_.bot);
    } else {
        menu_.close();
    }
    return true;
}

bool FullScreen::screenKey(const Key& key) {
    Conversations& conversations = parts_.shell.conversations();
    if (key.kind == Key::Kind::F2) {
        // F2 flips what the last frame showed: a list that had an area becomes Hidden, and one
        // that had none becomes Shown. A hidden list also loses the focus.
        memberList_ = layout_.members.empty() ? MemberList::Shown : MemberList::Hidden;
        if (memberList_ == MemberList::Hidden && focus_ == Focus::Members) focus_ = Focus::Input;
    } else if (key.kind == Key::Kind::PageUp || key.kind == Key::Kind::PageDown) {
        if (key.kind == Key::Kind::PageUp)
            shownScroll().pageUp(shownPane(), layout_.chat);
        else
            shownScroll().pageDown(shownPane(), layout_.chat);
    } else if ((key.kind == Key::Kind::Up || key.kind == Key::Kind::Down) && key.shift) {
        if (key.kind == Key::Kind::Up)
            shownScroll().lineUp(shownPane(), layout_.chat);
        else
            shownScroll().lineDown(shownPane(), layout_.chat);
    } else if (key.kind == Key::Kind::Char && key.alt && !key.ctrl && key.ch >= U'0' && key.ch <= U'9') {
        const std::vector<int> open = conversations.openSlots();
        // Alt+0 shows the channel and Alt+n the n-th open slot in slot order. With slots 2 and 5
        // open, Alt+2 shows slot 5, and Alt+3 does nothing.
        const std::size_t number = key.ch - U'0';
        if (number == 0)
            conversations.show(Conversations::Channel);
        else if (number <= open.size())
            conversations.show(open[number - 1]);
    } else if (IsAlt(key, Key::Kind::Left) || IsAlt(key, Key::Kind::Right)) {
        conversations.cycle(key.kind == Key::Kind::Left ? -1 : 1);
    } else if (key.kind == Key::Kind::Tab && focus_ != Focus::Input) {
        cycleFocus(1);
    } else if (key.kind == Key::Kind::BackTab && focus_ != Focus::Input) {
        cycleFocus(-1);
    } else {
        return false;
    }
    return true;
}

void FullScreen::cycleFocus(int by) {
    const bool members = !layout_.members.empty();
    // The order matches the values of Focus, so the cast gives the index. Stepping back from Input
    // gives (0 - 1 + 3) % 3 = 2, which is Chat. Members is skipped when the list has no area;
    // Input and Chat always qualify, so the loop ends.
    const Focus order[] = {Focus::Input, Focus::Members, Focus::Chat};
    int at = static_cast<int>(focus_);
    do {
        at = (at + by + 3) % 3;
    } while (order[at] == Focus::Members && !members);
    focus_ = order[at];
}

// Escape returns to the input line; any other key is typing, which goes there too.
bool FullScreen::backToInput(const Key& key) {
    focus_ = Focus::Input;
    // Any key other than Escape reports unused, so the chain carries on to inputKey, which types
    // it.
    return key.kind == Key::Kind::Escape;
}

bool FullScreen::membersKey(const Key& key) {
    if (focus_ != Focus::Members) return false;
    if (key.kind == Key::Kind::Up || key.kind == Key::Kind::Down) {
        MemberColumn::moveSelection(parts_.members, key.kind == Key::Kind::Up ? -1 : 1);
    } else if (key.kind == Key::Kind::Enter) {
        // A selected row of 0 opens no menu.
        if (const int row = parts_.members.selectedRow())
            menu_.open(parts_.bot, parts_.members.row(row).name, parts_.shell.whisperEntryEnabled());
    } else {
        return backToInput(key);
    }
    return true;
}

bool FullScreen::chatKey(const Key& key) {
    if (focus_ != Focus::Chat) return false;
    if (key.kind == Key::Kind::Up) {
        shownScroll().lineUp(shownPane(), layout_.chat);
    } else if (key.kind == Key::Kind::Down) {
        shownScroll().lineDown(shownPane(), layout_.chat);
    } else if (key.kind == Key::Kind::End) {
        // End brings the view back to the newest lines, where it follows new ones.
        shownScroll().toBottom();
    } else {
        return backToInput(key);
    }
    return true;
}

void FullScreen::inputKey(const Key& key) {
    // Ctrl+F moves on a character while there is one to move over; at the end of the line there is
    // none, and it searches.
    if (IsCtrl(key, U'f') && input_.cursor() == input_.text().size()) return startFind({});
    // End also brings a view scrolled up back to the newest lines.
    if (key.kind == Key::Kind::End && !shownScroll().following()) shownScroll().toBottom();
    // The editor sees the key first, so Enter and Tab reach the lines below only when it leaves
    // them.
    if (input_.handle(key)) return;
    if (key.kind == Key::Kind::Enter) return enter();
    if (key.kind == Key::Kind::Tab) return cycleFocus(1);
    if (key.kind == Key::Kind::BackTab) return cycleFocus(-1);
}

void FullScreen::enter() {
    std::string line = input_.line();
    // The face's own words are handled before anything else and clear the input line.
    if (faceWord(line)) {
        input_.take();
        return;
    }
    Conversations::Conversation* conversation = parts_.shell.conversations().shownConversation();
    // While a conversation is shown, the line goes to its whisper window, never to terminal
    // actions or the channel.
    if (conversation) {
        WhisperWindowEnter(parts_.bot.chat, parts_.shell.conversations().shown(), line);
    } else if (RunTerminalAction(parts_.bot, line)) {
        line.clear();
    } else {
        EnterTypedLine(parts_.bot.chat, line);
    }
    // A line the bot kept (no connection to send it on) stays to be sent again.
    if (line.empty()) input_.take();
    // After sending, the view returns to the newest lines.
    shownScroll().toBottom();
}

bool FullScreen::faceWord(const std::string& line) {
    const std::string_view typed = TrimBlanks(line);
    // "//find" must end the line or be followed by a blank, so "//findx" is not the word. "//find
    // foo " searches for "foo", and "//find" alone opens an empty search line.
    if (typed.starts_with(FindWord) && (typed.size() == FindWord.size() || IsBlank(typed[FindWord.size()]))) {
        startFind(std::string(TrimBlanks(typed.substr(FindWord.size()))));
        return true;
    }
    // "//close" must match exactly after trimming. On the channel it does nothing but is still
    // used up. In a conversation, the core is told first and then the conversation is removed
    // here.
    if (typed != CloseWord) return false;
    Conversations& conversations = parts_.shell.conversations();
    if (conversations.shown() != Conversations::Channel) {
        const int slot = conversations.shown();
        WhisperWindowClosed(parts_.bot.chat, slot);
        conversations.close(slot);
    }
    return true;
}

// The search's own input line: Enter looks for the next older match (of the last text, while the line
// is empty), Escape ends it.
void FullScreen::startFind(const std::string& text) {
    // Replaces any search line already open. An empty text keeps findText_, so Enter on the empty
    // line repeats the last search.
    findInput_.emplace();
    findInput_->insert(DecodeUtf8(text));
    findFailed_ = false;
    if (!text.empty()) {
        findText_ = text;
        findAgain();
    }
}

void FullScreen::findAgain() {
    // findFailed_ switches the prompt to its "not found" form.
    findFailed_ = !shownScroll().findOlder(shownPane(), findText_, layout_.chat).has_value();
}

bool FullScreen::findKey(const Key& key) {
    if (!findInput_) return false;
    if (key.kind == Key::Kind::Escape) {
        findInput_.reset();
    } else if (key.kind == Key::Kind::Enter || IsCtrl(key, U'f')) {
        // An empty line repeats the last text, and with nothing searched before, the key is used
        // up with no effect.
        const std::string text = findInput_->line().empty() ? findText_ : findInput_->line();
        if (text.empty()) return true;
        // A new text restarts from the newest lines, while the same text goes on to older matches
        // from the last one.
        if (text != findText_) shownScroll().toBottom();
        findText_ = text;
        findAgain();
    } else if (!findInput_->handle(key)) {
        // Keys the search line does not use go on to the later handlers.
        return false;
    }
    return true;
}

}  // namespace morva
