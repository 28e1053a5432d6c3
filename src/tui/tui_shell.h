#pragma once

#include <functional>
#include <string>

#include "platform/shell.h"
#include "tui/conversations.h"

namespace morva {

// The shell of the full-screen UI: the window's caption becomes the title line and the member list's
// label its header; whisper windows become conversations; no tray, no menus to set. Each change the
// screen shows is told to changed.
class TuiShell : public Shell {
public:
    TuiShell(std::function<void()> changed, std::function<void()> endProgram)
        : conversations_(changed), changed_(std::move(changed)), endProgram_(std::move(endProgram)) {}

    void setCaption(const std::string& caption) override;
    std::string caption() const override { return caption_; }
    WindowGeometry windowGeometry() const override { return geometry_; }
    void setWindowMeasure(WindowMeasure, double) override {}
    void setChannelLabel(const std::string& text) override;
    const std::string& channelLabel() const { return label_; }

    void trayMinimize() override {}
    void trayRestore() override {}
    void traySetTip(const std::string&) override {}

    void whisperWindowOpen(int slot, const std::string& caption) override;
    void whisperWindowActivate(int slot) override { conversations_.show(slot); }
    Pane& whisperWindowPane(int slot) override { return conversations_.pane(slot); }
    Conversations& conversations() { return conversations_; }

    void setFavoriteCaption(int, const std::string&) override {}
    void enableFavorite(int) override {}
    void setWhisperWindowEntryEnabled(bool enabled) override { whisperEntryEnabled_ = enabled; }
    bool whisperEntryEnabled() const { return whisperEntryEnabled_; }
    void relayout(bool whispersPaneShown) override;
    bool whispersPaneShown() const { return whispersPaneShown_; }

    // A terminal has no desktop to open a file or a link with.
    bool openExternal(const std::string&) override { return false; }
    void endProgram() override { endProgram_(); }
    bool hasWindowControls() const override { return false; }

private:
    Conversations conversations_;
    std::function<void()> changed_;
    std::function<void()> endProgram_;
    std::string caption_, label_;
    // There is no window; what a window would save is a fixed design size.
    WindowGeometry geometry_{12495, 8340, 0, 0};
    bool whisperEntryEnabled_ = true;
    bool whispersPaneShown_ = true;
};

}  // namespace morva
