#include "ui/whisper_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTextDocument>
#include <QVBoxLayout>

#include "bot/bot.h"
#include "chat/whisper_window_actions.h"
#include "output/open_external.h"
#include "platform/display_text.h"
#include "ui/member_icons.h"
#include "ui/member_names.h"
#include "ui/pane_view.h"
#include "ui/twips.h"
#include "ui/window_style.h"

namespace morva {

WhisperForm::WhisperForm(Bot& bot, int slot)
    : bot_(bot),
      slot_(slot),
      paneView_(new PaneView(this)),
      inputLine_(new HistoryLineEdit(this)),
      pane_(*paneView_, QtPane::Links::Detected) {
    setWindowTitle(QStringLiteral("Whisper Window"));
    setWindowIcon(ApplicationIcon());
    setFont(WindowFont());
    setAutoFillBackground(true);
    setPalette(DarkPalette(palette()));
    setStyleSheet(DarkFrames());

    // Designed in twips: the pane at 120, 120, 5775 × 3135, the line at 120, 3360, 5775 × 375,
    // in a client area of 6015 × 3855.
    const TwipsScale twips = TwipsScale::of(*this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(twips.toPixelsX(120), twips.toPixelsY(120), twips.toPixelsX(120),
                               twips.toPixelsY(120));
    layout->setSpacing(twips.toPixelsY(105));
    layout->addWidget(paneView_, 1);
    layout->addWidget(inputLine_);
    inputLine_->setFixedHeight(twips.toPixelsY(375));
    resize(twips.toPixelsX(6015), twips.toPixelsY(3855));

    connect(inputLine_, &QLineEdit::returnPressed, this, &WhisperForm::EnterTypedLine);
    inputLine_->setCompletions([this] { return MemberNames(bot_.chat); });
    connect(paneView_, &PaneView::linkDoubleClicked, this,
            [this](const QString& href) { OpenExternal(bot_.output, bot_.ports.shell, href.toStdString()); });
    // News in a window the user is not in: the window manager marks or flashes it.
    connect(paneView_->document(), &QTextDocument::contentsChanged, this, [this] {
        if (isVisible() && !isActiveWindow()) QApplication::alert(this);
    });
}

void WhisperForm::open(const std::string& caption) {
    pane_.clear();
    inputLine_->clear();
    setWindowTitle(QString::fromStdString(DisplayText(caption)));
    // A window opened by an arriving whisper must not take the keyboard from what the user is typing
    // elsewhere; the user's own openings activate it afterwards.
    setAttribute(Qt::WA_ShowWithoutActivating);
    show();
    inputLine_->setFocus();
}

void WhisperForm::activate() {
    if (isMinimized()) showNormal();
    raise();
    activateWindow();
}

void WhisperForm::EnterTypedLine() {
    const QString typed = inputLine_->text();
    std::string text = typed.toStdString();
    WhisperWindowEnter(bot_.chat, slot_, text);
    if (text.empty()) inputLine_->remember(typed);
    inputLine_->setText(QString::fromStdString(DisplayText(text)));
    inputLine_->setFocus();
}

void WhisperForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void WhisperForm::closeEvent(QCloseEvent* event) {
    WhisperWindowClosed(bot_.chat, slot_);
    event->accept();
}

}  // namespace morva
