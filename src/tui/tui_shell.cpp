#include "tui/tui_shell.h"

namespace morva {

void TuiShell::setCaption(const std::string& caption) {
    TerminalShell::setCaption(caption);
    changed_();
}

void TuiShell::setChannelLabel(const std::string& text) {
    label_ = text;
    changed_();
}

// A whisper that comes in opens its conversation without showing it: the line being typed must not
// go to another listener than the one it was meant for. The operator's own whisper activates it.
void TuiShell::whisperWindowOpen(int slot, const std::string& caption) {
    conversations_.open(slot, caption);
}

void TuiShell::relayout(bool whispersPaneShown) {
    whispersPaneShown_ = whispersPaneShown;
    changed_();
}

}  // namespace morva
