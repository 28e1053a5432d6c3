// The frame of the full-screen UI: every part drawn from the state, for the screen's size.
#include "bot/bot.h"
#include "platform/display_text.h"
#include "tui/draw_pane.h"
#include "tui/full_screen.h"
#include "tui/text_width.h"

namespace morva {

namespace {

// Reverse video in the terminal's own colours, for the title and status bars.
const CellLook Bar{std::nullopt, false, true};
const CellLook RuleLook{RGB(128, 128, 128), false, false};

// Only the visible text of a string is decoded into code points for the grid.
std::u32string Shown(const std::string& bytes) {
    return DecodeUtf8(VisibleText(bytes));
}

}  // namespace

void FullScreen::draw(CellGrid& grid) {
    // The layout is made anew for each frame from the grid's size, so a resize shows on the next
    // draw; memberList_ overrides what the width would choose.
    layout_ = LayOutScreen(grid.rows(), grid.columns(), memberList_);
    // Without the whispers pane (config.bot's WhisperFrame off) the chat pane takes its rows.
    if (!parts_.shell.whispersPaneShown() && !layout_.whispers.empty()) {
        // The chat pane stretches down to the whispers pane's bottom, taking over the rule's rows
        // and the pane's. With chat at top 1 and whispers ending at 18, chat gets 17 rows.
        layout_.chat.rows = layout_.whispers.bottom() - layout_.chat.top;
        layout_.whispersRule = layout_.whispers = Area{};
    }
    // If a narrower screen dropped the member list, the focus goes back to the input line.
    if (focus_ == Focus::Members && layout_.members.empty()) focus_ = Focus::Input;
    grid.fill(Area{0, 0, grid.rows(), grid.columns()}, {});
    drawTitle(grid, layout_.title);

    // Matches are highlighted only while the search line is open.
    const std::optional<PaneMatch> match = findInput_ ? shownScroll().lastMatch() : std::nullopt;
    DrawPane(grid, layout_.chat, shownPane(), shownScroll(), match);
    // drawRule returns on an empty area, so no rule is drawn without the whispers pane.
    drawRule(grid, layout_.whispersRule, "whispers");
    if (!layout_.whispers.empty())
        DrawPane(grid, layout_.whispers, parts_.whispers, whispersScroll_, std::nullopt);
    // A vertical bar runs down each row of the rule column beside the member list.
    for (int row = layout_.membersRule.top; row < layout_.membersRule.bottom(); ++row)
        grid.write(row, layout_.membersRule.left, U"\u2502", RuleLook, layout_.membersRule.right());
    memberColumn_.draw(grid, layout_.members, parts_.shell.channelLabel(), parts_.members,
                       focus_ == Focus::Members);
    // The menu opens over the panes at the screen's right edge, where the list is.
    menu_.draw(
        grid, Area{layout_.chat.top, 0, layout_.chat.rows + layout_.whispers.rows + layout_.whispersRule.rows,
                   grid.columns()});

    grid.fill(layout_.status, Bar);
    // The status text is fitted to the bar's width.
    const std::string status = StatusText(parts_.status, statusView(), layout_.status.columns);
    grid.write(layout_.status.top, layout_.status.left, DecodeUtf8(status), Bar, layout_.status.right());
    drawInput(grid, layout_.input);
}

void FullScreen::drawTitle(CellGrid& grid, const Area& area) {
    if (area.empty()) return;
    grid.fill(area, Bar);
    const Conversations::Conversation* conversation = parts_.shell.conversations().shownConversation();
    const std::string& caption = conversation ? conversation->caption : parts_.shell.caption();
    grid.write(area.top, area.left + 1, Shown(caption), Bar, area.right());
}

void FullScreen::drawRule(CellGrid& grid, const Area& area, const std::string& label) {
    if (area.empty()) return;
    // A full-width line, with the label written over it two columns in and a space on each side.
    std::u32string rule(static_cast<std::size_t>(area.columns), U'\u2500');
    grid.write(area.top, area.left, rule, RuleLook, area.right());
    grid.write(area.top, area.left + 2, U" " + DecodeUtf8(label) + U" ", RuleLook, area.right());
}

StatusView FullScreen::statusView() {
    StatusView view;
    view.members = parts_.members.count();
    // Counts the lines that arrived below the view while it was scrolled up.
    view.arrivedBelow = static_cast<int>(shownScroll().arrived(shownPane()));
    Conversations& conversations = parts_.shell.conversations();
    int number = 0;
    for (const int slot : conversations.openSlots()) {
        const Conversations::Conversation* conversation = conversations.find(slot);
        const std::string* partner = parts_.bot.chat.whisperWindows().userOf(slot);
        // Conversations are numbered from 1 in slot order, the same numbers Alt with a digit uses;
        // a slot with no user gets an empty partner.
        view.conversations.push_back(
            {++number, partner ? *partner : "", conversation->unread, conversations.shown() == slot});
    }
    return view;
}

// The prompt says where Enter sends the line: to the channel, to a whisper partner, or a search.
void FullScreen::drawInput(CellGrid& grid, const Area& area) {
    // The cursor is hidden unless the input line has the focus and an area.
    cursorRow_ = -1;
    if (area.empty()) return;
    Conversations& conversations = parts_.shell.conversations();
    const std::string* partner = parts_.bot.chat.whisperWindows().userOf(conversations.shown());
    std::u32string prompt =
        partner && conversations.shown() != Conversations::Channel ? Shown(*partner) + U"> " : U"> ";
    // While a search is open, its editor and prompt take the input line's place.
    LineEditor& editor = findInput_ ? *findInput_ : input_;
    if (findInput_) prompt = findFailed_ ? U"find (not found): " : U"find: ";
    const int promptEnd =
        grid.write(area.top, area.left, prompt, CellLook{std::nullopt, true, false}, area.right());
    // The editor gets the width left after the prompt, never less than 0.
    const LineEditor::View view = editor.view(std::max(area.right() - promptEnd, 0));
    grid.write(area.top, promptEnd, view.text, {}, area.right());
    if (focus_ == Focus::Input) {
        cursorRow_ = area.top;
        // The cursor stays within the area's last column.
        cursorColumn_ = std::min(promptEnd + view.cursor, area.right() - 1);
    }
}

}  // namespace morva
