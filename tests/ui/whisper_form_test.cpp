/*
 * Checks whisper windows: one form per user, kept in a slot table in the chat, placed fully on the
 * main window's screen, closed with Escape, reused for a new user, and wired to send and show
 * whispers. SetUp turns on WhisperWindow in config.bot before start() and adds four members.
 * whisperWith selects a member's row and triggers the whisperWindow action, which opens a slot or
 * reuses one. WhisperWindowPlace is also checked on its own with fixed rectangles.
 */
#include "ui/whisper_form.h"
#include "ui/whisper_placement.h"

#include <gtest/gtest.h>

#include <vector>

#include <QLineEdit>
#include <QScreen>

#include "chat/chat.h"
#include "chat/event_processor.h"
#include "output/add_chat.h"
#include "output/palette.h"
#include "sessions/chat_event.h"
#include "settings/ini_text.h"
#include "support/config_text.h"
#include "support/packets.h"
#include "ui/member_list.h"
#include "ui/pane_view.h"
#include "ui_fixture.h"

namespace morva::testing {
namespace {

class WhisperFormTest : public MainWindowFixture {
protected:
    void SetUp() override {
        // The setting is written before start(), so the window loads a profile that already has
        // it.
        profile.write("config.bot", IniWrite(ValidConfig(), "Profile", "WhisperWindow", "True"));
        start();
        addMembers({"bob", "carol", "dave", "erin"});
    }

    // "Whisper Window" on a member of the list.
    void whisperWith(const std::string& name) {
        // A member's list row is its channel index plus one.
        window->memberList().selectRow(static_cast<int>(*bot().chat.channel().FindMember(name)) + 1);
        window->action("whisperWindow").trigger();
        ProcessEvents();
    }
    WhisperForm& form(int slot) {
        WhisperForm* form = window->whisperForm(slot);
        // Uses EXPECT rather than ASSERT so the failure message names the missing slot.
        EXPECT_NE(form, nullptr) << "slot " << slot;
        return *form;
    }
    void close(int slot) {
        form(slot).close();
        ProcessEvents();
    }
    // Counts the slots in the chat's whisper-window table, in use or not.
    std::size_t slotCount() const { return window->bot().chat.whisperWindows().table().size(); }
};

TEST_F(WhisperFormTest, OpensOneWindowPerUserAndReusesItWhateverTheCase) {
    whisperWith("bob");
    EXPECT_TRUE(form(0).isVisible());
    EXPECT_EQ(form(0).windowTitle(), QStringLiteral("bob: Whisper window."));
    // After one whisper only slot 0 exists.
    EXPECT_TRUE(window->whisperForm(1) == nullptr);

    // The list is rebuilt with the name in upper case. Whispering finds the same slot 0, and the
    // title keeps the name it was opened with.
    window->memberList().clear();
    addMembers({"BOB"});
    whisperWith("BOB");
    EXPECT_EQ(slotCount(), 1u);
    EXPECT_TRUE(window->whisperForm(1) == nullptr);
    EXPECT_EQ(form(0).windowTitle(), QStringLiteral("bob: Whisper window."));
}

TEST_F(WhisperFormTest, WindowsOpenWhollyOnTheMainWindowsScreen) {
    for (const char* name : {"bob", "carol", "dave", "erin"}) whisperWith(name);
    // availableGeometry leaves out panels. Each form's rectangle must lie inside it.
    const QRect free = window->screen()->availableGeometry();
    for (int slot = 0; slot < 4; ++slot) EXPECT_TRUE(free.contains(form(slot).geometry())) << slot;
}

TEST_F(WhisperFormTest, AWindowOpensBesideTheMainWindowWhenThereIsRoom) {
    const QRect free = window->screen()->availableGeometry();
    // The main window takes the top-left quarter, which leaves room to its right and below it.
    window->move(free.topLeft());
    window->resize(free.width() / 2, free.height() / 2);
    ProcessEvents();
    whisperWith("bob");
    EXPECT_FALSE(window->frameGeometry().intersects(form(0).frameGeometry()));
}

TEST(WhisperWindowPlace, SideBySideBesideTheMainWindowWhollyInsideThenFromTheTopAgain) {
    const QRect free(0, 30, 1280, 770);  // a panel above
    // A cell fits three across (3 × 417 = 1251 ≤ 1280) and two down (30 + 2 × 305 = 640; a third
    // row would end at 945, past 800).
    const QSize cell(417, 305);
    struct Case {
        const char* what;
        QRect main;
        std::vector<QPoint> places;
    };
    // Places fill a free strip in rows from its top-left, and a full strip starts again at its
    // top. With no side free, slot 6 comes back to (0,30) after 3 × 2 places. Beside a main window
    // ending at x=850 there is 430 width for one column, so slot 2 returns to the top. Below a
    // main window ending at y=330 there is room for one row of three.
    const Case cases[] = {
        {"no side has room: anywhere, in rows",
         QRect(0, 30, 1280, 770),
         {{0, 30}, {417, 30}, {834, 30}, {0, 335}, {417, 335}, {834, 335}, {0, 30}}},
        {"main window on the left: the right strip",
         QRect(0, 30, 850, 600),
         {{850, 30}, {850, 335}, {850, 30}}},
        {"main window on the right: the left strip", QRect(440, 100, 840, 500), {{0, 30}, {0, 335}, {0, 30}}},
        {"main window on top, full width: below it",
         QRect(0, 30, 1280, 300),
         {{0, 330}, {417, 330}, {834, 330}}},
    };
    for (const Case& c : cases)
        for (int slot = 0; slot < static_cast<int>(c.places.size()); ++slot) {
            const QPoint at = WhisperWindowPlace(free, c.main, cell, slot);
            EXPECT_EQ(at, c.places[slot]) << c.what << ", slot " << slot;
            // Every place keeps the whole cell on screen.
            EXPECT_TRUE(free.contains(QRect(at, cell))) << c.what << ", slot " << slot;
            // Unless the main window fills the screen, no cell may overlap it.
            EXPECT_TRUE(c.main == free || !c.main.intersects(QRect(at, cell))) << c.what << ", slot " << slot;
        }
    // A 300 × 200 screen cannot hold one 417 × 305 cell, so any slot lands at the screen's
    // top-left.
    EXPECT_EQ(WhisperWindowPlace(QRect(0, 0, 300, 200), QRect(0, 0, 100, 100), cell, 3), QPoint(0, 0))
        << "a screen too small for one";
}

TEST_F(WhisperFormTest, EscapeClosesTheWindow) {
    whisperWith("bob");
    ASSERT_TRUE(form(0).isVisible());
    // Escape sent straight to the form closes it. Slot 0 stays in the table but is marked as not
    // in use.
    PressKey(form(0), Qt::Key_Escape);
    ProcessEvents();
    EXPECT_FALSE(form(0).isVisible());
    EXPECT_FALSE(window->bot().chat.whisperWindows().table().at(0).inUse);
}

TEST_F(WhisperFormTest, ClosingTrimsTheTableFromTheEnd) {
    whisperWith("bob");
    whisperWith("carol");
    whisperWith("dave");
    ASSERT_EQ(slotCount(), 3u);

    // Closing the last slot shrinks the table by one.
    close(2);
    EXPECT_EQ(slotCount(), 2u);
    whisperWith("dave");
    ASSERT_EQ(slotCount(), 3u);

    // Closing a middle slot leaves the table as it is. Only unused slots at the end are trimmed,
    // so closing slot 2 next removes both 2 and 1.
    close(1);
    EXPECT_EQ(slotCount(), 3u) << "slot 2 is still in use";
    close(2);
    EXPECT_EQ(slotCount(), 1u);
    EXPECT_TRUE(form(0).isVisible());
}

TEST_F(WhisperFormTest, AClosedSlotIsReusedForTheNextUserWithAFreshWindow) {
    whisperWith("bob");
    whisperWith("carol");
    // Old talk in the pane and half-typed text in slot 0 must not carry over into the reused
    // window.
    AddChat(bot().output, form(0).pane(), {{ColorWhite, "old talk"}});
    form(0).inputLine().setText(QStringLiteral("half typed"));
    close(0);
    EXPECT_FALSE(form(0).isVisible());

    // erin takes the freed slot 0 instead of a new slot.
    whisperWith("erin");
    EXPECT_EQ(slotCount(), 2u);
    EXPECT_TRUE(form(0).isVisible());
    EXPECT_EQ(form(0).windowTitle(), QStringLiteral("erin: Whisper window."));
    EXPECT_EQ(form(0).paneView().toPlainText(), QString());
    EXPECT_EQ(form(0).inputLine().text(), QString());
    EXPECT_EQ(bot().chat.whisperWindows().table()[0].user, "erin");

    // Slots 0 and 1 are both in use now, so dave gets slot 2.
    whisperWith("dave");
    EXPECT_EQ(slotCount(), 3u) << "with every window in use, one more slot";
    EXPECT_EQ(form(2).windowTitle(), QStringLiteral("dave: Whisper window."));
}

TEST_F(WhisperFormTest, EnterInTheAnswerLineWhispersTheUserAndEmptiesTheLine) {
    // With Binary off, the whisper goes out as the text line compared below.
    bot().settings.editConfig().Binary = false;
    bot().connection.Bot_Connect();
    // The fake socket connects and receives a logon reply first, so the bot is logged on before
    // Enter is pressed.
    sockets.made[0]->acceptConnect();
    sockets.made[0]->receive(LoggedOnReply(false));
    whisperWith("carol");
    // Clears what the logon sent so only the whisper is compared.
    sockets.made[0]->sent.clear();
    form(0).inputLine().setText(QStringLiteral("hi there"));
    PressKey(form(0).inputLine(), Qt::Key_Return);
    EXPECT_EQ(sockets.made[0]->allSent(), "/w carol hi there\r\n");
    EXPECT_EQ(form(0).inputLine().text(), QString());
}

TEST_F(WhisperFormTest, ReceivedLinesGoToTheUsersPane) {
    whisperWith("bob");
    // Lines written to the shell's pane for slot 0 appear in form 0's own view.
    AddChat(bot().output, bot().ports.shell.whisperWindowPane(0),
            {{ColorUserName, "bob: "}, {ColorWhite, "hey"}});
    EXPECT_EQ(ViewLines(form(0).paneView()), std::vector<std::string>{"bob: hey"});
}

}  // namespace
}  // namespace morva::testing
