/*
 * Places the main window's icon in the notification area and restores the window from it. The
 * window is hidden while the icon shows, and every restore brings the window back and then hides
 * the icon.
 */
#include "ui/sys_tray.h"

#include <QWidget>

#include "platform/display_text.h"
#include "ui/plain_tool_tip.h"

namespace morva {

QString TrayTipText(const std::string& tip) {
    // Works in UCS-4 so that the 63-character cut counts whole characters and never splits a
    // surrogate pair; the joiners are added after the cut.
    const QList<uint> characters = QString::fromStdString(DisplayText(tip)).toUcs4();
    return PlainToolTip(QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.data()),
                                          std::min<qsizetype>(characters.size(), SysTray::TipLength)));
}

SysTray::SysTray(QWidget& sourceWindow, const QIcon& icon) : sourceWindow_(sourceWindow), icon_(icon) {
    icon_.setToolTip(TrayTipText(""));
    menu_.addAction(QStringLiteral("Restore"), this, &SysTray::LButtonDblClk);
    icon_.setContextMenu(&menu_);
    connect(&icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Trigger is a single click, so one click restores the window just as a double-click does.
        if (reason == QSystemTrayIcon::DoubleClick || reason == QSystemTrayIcon::Trigger) LButtonDblClk();
    });
}

bool SysTray::available() const {
    return availableOverride_.value_or(QSystemTrayIcon::isSystemTrayAvailable());
}

void SysTray::MinToSysTray() {
    // Without a notification area the window is only minimised, and only if it is not minimised
    // already.
    if (!available()) {
        if (!sourceWindow_.isMinimized()) sourceWindow_.showMinimized();
        return;
    }
    icon_.show();
    sourceWindow_.hide();
}

void SysTray::LButtonDblClk() {
    // The window is shown, raised and activated before the icon goes, and the signal is emitted
    // last.
    sourceWindow_.showNormal();
    sourceWindow_.raise();
    sourceWindow_.activateWindow();
    RemoveFromSysTray();
    emit TrayDblClick();
}

void SysTray::RemoveFromSysTray() {
    icon_.hide();
}

void SysTray::ChangeToolTip(const std::string& tip) {
    icon_.setToolTip(TrayTipText(tip));
}

}  // namespace morva
