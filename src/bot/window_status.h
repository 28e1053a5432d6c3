#pragma once

#include "events/core_event.h"

namespace morva {

class Chat;
class Shell;

// The window's caption and the label above the member list, as the core's events change them.
void ShowWindowStatus(const Chat& chat, Shell& shell, const CoreEvent& event);

}  // namespace morva
