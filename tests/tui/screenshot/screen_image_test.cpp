/*
 * Tests RenderScreen on a live PtyScreen and then the tui_screenshot program run inside a
 * PtyScreen of its own, so its messages land on that screen where the test can wait for them. One
 * QGuiApplication on the offscreen platform serves the whole suite, since fonts need it. Colours
 * are checked by sampling one pixel near each cell's top-left corner. An image's cell size is
 * found by dividing its size by the screen's rows and columns.
 */
#include "screen_image.h"

#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace morva::testing {
namespace {

class ScreenImageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The platform must be set before the application is made, and offscreen needs no display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        application_ = std::make_unique<QGuiApplication>(argc_, argv_);
    }
    static void TearDownTestSuite() { application_.reset(); }

    // The colour at the top left of a cell, where no glyph reaches.
    static QColor CellCorner(const QImage& image, int rows, int columns, int y, int x) {
        // Assumes the image is an exact whole number of cells, which the tests assert before
        // sampling.
        const int width = image.width() / columns, height = image.height() / rows;
        return image.pixelColor(x * width + 1, y * height + 1);
    }

private:
    static inline int argc_ = 1;
    static inline char name_[] = "test_tui_screenshot";
    static inline char* argv_[] = {name_, nullptr};
    static inline std::unique_ptr<QGuiApplication> application_;
};

TEST_F(ScreenImageTest, PaintsEachCellInItsColoursWideCharactersAcrossTwoAndTheCursorReversed) {
    PtyScreen screen(2, 7);
    // Row 0: two blanks on red, a reversed blank, a wide character on blue across columns 3 and 4,
    // and a green B in column 5. The line break leaves the cursor at the start of row 1. The sleep
    // keeps the program and its screen alive while the test draws.
    screen.start("sh", {"-c",
                        "printf '\\033[48;2;200;0;0m  \\033[0m\\033[7m \\033[0m\\033[44m\xe4\xbd\xa0\\033[0m"
                        "\\033[38;2;0;255;0mB\\r\\n'; sleep 30"});
    // Row 1 gets no text, so the wait is for the cursor to arrive there.
    ASSERT_TRUE(screen.waitFor([&] { return screen.cursor() == ScreenPosition{1, 0}; }, "the second row"));
    const ScreenImageStyle style;
    const QImage image = RenderScreen(screen, style);
    ASSERT_EQ(image.width() % 7, 0);
    ASSERT_EQ(image.height() % 2, 0);
    ASSERT_GT(image.height() / 2, image.width() / 7);  // a terminal's cell is taller than wide
    const struct {
        int y, x;
        QColor color;
    } corners[] = {
        {0, 0, QColor(200, 0, 0)}, {0, 1, QColor(200, 0, 0)}, {0, 2, style.foreground},  // reversed blank
        {0, 3, QColor(0, 0, 238)}, {0, 4, QColor(0, 0, 238)},                            // the wide one
        {0, 5, style.background},  {1, 0, style.foreground},                             // the cursor
        {1, 1, style.background},
    };
    for (const auto& c : corners)
        EXPECT_EQ(CellCorner(image, 2, 7, c.y, c.x), c.color) << "cell " << c.y << "," << c.x;
    // The green B: some of its pixels are the full colour.
    const int width = image.width() / 7, height = image.height() / 2;
    int green = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 5 * width; x < 6 * width; ++x) green += image.pixelColor(x, y) == QColor(0, 255, 0);
    EXPECT_GT(green, 3);
}

// The screenshot program run as a user runs it, in a terminal of its own that shows its messages.
class ScreenshotProgramTest : public ScreenImageTest {
protected:
    // Each fixture instance has its own temporary directory, so each test writes to a fresh path.
    std::string out() const { return dir_.filePath("screen.png").toStdString(); }

    std::optional<int> run(const std::vector<std::string>& args, PtyScreen& terminal) {
        // TUI_SCREENSHOT_PATH names the built program. The terminal gets the program's stderr, so
        // its messages can be read off the screen afterwards.
        terminal.start(TUI_SCREENSHOT_PATH, args);
        return terminal.waitExit();
    }

    QTemporaryDir dir_;
};

TEST_F(ScreenshotProgramTest, WaitsTypesInOrderAndWritesThePicture) {
    PtyScreen terminal(30, 100);
    const auto status =
        run({"--out", out(), "--size", "3x8", "--wait", "ready", "--type", "x\\r", "--wait", "seen", "--",
             "sh", "-c", "printf '\\033[41mready\\033[0m'; read a; printf seen; sleep 30"},
            terminal);
    ASSERT_EQ(status, 0) << terminal.screenText();
    const QImage image(QString::fromStdString(out()));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width() % 8, 0);
    EXPECT_EQ(image.height() % 3, 0);
    // SGR 41 is xterm's red, (205,0,0), and it is the background behind ready.
    EXPECT_EQ(CellCorner(image, 3, 8, 0, 0), QColor(205, 0, 0));
}

TEST_F(ScreenshotProgramTest, SaysWhatWentWrong) {
    const std::vector<std::string> program = {"--", "sh", "-c", "printf hello; sleep 30"};
    const struct {
        std::vector<std::string> options;
        int status;
        const char* message;
    } cases[] = {
        {{"--wait", "never", "--timeout", "1"}, 1, "timed out after 1000 ms waiting for \"never\""},
        {{"--type", "\\q"}, 2, "usage: tui_screenshot"},
        {{"--size", "3by8"}, 2, "usage: tui_screenshot"},
        {{"--colour", "red"}, 2, "usage: tui_screenshot"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        std::vector<std::string> args = {"--out", out()};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.insert(args.end(), program.begin(), program.end());
        PtyScreen terminal(30, 100);
        EXPECT_EQ(run(args, terminal), c.status);
        EXPECT_TRUE(terminal.waitForText(c.message));
    }
    PtyScreen terminal(30, 100);
    // A directory that does not exist cannot take the PNG, so saving fails with status 1.
    EXPECT_EQ(run({"--out", "/nonexistent/screen.png", "--", "sh", "-c", "printf hi"}, terminal), 1);
    EXPECT_TRUE(terminal.waitForText("cannot write /nonexistent/screen.png"));
}

}  // namespace
}  // namespace morva::testing
