#include "sim/simulation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "sim/shrink.h"

namespace morva::sim {
namespace {

// The test command's budget: Blocks x SeedsPerBlock histories of Steps steps. MORVA_SIM_SEEDS_PER_BLOCK
// and MORVA_SIM_STEPS change it for a longer run by hand.
constexpr int Blocks = 20;

int fromEnvironment(const char* name, int otherwise) {
    const char* value = std::getenv(name);
    return value && std::atoi(value) > 0 ? std::atoi(value) : otherwise;
}

class Histories : public ::testing::TestWithParam<int> {};

TEST_P(Histories, KeepEveryInvariantAfterEveryStep) {
    const int perBlock = fromEnvironment("MORVA_SIM_SEEDS_PER_BLOCK", 100);
    const int steps = fromEnvironment("MORVA_SIM_STEPS", 500);
    int failures = 0;
    for (int i = 0; i < perBlock && failures < 3; ++i) {
        const auto seed = static_cast<std::uint64_t>(GetParam() * perBlock + i + 1);
        const Scenario scenario = DrawScenario(seed, steps);
        const Outcome outcome = RunScenario(scenario);
        if (!outcome.broken) continue;
        ++failures;
        const Scenario shortest = Shrink(scenario, outcome);
        ADD_FAILURE() << Report(seed, shortest, RunScenario(shortest)) << "(replay: sim_replay " << seed
                      << " " << steps << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, Histories, ::testing::Range(0, Blocks));

// What a run leaves: its trace and every byte the bot sent and showed (with the profile's folder, which
// is new for every run, named the same way).
std::string Fingerprint(std::uint64_t seed) {
    std::string sent, shown;
    const Outcome outcome = RunScenario(DrawScenario(seed, 300), [&](const World& world, const Step&) {
        sent.clear();
        for (const auto* socket : world.sockets()) sent += socket->allSent() + "|";
        shown = world.chatPane().text() + world.whispersPane().text();
        for (std::size_t at; (at = shown.find(world.profileDir().string())) != std::string::npos;)
            shown.replace(at, world.profileDir().string().size(), "PROFILE");
    });
    std::string all;
    for (const std::string& line : outcome.trace) all += line + "\n";
    return all + sent + shown;
}

TEST(Simulation, ASeedGivesTheSameHistoryAndOutcomeEveryTime) {
    EXPECT_EQ(DrawScenario(42, 300).steps, DrawScenario(42, 300).steps);
    EXPECT_NE(DrawScenario(42, 300).steps, DrawScenario(43, 300).steps);
    EXPECT_EQ(Fingerprint(42), Fingerprint(42));
}

// Runs a history; what the last server it met was asked.
std::pair<Outcome, std::vector<std::string>> RunAndListRequests(const Scenario& scenario) {
    std::vector<std::string> requests;
    Outcome outcome = RunScenario(scenario, [&requests](const World& world, const Step&) {
        if (const SimServer* server = world.liveServer()) requests = server->requests();
    });
    return {std::move(outcome), std::move(requests)};
}

// A history with scripts runs the example scripts: the greeter greets a member who joins.
TEST(Simulation, AHistoryWithScriptsRunsThem) {
    const Scenario scenario{{false, 1, 0, true},
                            {{StepKind::Accept, 0, 0, ""},
                             {StepKind::Deliver, 0, 0, ""},
                             {StepKind::MemberJoins, 3, 0, ""},
                             {StepKind::Deliver, 0, 0, ""}}};
    const auto [outcome, requests] = RunAndListRequests(scenario);
    EXPECT_FALSE(outcome.broken) << Report(0, scenario, outcome);
    EXPECT_THAT(requests, ::testing::Contains("Welcome, Joe!"));
}

// With [Flood] Lines 0 the bot lets every line out at once, and the server's quota ends the connection.
TEST(Simulation, AServerEndsAConnectionThatFloodsIt) {
    Scenario scenario{{false, 1, 0, false},
                      {{StepKind::Reload, static_cast<int>(Setting::FloodLimit), 0, ""},
                       {StepKind::Accept, 0, 0, ""},
                       {StepKind::Deliver, 0, 0, ""}}};
    for (int i = 0; i < 9; ++i) scenario.steps.push_back({StepKind::TypeLine, 0, 0, "hello"});
    std::vector<LinkState> states;
    const Outcome outcome = RunScenario(scenario, [&states](const World& world, const Step&) {
        states.push_back(world.bot().connection.state());
    });
    EXPECT_FALSE(outcome.broken) << Report(0, scenario, outcome);
    EXPECT_EQ(states[2], LinkState::LoggedOn);
    EXPECT_NE(states.back(), LinkState::LoggedOn) << "the ninth line broke the server's quota of eight";
}

// Past the bot API's quota the server answers "hit rate limit" instead of closing: the bot stays logged
// on, holds its queue back, and sends the first refused line once more (which the full quota refuses
// again).
TEST(Simulation, TheBotApiRefusesAFloodAndTheBotSlowsDown) {
    Scenario scenario{{false, 1, 0, false, false, true},
                      {{StepKind::Reload, static_cast<int>(Setting::FloodLimit), 0, ""},
                       {StepKind::Accept, 0, 0, ""},
                       {StepKind::Deliver, 0, 0, ""},
                       {StepKind::Deliver, 0, 0, ""}}};
    for (int i = 0; i < 9; ++i) scenario.steps.push_back({StepKind::TypeLine, 0, 0, "hello"});
    for (const int ms : {0, 1999, 1})
        scenario.steps.push_back({ms ? StepKind::Wait : StepKind::Deliver, ms, 0, ""});
    std::vector<long> hellos;
    LinkState last = LinkState::Idle;
    const Outcome outcome = RunScenario(scenario, [&](const World& world, const Step&) {
        last = world.bot().connection.state();
        const SimServer* server = world.liveServer();
        hellos.push_back(server ? std::ranges::count(server->requests(), "hello") : 0);
    });
    EXPECT_FALSE(outcome.broken) << Report(0, scenario, outcome);
    EXPECT_EQ(last, LinkState::LoggedOn);
    ASSERT_EQ(hellos.size(), scenario.steps.size());
    EXPECT_THAT(std::vector<long>(hellos.end() - 3, hellos.end()), ::testing::ElementsAre(9, 9, 10))
        << "three past the quota, nothing within the slowed window, then the first refused line once more";
}

// In a history of the bot API a reload of Binary also switches the API, and the next dial follows it:
// 2 is the text protocol without the API, 1 the binary protocol with it.
TEST(Simulation, AReloadSwitchesTheNextDialBetweenTheBotApiAndTheServer) {
    const auto binary = static_cast<int>(Setting::Binary);
    const Scenario scenario{{true, 1, 0, false, false, true},
                            {{StepKind::Accept, 0, 0, ""},
                             {StepKind::Reload, binary, 2, ""},
                             {StepKind::Reset, 0, 0, ""},
                             {StepKind::Wait, 1000, 0, ""},
                             {StepKind::Accept, 0, 0, ""},
                             {StepKind::Reload, binary, 1, ""},
                             {StepKind::Reset, 0, 0, ""},
                             {StepKind::Wait, 2000, 0, ""},
                             {StepKind::Accept, 0, 0, ""}}};
    std::vector<std::string> spoken;
    const Outcome outcome = RunScenario(scenario, [&spoken](const World& world, const Step& step) {
        const SimServer* server = world.liveServer();
        if (step.kind == StepKind::Accept)
            spoken.push_back(!server ? "none" : server->api() ? "api" : server->binary() ? "binary" : "text");
    });
    EXPECT_FALSE(outcome.broken) << Report(0, scenario, outcome);
    EXPECT_THAT(spoken, ::testing::ElementsAre("api", "text", "api"));
}

// Channel protection bans a joiner whose name reads as a pattern by that name, and nobody else.
TEST(Simulation, ProtectionBansAJoinerWhoseNameIsAPatternByName) {
    const Scenario scenario{{false, 2, 0, false},
                            {{StepKind::Accept, 0, 0, ""},
                             {StepKind::MemberJoins, 4, 0, ""},
                             {StepKind::GiveOps, 0, 0, ""},
                             {StepKind::TypeLine, 0, 0, "/protect on"},
                             {StepKind::Deliver, 0, 0, ""},
                             {StepKind::MemberJoins, 5, 0, ""},
                             {StepKind::Deliver, 0, 0, ""}}};
    const auto [outcome, requests] = RunAndListRequests(scenario);
    EXPECT_FALSE(outcome.broken) << Report(65, scenario, outcome);
    EXPECT_THAT(requests, ::testing::Contains(::testing::StartsWith("/ban J* ")));
}

// The shortest histories of faults the simulator found, kept after their fixes.
TEST(Regressions, AConfigThatCannotBeReadKeepsTheSettingsOnReconnect) {
    const Scenario scenario{{false, 1, 0},
                            {{StepKind::BreakFile, 2, 0, ""}, {StepKind::Reconnect, 0, 0, ""}}};
    const Outcome outcome = RunScenario(scenario);
    EXPECT_FALSE(outcome.broken) << Report(14, scenario, outcome);
}

TEST(Regressions, ALogThatMeetsAFullDiskKeepsWholeLines) {
    const Scenario scenario{
        {false, 1, 0, true},
        {{StepKind::FillDisk, 64, 0, ""}, {StepKind::Wait, 3000, 0, ""}, {StepKind::FreeDisk, 0, 0, ""}}};
    const Outcome outcome = RunScenario(scenario);
    EXPECT_FALSE(outcome.broken) << Report(935, scenario, outcome);
}

TEST(Regressions, ALineTypedBeforeTheLogonIsTakenWaitsForIt) {
    const Scenario scenario{{false, 3, 1000, true, true},
                            {{StepKind::Wait, 1000, 0, ""},
                             {StepKind::Accept, 1, 0, ""},
                             {StepKind::TypeLine, 0, 0, "/w Joe psst"}}};
    const Outcome outcome = RunScenario(scenario);
    EXPECT_FALSE(outcome.broken) << Report(915, scenario, outcome);
}

}  // namespace
}  // namespace morva::sim
