#pragma once

#include "events/core_event.h"

namespace morva {

class Output;

// The chat pane's view of the connection: the lines it shows of the connection's notices, of its
// logon and of a request the protocol refused, with their colours; other events pass by.
void ShowConnectionLines(const Output& output, const CoreEvent& event);

}  // namespace morva
