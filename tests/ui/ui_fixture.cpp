/*
 * Provides shared setup for the UI tests: one QApplication for the whole run, a URL handler that
 * records URLs instead of opening them, and MainWindowFixture, which builds a main window on fake
 * sockets and a virtual clock. The helpers drive Qt directly. Mouse and key events go straight to
 * a widget with sendEvent, and ProcessEvents gives queued work one turn before a test reads what
 * is shown.
 */
#include "ui_fixture.h"

#include <QApplication>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextEdit>
#include <QTimer>

#include "bot/startup.h"
#include "chat/chat.h"
#include "support/config_text.h"
#include "support/member_events.h"
#include "ui/pane_view.h"

namespace morva::testing {

namespace {

// The widgets need one application object for the whole test program.
class QtApplication : public ::testing::Environment {
public:
    void SetUp() override {
        // Offscreen is chosen so the widgets run without a display, unless the environment already
        // names a platform.
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        app_ = std::make_unique<QApplication>(argc_, argv_);
    }
    void TearDown() override { app_.reset(); }

private:
    // QApplication keeps references to argc and argv, so they are members that live as long as the
    // application does.
    int argc_ = 1;
    char name_[8] = "test_ui";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

// Registered during static initialisation. gtest owns the environment and calls SetUp before the
// first test.
[[maybe_unused]] ::testing::Environment* const application =
    ::testing::AddGlobalTestEnvironment(new QtApplication);

}  // namespace

UrlRecorder::UrlRecorder(std::vector<QString> schemes) : schemes_(std::move(schemes)) {
    // Each scheme is routed to this object's open slot by name. The destructor unregisters them so
    // later tests get the usual handlers back.
    for (const QString& scheme : schemes_) QDesktopServices::setUrlHandler(scheme, this, "open");
}

UrlRecorder::~UrlRecorder() {
    for (const QString& scheme : schemes_) QDesktopServices::unsetUrlHandler(scheme);
}

MainWindowFixture::MainWindowFixture() {
    profile.write("config.bot", ValidConfig());
}

MainWindowFixture::~MainWindowFixture() {
    // The window is destroyed explicitly and then given one more event turn. Anything it left
    // queued is handled while the profile, clock and sockets still exist.
    window.reset();
    ProcessEvents();
}

void MainWindowFixture::start(bool load) {
    // The same fake socket factory and the same virtual clock each fill two of the constructor's
    // parameters.
    window = std::make_unique<MainWindow>(clock, sockets, sockets, clock, profile.dir());
    window->show();
    // One turn after show() lets the window settle before the bot starts. start(false) stops after
    // this turn.
    ProcessEvents();
    if (load) StartBot(window->bot());
    ProcessEvents();
}

std::vector<std::string> ViewLines(const QWidget& view) {
    // Panes show their lines once the event loop has had its turn, as the user sees them.
    ProcessEvents();
    std::vector<std::string> lines;
    // Callers pass a QTextEdit-based pane. Its plain text is split on newlines with empty lines
    // dropped, and each line loses its time stamp.
    const QString text = static_cast<const QTextEdit&>(view).toPlainText();
    for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts))
        lines.push_back(WithoutStamp(line.toStdString()));
    return lines;
}

std::vector<std::string> MainWindowFixture::chatLines() const {
    return ViewLines(window->chatView());
}

std::string MainWindowFixture::lastChatLine() const {
    const auto lines = chatLines();
    // Returns an empty string when the pane has no lines.
    return lines.empty() ? std::string() : lines.back();
}

void MainWindowFixture::addMembers(const std::vector<std::string>& names) {
    // Every member gets flags 0010 and product [STAR], in the order the names are given.
    for (const std::string& name : names) ShowMember(bot().chat, name, "0010", "[STAR]");
    ProcessEvents();
}

int MainWindowFixture::runUntilEnd(const std::function<void()>& action) {
    QTimer guard;
    guard.setSingleShot(true);
    // The guard ends the loop with 99 after 5 seconds. A program that never exits fails the
    // comparison instead of hanging.
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guard.start(5000);
    // A zero-delay single shot runs the action only after exec() has started the loop, so an exit
    // called from it has a loop to end.
    QTimer::singleShot(0, action);
    return QCoreApplication::exec();
}

void ProcessEvents() {
    QCoreApplication::processEvents();
}

void SendMouse(QWidget& widget, int type, Qt::MouseButton button, QPoint at) {
    // A release carries no held buttons, while a press or double-click carries the one button.
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(static_cast<QEvent::Type>(type), at, widget.mapToGlobal(at), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

// Press, release, double-click, release: the order in which a double click is reported.
void DoubleClick(QWidget& widget, QPoint at) {
    SendMouse(widget, QEvent::MouseButtonPress, Qt::LeftButton, at);
    SendMouse(widget, QEvent::MouseButtonRelease, Qt::LeftButton, at);
    SendMouse(widget, QEvent::MouseButtonDblClick, Qt::LeftButton, at);
    SendMouse(widget, QEvent::MouseButtonRelease, Qt::LeftButton, at);
}

void PressKey(QWidget& widget, Qt::Key key) {
    // Only Return carries the text "\r"; every other key carries no text.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier,
                    key == Qt::Key_Return ? QStringLiteral("\r") : QString());
    QApplication::sendEvent(&widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(&widget, &release);
}

}  // namespace morva::testing
