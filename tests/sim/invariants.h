#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sim/step.h"
#include "sim/world.h"

namespace morva::sim {

// What the world looked like before a step, for the checks that compare.
struct Before {
    int backoffMs = 0;
    std::size_t requests = 0;  // what the live server had been asked, when there was one
    std::size_t queued = 0;
    const SimServer* server = nullptr;
    int chatLength = 0, whispersLength = 0;
};
Before Look(World& world);

// A broken invariant: its name and what went wrong.
struct Broken {
    std::string invariant;
    std::string what;
};

// Every invariant, checked after step (which turned before into the world as it is now).
std::optional<Broken> CheckInvariants(World& world, const Step& step, const Before& before);

}  // namespace morva::sim
