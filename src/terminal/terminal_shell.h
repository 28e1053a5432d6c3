#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/memory_pane.h"
#include "platform/shell.h"

namespace morva {

// The shell of the terminal face: no window, no menus and no tray, so those requests only keep
// their state. Whisper windows keep their lines unprinted: the whispers pane prints every whisper
// already.
class TerminalShell : public Shell {
public:
    explicit TerminalShell(std::function<void()> endProgram) : endProgram_(std::move(endProgram)) {}

    void setCaption(const std::string& caption) override { caption_ = caption; }
    std::string caption() const override { return caption_; }
    WindowGeometry windowGeometry() const override { return geometry_; }
    void setWindowMeasure(WindowMeasure, double) override {}
    void setChannelLabel(const std::string&) override {}

    void trayMinimize() override {}
    void trayRestore() override {}
    void traySetTip(const std::string&) override {}

    void whisperWindowOpen(int slot, const std::string&) override { whisperPanes_[slot].clear(); }
    void whisperWindowActivate(int) override {}
    Pane& whisperWindowPane(int slot) override { return whisperPanes_[slot]; }

    void setFavoriteCaption(int, const std::string&) override {}
    void enableFavorite(int) override {}
    void setWhisperWindowEntryEnabled(bool) override {}
    void relayout(bool) override {}

    // A terminal has no desktop to open a file or a link with.
    bool openExternal(const std::string&) override { return false; }
    void endProgram() override { endProgram_(); }
    bool hasWindowControls() const override { return false; }

private:
    std::function<void()> endProgram_;
    std::string caption_;
    // There is no window; what a window would save is a fixed design size.
    WindowGeometry geometry_{12495, 8340, 0, 0};
    std::map<int, MemoryPane> whisperPanes_;
};

}  // namespace morva
