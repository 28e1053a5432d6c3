#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "sim/invariants.h"
#include "sim/step.h"
#include "sim/world.h"

namespace morva::sim {

// One seed's history: the settings it starts from and its steps.
struct Scenario {
    Setup setup;
    History steps;
};
Scenario DrawScenario(std::uint64_t seed, int steps);

struct Outcome {
    // One line per step: the step and what the bot's state was after it.
    std::vector<std::string> trace;
    std::optional<Broken> broken;
    // The step after which the invariant broke.
    std::size_t failedStep = 0;
};

// Runs the steps in a world made from the setup, checking every invariant after every step; stops at
// the first that breaks. watch, when given, sees the world after each step.
Outcome RunScenario(const Scenario& scenario,
                    const std::function<void(const World&, const Step&)>& watch = {});

// What a failure prints: the seed, the broken invariant, and the history as code for a regression test.
std::string Report(std::uint64_t seed, const Scenario& scenario, const Outcome& outcome);

}  // namespace morva::sim
