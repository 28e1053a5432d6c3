#pragma once

#include <functional>
#include <memory>

#include "sessions/session.h"

namespace morva {

struct BotConfig;

// What config.bot says a connection dials and logs on with.
ConnectionParameters ParametersOf(const BotConfig& config);

// Makes the session of a new connection from the parameters it dialed with.
using SessionFactory = std::function<std::unique_ptr<Session>(const ConnectionParameters&)>;
// The session of the protocol the parameters name.
std::unique_ptr<Session> MakeSession(const ConnectionParameters& parameters);

}  // namespace morva
