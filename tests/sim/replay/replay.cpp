// Runs one seed's history step by step, printing each step and the bot's state after it; on a broken
// invariant it prints the report and the shortest history that still breaks it. With --search it runs
// COUNT seeds from FIRST and prints one line per seed that breaks an invariant.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "sim/shrink.h"
#include "sim/simulation.h"

namespace {

using namespace morva::sim;

int replay(std::uint64_t seed, int steps) {
    const Scenario scenario = DrawScenario(seed, steps);
    const Outcome outcome = RunScenario(scenario);
    for (std::size_t i = 0; i < outcome.trace.size(); ++i)
        std::printf("%4zu  %s\n", i, outcome.trace[i].c_str());
    if (!outcome.broken) {
        std::printf("seed %llu: every invariant held\n", static_cast<unsigned long long>(seed));
        return 0;
    }
    std::printf("%s", Report(seed, scenario, outcome).c_str());
    const Scenario shortest = Shrink(scenario, outcome);
    std::printf("shortest history found:\n%s", Report(seed, shortest, RunScenario(shortest)).c_str());
    return 1;
}

int search(std::uint64_t first, std::uint64_t count, int steps) {
    int failed = 0;
    for (std::uint64_t seed = first; seed < first + count; ++seed) {
        const Outcome outcome = RunScenario(DrawScenario(seed, steps));
        if (!outcome.broken) continue;
        ++failed;
        std::printf("seed %llu: \"%s\" broke after step %zu: %s\n", static_cast<unsigned long long>(seed),
                    outcome.broken->invariant.c_str(), outcome.failedStep, outcome.broken->what.c_str());
        std::fflush(stdout);
    }
    return failed ? 1 : 0;
}

int steps(const char* text) {
    const int value = text ? std::atoi(text) : 0;
    return value > 0 ? value : 500;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::strcmp(argv[1], "--search") == 0)
        return search(std::strtoull(argv[2], nullptr, 10), std::strtoull(argv[3], nullptr, 10),
                      steps(argc > 4 ? argv[4] : nullptr));
    if (argc >= 2 && argv[1][0] != '-')
        return replay(std::strtoull(argv[1], nullptr, 10), steps(argc > 2 ? argv[2] : nullptr));
    std::fprintf(stderr, "usage: sim_replay SEED [STEPS]\n       sim_replay --search FIRST COUNT [STEPS]\n");
    return 2;
}
