#pragma once

namespace morva {

class Bot;

// Start-up of the program, in order: caption, title lines, settings and what later steps need.
void StartBot(Bot& bot);
// Configuration > Reload config.bot in either face: the settings, then the scripts.
void ReloadConfig(Bot& bot);
// Bot > Reconnect in either face: what was changed in config.bot since it was read is read first, as
// Reload does, then a new race starts.
void Reconnect(Bot& bot);

}  // namespace morva
