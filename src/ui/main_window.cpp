#include "ui/main_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>

#include "bot/bot.h"
#include "bot/main_window.h"
#include "bot/member_popup.h"
#include "bot/operator_actions.h"
#include "chat/chat.h"
#include "chat/whisper_window_actions.h"
#include "moderation/input_enter.h"
#include "moderation/member_actions.h"
#include "output/open_external.h"
#include "platform/display_text.h"
#include "settings/profile.h"
#include "ui/about_dialog.h"
#include "ui/external_url.h"
#include "ui/filter_dialog.h"
#include "ui/main_layout.h"
#include "ui/member_icons.h"
#include "ui/member_list.h"
#include "ui/member_names.h"
#include "ui/pane_view.h"
#include "ui/twips.h"
#include "ui/whisper_form.h"
#include "ui/whisper_placement.h"
#include "ui/window_style.h"

namespace morva {

namespace {

QString shown(const std::string& bytes) {
    return QString::fromStdString(DisplayText(bytes));
}

// The designed client area, in twips.
constexpr double DesignWidth = 12375, DesignHeight = 7620;
// What a window manager's frame adds to a window, allowed for before the frame is known.
constexpr QSize FrameAllowance(16, 48);

}  // namespace

MainWindow::MainWindow(TimerFactory& timers, SocketFactory& sockets, MessageSocketFactory& messageSockets,
                       const Clock& clock, std::filesystem::path profileDir)
    : chatView_(new PaneView),
      whispersView_(new PaneView),
      channelLabel_(new QLabel(QStringLiteral("Channel [0]"))),
      queueLabel_(new QLabel(QString::fromStdString(QueueStatusText(0)))),
      memberList_(new MemberList),
      inputLine_(new HistoryLineEdit),
      chatPane_(*chatView_, QtPane::Links::Detected),
      whispersPane_(*whispersView_, QtPane::Links::Detected),
      sysTray_(*this, ApplicationIcon()) {
    setWindowIcon(ApplicationIcon());
    setFont(WindowFont());
    buildControls();
    buildMenus();
    buildMemberPopup();
    buildTrayMenu();
    designControls();
    bot_ = std::make_unique<Bot>(
        Ports{timers, sockets, messageSockets, clock, chatPane_, whispersPane_, *memberList_, *this},
        std::move(profileDir));
    bot_->events.observe([this](const CoreEvent& event) {
        if (const auto* length = std::get_if<events::QueueLength>(&event))
            queueLabel_->setText(QString::fromStdString(QueueStatusText(length->waiting)));
    });
    // Typing starts in the input line, whatever has the focus by default; Tab goes on to the members
    // and then the conversation, and back; the whispers pane takes the focus only from a click.
    inputLine_->setFocus();
    whispersView_->setFocusPolicy(Qt::ClickFocus);
    setTabOrder(inputLine_, memberList_);
    setTabOrder(memberList_, chatView_);
    inputLine_->setCompletions([this] { return MemberNames(bot_->chat); });
}

MainWindow::~MainWindow() = default;

void MainWindow::buildControls() {
    auto* client = new QWidget;
    client->setAutoFillBackground(true);
    client->setPalette(DarkPalette(client->palette()));
    client->setStyleSheet(DarkFrames());
    for (QWidget* control :
         std::initializer_list<QWidget*>{chatView_, whispersView_, channelLabel_, memberList_, inputLine_})
        control->setParent(client);
    channelLabel_->setAlignment(Qt::AlignCenter);
    // It shows the channel's name as the server sent it: never markup.
    channelLabel_->setTextFormat(Qt::PlainText);
    QFont labelFont = channelLabel_->font();
    labelFont.setBold(true);
    channelLabel_->setFont(labelFont);
    setCentralWidget(client);
    client->installEventFilter(this);
    statusBar()->addWidget(queueLabel_);

    for (PaneView* pane : {chatView_, whispersView_})
        connect(pane, &PaneView::linkDoubleClicked, this,
                [this](const QString& href) { OpenExternal(bot_->output, *this, href.toStdString()); });
    connect(inputLine_, &QLineEdit::returnPressed, this, [this] {
        const QString typed = inputLine_->text();
        std::string text = typed.toStdString();
        if (!EnterTypedLine(bot_->chat, text)) return;
        if (text.empty()) inputLine_->remember(typed);
        inputLine_->setText(shown(text));
    });
    connect(memberList_, &MemberList::popupRequested, this, [this](const QPoint& at) {
        if (memberList_->count() > 0) muChannelList_->popup(at);
    });
    connect(memberList_, &QListWidget::itemDoubleClicked, this, [this] {
        if (const int row = memberList_->selectedRow())
            inputLine_->setText(inputLine_->text() + shown(memberList_->name(row)));
    });
}

QAction* MainWindow::addEntry(QMenu& menu, const char* name, const QString& caption,
                              const std::function<void()>& click) {
    QAction* action = menu.addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    if (click) connect(action, &QAction::triggered, this, click);
    return action;
}

// The menu entries act on a subsystem of the bot, which exists once the window is built.
template <typename Subsystem>
std::function<void()> MainWindow::on(Subsystem Bot::*subsystem, void (*click)(Subsystem&)) {
    return [this, subsystem, click] { click((*bot_).*subsystem); };
}

// The entries the terminal also has run the operator's action of the same word, answers and all.
std::function<void()> MainWindow::run(const char* word, std::string argument) {
    return [this, word, argument = std::move(argument)] { RunOperatorAction(*bot_, word, argument); };
}

void MainWindow::buildMenus() {
    const auto menu = [this](const char* name, const QString& caption) {
        QMenu* menu = menuBar()->addMenu(caption);
        menu->setObjectName(QString::fromLatin1(name));
        return menu;
    };
    // The "&" marks the letter that opens each menu with Alt.
    QMenu* file = menu("fileMenu", QStringLiteral("&File"));
    addEntry(*file, "exit", QStringLiteral("Exit"), run("quit"))->setShortcut(QKeySequence::Quit);

    QMenu* botMenu = menu("botMenu", QStringLiteral("&Bot"));
    addEntry(*botMenu, "reconnect", QStringLiteral("Reconnect"), run("reconnect"));
    addEntry(*botMenu, "disconnect", QStringLiteral("Disconnect"), run("disconnect"));
    addEntry(*botMenu, "clearSendQueue", QStringLiteral("Clear send queue"), run("flush"));
    botMenu->addSeparator();
    addEntry(*botMenu, "clearChat", QStringLiteral("Clear Chat"), run("clear"))
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    addEntry(*botMenu, "clearWhispers", QStringLiteral("Clear Whispers"), on(&Bot::chat, ClearWhispersPane));

    QMenu* favorites = menu("favoriteChannels", QStringLiteral("F&avorite Channels"));
    for (int i = 0; i < 5; ++i) {
        QAction* entry = favorites->addAction(QString());
        entry->setObjectName(QStringLiteral("favoriteChannel%1").arg(i));
        entry->setShortcut(QKeySequence(Qt::Key_F1 + i));
        entry->setEnabled(false);
        connect(entry, &QAction::triggered, this, run("fav", std::to_string(i + 1)));
    }

    QMenu* configuration = menu("configurationMenu", QStringLiteral("&Configuration"));
    addEntry(*configuration, "openConfig", QStringLiteral("Open config.bot"),
             on(&Bot::settings, OpenConfigFile));
    addEntry(*configuration, "reloadConfig", QStringLiteral("Reload config.bot"), run("reload"));

    QMenu* tools = menu("toolsMenu", QStringLiteral("&Tools"));
    connect(addEntry(*tools, "chatFilter", QStringLiteral("Filter"), nullptr), &QAction::triggered, this,
            &MainWindow::openFilterDialog);

    // Alt+B is the Bot menu's.
    QAction* about = menuBar()->addAction(QStringLiteral("Ab&out"));
    about->setObjectName(QStringLiteral("about"));
    connect(about, &QAction::triggered, this, &MainWindow::openAboutDialog);
}

// The tray's menu reaches what matters while the window is hidden.
void MainWindow::buildTrayMenu() {
    QMenu& menu = sysTray_.menu();
    menu.addSeparator();
    menu.addAction(&action(QStringLiteral("reconnect")));
    menu.addAction(&action(QStringLiteral("disconnect")));
    menu.addSeparator();
    menu.addAction(QStringLiteral("Quit"), this, run("quit"));
    // Back from the tray, the window shows its own caption again, not the tray's tip.
    connect(&sysTray_, &SysTray::TrayDblClick, this, [this] { setCaption(ownCaption_); });
}

void MainWindow::buildMemberPopup() {
    muChannelList_ = new QMenu(QStringLiteral("ChannelList"), this);
    muChannelList_->setObjectName(QStringLiteral("muChannelList"));
    QMenu& popup = *muChannelList_;
    int group = 0;
    for (const MemberPopupEntry& entry : MemberPopupEntries()) {
        if (entry.group != group) popup.addSeparator();
        group = entry.group;
        addEntry(popup, std::string(entry.name).c_str(), QString::fromUtf8(entry.label),
                 [this, run = entry.run] { run(*bot_); });
    }
    popup.setToolTipsVisible(true);
    connect(&popup, &QMenu::aboutToShow, this, &MainWindow::followOperatorRights);
}

// Entries that need operator status are disabled while the bot holds none, their tip saying why.
void MainWindow::followOperatorRights() {
    for (const MemberPopupEntry& entry : MemberPopupEntries()) {
        if (entry.command.empty()) continue;
        const std::string_view why = WhyMemberPopupEntryIdle(*bot_, entry);
        QAction& shown = action(QString::fromUtf8(entry.name));
        shown.setEnabled(why.empty());
        shown.setToolTip(QString::fromUtf8(why));
    }
}

void MainWindow::designControls() {
    const TwipsScale scale = TwipsScale::of(*this);
    LayOutMainWindow(*centralWidget(),
                     {*chatView_, *whispersView_, *channelLabel_, *memberList_, *inputLine_}, scale);
    resize(scale.toPixelsX(DesignWidth),
           scale.toPixelsY(DesignHeight) + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
    fitIntoScreen();
}

// The first window fits the free area of its screen at any scale, with room for the frame the
// window manager adds, so that the input line is never out of reach.
void MainWindow::fitIntoScreen() {
    const QScreen* shownOn = screen();
    if (!shownOn) return;
    const QRect free = shownOn->availableGeometry();
    resize(size().boundedTo(free.size() - FrameAllowance));
}

QAction& MainWindow::action(const QString& name) const {
    auto* found = findChild<QAction*>(name);
    Q_ASSERT(found);
    return *found;
}

WhisperForm* MainWindow::whisperForm(int slot) const {
    const auto found = whisperForms_.find(slot);
    return found == whisperForms_.end() ? nullptr : found->second.get();
}

// Shell

void MainWindow::setCaption(const std::string& caption) {
    caption_ = ownCaption_ = caption;
    setWindowTitle(shown(caption));
}

WindowGeometry MainWindow::windowGeometry() const {
    const TwipsScale scale = TwipsScale::of(*this);
    const QRect outer = frameGeometry();
    return WindowGeometry{scale.toTwipsX(outer.width()), scale.toTwipsY(outer.height()),
                          scale.toTwipsY(outer.y()), scale.toTwipsX(outer.x())};
}

void MainWindow::setWindowMeasure(WindowMeasure measure, double twips) {
    const TwipsScale scale = TwipsScale::of(*this);
    switch (measure) {
        case WindowMeasure::Left:
            move(scale.toPixelsX(twips), pos().y());
            break;
        case WindowMeasure::Top:
            move(pos().x(), scale.toPixelsY(twips));
            break;
        case WindowMeasure::Width:
            outerWidth_ = scale.toPixelsX(twips);
            applyOuterSize();
            break;
        case WindowMeasure::Height:
            outerHeight_ = scale.toPixelsY(twips);
            applyOuterSize();
            break;
    }
}

// config.bot holds the outer size, frame included; the window itself is that less the frame.
void MainWindow::applyOuterSize() {
    const QSize frame = frameGeometry().size() - size();
    resize(outerWidth_ ? *outerWidth_ - frame.width() : width(),
           outerHeight_ ? *outerHeight_ - frame.height() : height());
}

void MainWindow::setChannelLabel(const std::string& text) {
    channelLabel_->setText(shown(text));
}

void MainWindow::traySetTip(const std::string& tip) {
    sysTray_.ChangeToolTip(tip);
    if (!minimizedOrInTray()) return;
    // The caption shows the tip while the window is away; its own comes back with the window.
    caption_ = tip;
    setWindowTitle(shown(tip));
}

bool MainWindow::minimizedOrInTray() const {
    return isMinimized() || sysTray_.inSysTray();
}

WhisperForm& MainWindow::whisperFormOf(int slot) {
    std::unique_ptr<WhisperForm>& form = whisperForms_[slot];
    if (!form) {
        form = std::make_unique<WhisperForm>(*bot_, slot);
        placeWhisperForm(*form, slot);
    }
    return *form;
}

// Whisper windows go on the main window's screen, side by side, and beside the main window where
// there is room.
void MainWindow::placeWhisperForm(WhisperForm& form, int slot) const {
    const QScreen* shownOn = screen();
    if (!shownOn) return;
    form.move(WhisperWindowPlace(shownOn->availableGeometry(), frameGeometry(), form.size() + FrameAllowance,
                                 slot));
}

void MainWindow::whisperWindowOpen(int slot, const std::string& caption) {
    whisperFormOf(slot).open(caption);
}

void MainWindow::whisperWindowActivate(int slot) {
    whisperFormOf(slot).activate();
}

Pane& MainWindow::whisperWindowPane(int slot) {
    return whisperFormOf(slot).pane();
}

void MainWindow::setFavoriteCaption(int entry, const std::string& caption) {
    if (entry < 0 || entry > 4) return;
    // An ampersand in a channel name is text, not a mnemonic.
    action(QStringLiteral("favoriteChannel%1").arg(entry))
        .setText(shown(caption).replace(u'&', QStringLiteral("&&")));
}

void MainWindow::enableFavorite(int entry) {
    if (entry < 0 || entry > 4) return;
    action(QStringLiteral("favoriteChannel%1").arg(entry)).setEnabled(true);
}

void MainWindow::setWhisperWindowEntryEnabled(bool enabled) {
    action("whisperWindow").setEnabled(enabled);
}

void MainWindow::relayout(bool whispersPaneShown) {
    whispersView_->setVisible(whispersPaneShown);
    action("clearWhispers").setEnabled(whispersPaneShown);
    formResize();
}

bool MainWindow::openExternal(const std::string& target) {
    return QDesktopServices::openUrl(ExternalUrl(target));
}

void MainWindow::endProgram() {
    QCoreApplication::exit(0);
}

// Geometry

void MainWindow::formResize() {
    if (bot_) ResizeWindow(*bot_, isMinimized());
}

// Events

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == centralWidget() && event->type() == QEvent::Resize) formResize();
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) return;
    if (!isMinimized()) {
        formResize();
        return;
    }
    // Going to the tray hides the window, which must wait until the state change is complete:
    // whoever minimised the window may still be showing it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (isMinimized()) formResize();
        },
        Qt::QueuedConnection);
}

bool MainWindow::event(QEvent* event) {
    // The window manager's frame is known only once the window is on the screen; the outer size
    // from config.bot is applied again then, so that a saved size does not grow by the frame.
    const bool placed = event->type() == QEvent::Move || event->type() == QEvent::Resize;
    if (placed && (outerWidth_ || outerHeight_) && frameGeometry().size() != size()) {
        applyOuterSize();
        outerWidth_.reset();
        outerHeight_.reset();
    }
    return QMainWindow::event(event);
}

// Closing the window: the icon leaves the notification area and the program ends.
void MainWindow::closeEvent(QCloseEvent* event) {
    sysTray_.RemoveFromSysTray();
    event->accept();
    endProgram();
}

void MainWindow::openAboutDialog() {
    if (!aboutDialog_) {
        aboutDialog_ =
            new AboutDialog(bot_->settings.profileDir(), bot_->settings.ProfilePath("config.bot"), this);
        aboutDialog_->setAttribute(Qt::WA_DeleteOnClose);
    }
    aboutDialog_->show();
    aboutDialog_->raise();
    aboutDialog_->activateWindow();
}

void MainWindow::openFilterDialog() {
    if (filterDialog_ && filterDialog_->isVisible()) {
        filterDialog_->raise();
        filterDialog_->activateWindow();
        return;
    }
    delete filterDialog_;
    filterDialog_ = new FilterDialog(*bot_, this);
    filterDialog_->setAttribute(Qt::WA_DeleteOnClose);
    // Back from the dialog, typing goes on in the input line, wherever the focus was before.
    connect(filterDialog_, &QDialog::finished, this, [this] {
        activateWindow();
        inputLine_->setFocus();
    });
    filterDialog_->show();
}

}  // namespace morva
