/*
 * Opens a target through the shell and, when the shell cannot, reports it in the chat pane.
 */
#include "output/open_external.h"

#include "output/add_chat.h"
#include "output/palette.h"
#include "platform/shell.h"

namespace morva {

void OpenExternal(const Output& output, Shell& shell, const std::string& target) {
    if (shell.openExternal(target)) return;
    AddChat(output, {{ColorError, "Bot: No program was found to open " + target + "; open it by hand."}});
}

}  // namespace morva
