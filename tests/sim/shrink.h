#pragma once

#include <string>

#include "sim/simulation.h"

namespace morva::sim {

// The shortest history found that still breaks the same invariant: the steps after the failure go
// first, then runs of steps, halving the run's length down to single steps, while any removal keeps the
// failure. At most maxRuns histories are run.
Scenario Shrink(const Scenario& failing, const Outcome& outcome, int maxRuns = 5000);

}  // namespace morva::sim
