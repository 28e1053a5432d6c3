/*
 * Exercises the chat filter dialog opened by the window's chatFilter action: its texts, focus and
 * look, adding patterns by Enter or the add button, removing the selected row, and how it is
 * reused. Changes are checked in up to three places that must agree: the list rows, the settings'
 * filter patterns and the bytes of filter.bot, which is rewritten after each change with CRLF line
 * ends. The helpers open the dialog through the action, read the list's first column, type and
 * press Return, and select by 1-based row.
 */
#include "ui/filter_dialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "ui/member_list.h"
#include "ui_fixture.h"

namespace morva::testing {
namespace {

using Strings = std::vector<std::string>;

class FilterDialogTest : public MainWindowFixture {
protected:
    // Going through the action each time tests whether the window makes a new dialog or hands back
    // the open one.
    FilterDialog& open() {
        window->action("chatFilter").trigger();
        ProcessEvents();
        FilterDialog* dialog = window->filterDialog();
        EXPECT_NE(dialog, nullptr);
        return *dialog;
    }
    static Strings rows(FilterDialog& dialog) {
        Strings texts;
        QTreeWidget& list = dialog.filterList();
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            texts.push_back(list.topLevelItem(i)->text(0).toStdString());
        return texts;
    }
    static void type(FilterDialog& dialog, const char* text) {
        dialog.textBox().setText(QString::fromUtf8(text));
        PressKey(dialog.textBox(), Qt::Key_Return);
    }
    static void select(FilterDialog& dialog, int row) {
        // Rows are counted from 1, so row 2 is the second item.
        dialog.filterList().setCurrentItem(dialog.filterList().topLevelItem(row - 1));
    }
};

TEST_F(FilterDialogTest, ShowsTheFilterListInItsOrder) {
    profile.write("filter.bot", "*spam*\r\nbuy *\r\n");
    start();
    FilterDialog& dialog = open();
    EXPECT_TRUE(dialog.isVisible());
    // The dialog is modeless, so the main window stays usable while it is open.
    EXPECT_FALSE(dialog.isModal());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Morva Chat Filter"));
    EXPECT_EQ(dialog.filterList().headerItem()->text(0), QStringLiteral("Text"));
    EXPECT_EQ(dialog.filterList().columnCount(), 1);
    EXPECT_EQ(dialog.addButton().text(), QStringLiteral("Add To Filter"));
    EXPECT_EQ(dialog.removeButton().text(), QStringLiteral("Remove From Filter"));
    EXPECT_EQ(rows(dialog), (Strings{"*spam*", "buy *"}));
}

TEST_F(FilterDialogTest, LooksLikeTheWindowSaysWhatItDoesAndWaitsForAPattern) {
    start();
    FilterDialog& dialog = open();
    EXPECT_EQ(dialog.palette().color(QPalette::Window),
              window->centralWidget()->palette().color(QPalette::Window));
    // Focus starts in the text box, ready for a pattern.
    EXPECT_EQ(dialog.focusWidget(), &dialog.textBox());
    const auto* explanation = dialog.findChild<QLabel*>(QStringLiteral("explanation"));
    ASSERT_NE(explanation, nullptr);
    EXPECT_TRUE(explanation->text().contains(QStringLiteral("not shown in the chat")));
}

TEST_F(FilterDialogTest, ClosedTheFocusGoesBackToTheInputLine) {
    start();
    window->memberList().setFocus();
    open().close();
    ProcessEvents();
    // Closing sends focus to the input line even though the member list held it before the dialog
    // opened.
    EXPECT_EQ(window->focusWidget(), &window->inputLine());
}

TEST_F(FilterDialogTest, EnterAddsTheTextAsItStandsAndSavesAtOnce) {
    profile.write("filter.bot", "buy *\r\n");
    start();
    FilterDialog& dialog = open();
    type(dialog, "*spam*");
    EXPECT_EQ(rows(dialog), (Strings{"buy *", "*spam*"}));
    EXPECT_EQ(dialog.textBox().text(), QString());
    EXPECT_EQ(profile.read("filter.bot"), "buy *\r\n*spam*\r\n");

    // Patterns are kept exactly as typed, leading blank and unbalanced bracket included, and a
    // duplicate is appended again rather than rejected.
    type(dialog, " [unclosed");
    dialog.textBox().setText(QStringLiteral("*spam*"));
    dialog.addButton().click();
    EXPECT_EQ(rows(dialog), (Strings{"buy *", "*spam*", " [unclosed", "*spam*"}));
    EXPECT_EQ(bot().settings.filterPatterns().entries(), (Strings{"buy *", "*spam*", " [unclosed", "*spam*"}));
    EXPECT_EQ(profile.read("filter.bot"), "buy *\r\n*spam*\r\n [unclosed\r\n*spam*\r\n");
}

TEST_F(FilterDialogTest, AnEmptyBoxAddsAndWritesNothing) {
    start();
    FilterDialog& dialog = open();
    // An empty box adds nothing by Enter or by the button, so filter.bot keeps the empty content
    // start gave it.
    type(dialog, "");
    dialog.addButton().click();
    EXPECT_EQ(rows(dialog), Strings{});
    EXPECT_EQ(profile.read("filter.bot"), "") << "as the start made it";
}

TEST_F(FilterDialogTest, RemoveTakesTheSelectedRowAwayEverywhere) {
    profile.write("filter.bot", "one\r\ntwo\r\nthree\r\n");
    start();
    FilterDialog& dialog = open();
    // With no row selected Remove does nothing and leaves the file unchanged.
    dialog.removeButton().click();
    EXPECT_EQ(rows(dialog), (Strings{"one", "two", "three"})) << "nothing selected, nothing removed";
    EXPECT_EQ(profile.read("filter.bot"), "one\r\ntwo\r\nthree\r\n");

    select(dialog, 2);
    dialog.removeButton().click();
    EXPECT_EQ(rows(dialog), (Strings{"one", "three"}));
    EXPECT_EQ(bot().settings.filterPatterns().entries(), (Strings{"one", "three"}));
    EXPECT_EQ(profile.read("filter.bot"), "one\r\nthree\r\n");
}

TEST_F(FilterDialogTest, AnOpenDialogIsReusedAndAClosedOneComesBackFresh) {
    profile.write("filter.bot", "one\r\n");
    start();
    FilterDialog& first = open();
    first.textBox().setText(QStringLiteral("typed"));
    // Opening again while the dialog is open returns the same dialog, with the typed text intact.
    EXPECT_EQ(&open(), &first);

    first.close();
    ProcessEvents();
    // A pattern appended to the settings while the dialog is closed shows up in the next one,
    // which also starts with an empty box, so a closed dialog is built afresh from the settings.
    bot().settings.filterPatterns().append("two");
    FilterDialog& second = open();
    EXPECT_EQ(rows(second), (Strings{"one", "two"}));
    EXPECT_EQ(second.textBox().text(), QString());
}

}  // namespace
}  // namespace morva::testing
