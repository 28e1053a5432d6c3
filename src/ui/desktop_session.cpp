#include "ui/desktop_session.h"

#include "bot/bot.h"
#include "bot/startup.h"
#include "platform/installed_files.h"

namespace morva {

DesktopSession::DesktopSession(const std::filesystem::path& profileDir)
    : window_(timers_, sockets_, messageSockets_, clock_, profileDir) {}

void DesktopSession::start() {
    if (const auto guide = InstalledFile(MORVA_DOCS_FROM_PROGRAM, "scripting.md"))
        window_.bot().settings.setScriptingGuide(guide->string());
    // Start-up runs before the window first appears, so that a start in the notification area
    // (TrayStart) never shows it.
    StartBot(window_.bot());
    if (!window_.isVisible() && !window_.sysTray().inSysTray()) window_.show();
}

}  // namespace morva
