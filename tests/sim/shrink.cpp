/*
 * Shrinks a failing scenario by deleting runs of steps and rerunning it, keeping any deletion
 * after which the same invariant still breaks. Shrink cuts the steps after the failure, then has
 * Shrinker try runs of half the history's length, halving whenever a pass removes nothing, until
 * single steps can't go or runsLeft, the budget shared by every rerun, is spent.
 */
#include "sim/shrink.h"

#include <algorithm>

namespace morva::sim {

namespace {

struct Shrinker {
    std::string invariant;
    int runsLeft;

    // Whether the steps still break the invariant; keeps only what led up to the failure.
    bool stillFails(Scenario& candidate) {
        // Each call uses up one run, even one refused for lack of budget.
        if (runsLeft-- <= 0) return false;
        const Outcome outcome = RunScenario(candidate);
        if (!outcome.broken || outcome.broken->invariant != invariant) return false;
        // The failure may now come earlier, so the steps after it go too.
        candidate.steps.resize(outcome.failedStep + 1);
        return true;
    }

    // One pass of removing runs of length: true when it removed any.
    bool pass(Scenario& best, std::size_t length) {
        bool removed = false;
        for (std::size_t at = 0; at < best.steps.size() && runsLeft > 0;) {
            Scenario candidate = best;
            const auto first = candidate.steps.begin() + static_cast<std::ptrdiff_t>(at);
            candidate.steps.erase(
                first, first + static_cast<std::ptrdiff_t>(std::min(length, candidate.steps.size() - at)));
            if (stillFails(candidate)) {
                best = std::move(candidate);
                removed = true;
            } else {
                // After a removal, `at` stays put, because later steps slide into the gap.
                at += length;
            }
        }
        return removed;
    }
};

}  // namespace

Scenario Shrink(const Scenario& failing, const Outcome& outcome, int maxRuns) {
    Scenario best = failing;
    best.steps.resize(std::min(best.steps.size(), outcome.failedStep + 1));
    Shrinker shrinker{outcome.broken ? outcome.broken->invariant : std::string(), maxRuns};
    // For example, 10 steps are tried in runs of 5, then 2, then 1.
    for (std::size_t length = std::max<std::size_t>(best.steps.size() / 2, 1);;) {
        const bool removed = shrinker.pass(best, length);
        if (shrinker.runsLeft <= 0) break;
        if (length == 1 && !removed) break;
        if (!removed) length = std::max<std::size_t>(length / 2, 1);
    }
    return best;
}

}  // namespace morva::sim
