/*
 * Checks the geometry of the main window's client area: the chat pane, whispers pane, channel
 * label, member list and input line must fill it without gaps or overlap at any size, keep their
 * designed proportions and let the member column shrink first. It also checks the status bar's
 * height and that the outer frame is saved to config.bot and restored. The fixture lists the
 * visible controls by name with their rectangles, and each test resizes and then processes events
 * before reading geometry.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QStatusBar>

#include "bot/main_window.h"
#include "settings/config_file.h"
#include "settings/ini_text.h"
#include "support/config_text.h"
#include "ui/member_list.h"
#include "ui/pane_view.h"
#include "ui/twips.h"
#include "ui_fixture.h"

namespace morva::testing {
namespace {

// How far a control may stay from the client area's edge: the thin edge the layout keeps.
constexpr int Edge = 2;

class MainLayoutTest : public MainWindowFixture {
protected:
    QRect client() const { return window->centralWidget()->rect(); }
    // The visible controls of the client area, by name.
    std::vector<std::pair<const char*, QRect>> controls() const {
        std::vector<std::pair<const char*, QRect>> shown;
        const std::pair<const char*, const QWidget*> all[] = {{"chat", &window->chatView()},
                                                              {"whispers", &window->whispersView()},
                                                              {"label", &window->channelLabel()},
                                                              {"members", &window->memberList()},
                                                              {"input", &window->inputLine()}};
        for (const auto& [name, control] : all)
            if (control->isVisible()) shown.emplace_back(name, control->geometry());
        return shown;
    }
    void expectNoOverlapInsideTheClient() const {
        const auto shown = controls();
        // Each pair is checked once, as j starts after i.
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_TRUE(client().contains(shown[i].second)) << shown[i].first << " leaves the client area";
            for (std::size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(shown[i].second.intersects(shown[j].second))
                    << shown[i].first << " overlaps " << shown[j].first;
        }
    }
};

TEST_F(MainLayoutTest, TheControlsFillTheClientAreaAtEverySize) {
    start();
    // Shrinking to the smallest and growing again once left a strip right of the member list.
    const QSize sizes[] = {{1000, 700}, {400, 300}, {900, 600}, {1400, 900}, {640, 420}};
    // The sizes go down, up and back so that a layout that only holds while growing or only while
    // shrinking fails.
    for (const QSize& size : sizes) {
        SCOPED_TRACE(::testing::Message() << size.width() << "x" << size.height());
        window->resize(size);
        ProcessEvents();
        const QRect members = window->memberList().geometry(), input = window->inputLine().geometry();
        const QRect label = window->channelLabel().geometry(), chat = window->chatView().geometry();
        // QRect's right and bottom are the last pixel inside, so these differences give the width
        // of any strip left uncovered.
        EXPECT_LE(client().right() - members.right(), Edge) << "a strip right of the member list";
        EXPECT_LE(client().bottom() - input.bottom(), Edge) << "a strip below the input line";
        EXPECT_LE(client().right() - input.right(), Edge);
        EXPECT_LE(chat.left(), Edge);
        EXPECT_LE(chat.top(), Edge);
        EXPECT_EQ(label.left(), members.left()) << "the label stands over the member list";
        EXPECT_EQ(label.width(), members.width());
        // The chat stays left of the member column and never reaches under it.
        EXPECT_LT(chat.right(), members.left());
        expectNoOverlapInsideTheClient();
    }
}

TEST_F(MainLayoutTest, TheDesignedProportionsHoldAndTheMemberColumnYieldsFirst) {
    start();
    // TwipsScale maps twip sizes to this screen's pixels, and the checks allow one pixel for
    // rounding.
    const TwipsScale scale = TwipsScale::of(*window);
    // At this width the member list and whispers pane must take their designed sizes, and the chat
    // must be more than three times the whispers pane's height.
    window->resize(scale.toPixelsX(12375), window->height());
    ProcessEvents();
    EXPECT_NEAR(window->memberList().width(), scale.toPixelsX(3155), 1);
    EXPECT_NEAR(window->whispersView().height(), scale.toPixelsY(1455), 1);
    EXPECT_GT(window->chatView().height(), 3 * window->whispersView().height());

    // Growing the window leaves the member width and whispers height as they were, so the chat
    // takes all that was gained.
    window->resize(1600, 1000);
    ProcessEvents();
    EXPECT_NEAR(window->memberList().width(), scale.toPixelsX(3155), 1)
        << "the chat takes what the window gains";
    EXPECT_NEAR(window->whispersView().height(), scale.toPixelsY(1455), 1);

    // At the minimum size the member list gives up width, but it stays above the given floor and
    // under half the chat's width.
    window->resize(window->minimumSize());
    ProcessEvents();
    EXPECT_LT(window->memberList().width(), scale.toPixelsX(3155));
    EXPECT_GE(window->memberList().width(), scale.toPixelsX(1500));
    EXPECT_GT(window->chatView().width(), 2 * window->memberList().width());
    // Every pane still shows a few lines, the label and the input line their text.
    const QWidget* panes[] = {&window->chatView(), &window->whispersView(), &window->memberList()};
    // Four line spacings in the pane's own font is the least height for each pane.
    for (const QWidget* pane : panes) EXPECT_GE(pane->height(), 4 * pane->fontMetrics().lineSpacing());
    for (const QWidget* line : {static_cast<const QWidget*>(&window->channelLabel()),
                                static_cast<const QWidget*>(&window->inputLine())})
        EXPECT_GE(line->height(), line->sizeHint().height());
}

TEST_F(MainLayoutTest, TheStatusBarIsAsHighAsItsLabelNeeds) {
    start();
    for (const QSize& size : {QSize(1000, 700), window->minimumSize()}) {
        window->resize(size);
        ProcessEvents();
        const QStatusBar& status = *window->statusBar();
        EXPECT_TRUE(status.isVisible());
        // Both the status bar and the queue label must reach the label's size hint, at the normal
        // size and at the minimum.
        EXPECT_GE(status.height(), window->queueLabel().sizeHint().height());
        EXPECT_GE(window->queueLabel().height(), window->queueLabel().sizeHint().height());
        // bottom()+1 is the first row below the central widget, so the status bar follows it with
        // no gap.
        EXPECT_EQ(status.geometry().top(), window->centralWidget()->geometry().bottom() + 1);
    }
}

TEST_F(MainLayoutTest, TheWhispersPaneComesAndGoesWithTheSetting) {
    start();
    window->resize(1000, 700);
    ProcessEvents();
    const QRect withPane = window->chatView().geometry();
    const int membersBottom = window->memberList().geometry().bottom();

    // relayout(false) hides the whispers pane and disables the clearWhispers action.
    window->relayout(false);
    ProcessEvents();
    EXPECT_FALSE(window->whispersView().isVisible());
    EXPECT_FALSE(window->action("clearWhispers").isEnabled());
    EXPECT_EQ(window->chatView().geometry().top(), withPane.top());
    // The chat keeps its top and reaches down to the member list's bottom.
    EXPECT_EQ(window->chatView().geometry().bottom(), membersBottom) << "the chat takes the pane's room";
    expectNoOverlapInsideTheClient();

    window->relayout(true);
    ProcessEvents();
    EXPECT_TRUE(window->whispersView().isVisible());
    // Turning the pane back on restores the chat's exact rectangle and puts the pane below it,
    // ending level with the member list.
    EXPECT_EQ(window->chatView().geometry(), withPane);
    EXPECT_GT(window->whispersView().geometry().top(), withPane.bottom());
    EXPECT_EQ(window->whispersView().geometry().bottom(), membersBottom);
    expectNoOverlapInsideTheClient();
}

TEST_F(MainLayoutTest, TheOuterGeometryRoundTripsThroughConfigBot) {
    const std::pair<const char*, const char*> saved[] = {
        {"Width", "13500"}, {"Height", "9000"}, {"Left", "1500"}, {"Top", "750"}};
    std::string config = ValidConfig();
    for (const auto& [key, value] : saved) config = IniWrite(config, "Form", key, value);
    profile.write("config.bot", config);
    start();
    // The saved values are read back only after time has passed on the virtual clock, so whatever
    // the window writes once started must leave them as given.
    clock.advance(1500);
    for (const auto& [key, value] : saved)
        EXPECT_EQ(bot().settings.file().snapshot().read("Form", key), value) << key;
    const QRect outer = window->frameGeometry();

    // Destroying the window and starting again reads the geometry back from config.bot, and the
    // frame must come out exactly where it was.
    window.reset();
    start();
    EXPECT_EQ(window->frameGeometry(), outer) << "the next start opens the window where this one was";
}

}  // namespace
}  // namespace morva::testing
