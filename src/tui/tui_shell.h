#pragma once

#include <functional>
#include <string>

#include "terminal/terminal_shell.h"
#include "tui/conversations.h"

namespace morva {

// The shell of the full-screen UI: the terminal's, but the window's caption becomes the title line and
// the member list's label its header, and whisper windows become conversations. Each change the
// screen shows is told to changed.
class TuiShell : public TerminalShell {
public:
    TuiShell(std::function<void()> changed, std::function<void()> endProgram)
        : TerminalShell(std::move(endProgram)), conversations_(changed), changed_(std::move(changed)) {}

    void setCaption(const std::string& caption) override;
    void setChannelLabel(const std::string& text) override;
    const std::string& channelLabel() const { return label_; }

    void whisperWindowOpen(int slot, const std::string& caption) override;
    void whisperWindowActivate(int slot) override { conversations_.show(slot); }
    Pane& whisperWindowPane(int slot) override { return conversations_.pane(slot); }
    Conversations& conversations() { return conversations_; }

    void setWhisperWindowEntryEnabled(bool enabled) override { whisperEntryEnabled_ = enabled; }
    bool whisperEntryEnabled() const { return whisperEntryEnabled_; }
    void relayout(bool whispersPaneShown) override;
    bool whispersPaneShown() const { return whispersPaneShown_; }

private:
    Conversations conversations_;
    std::function<void()> changed_;
    std::string label_;
    bool whisperEntryEnabled_ = true;
    bool whispersPaneShown_ = true;
};

}  // namespace morva
