/*
 * Draws random histories for a chat bot and replays them against a simulated world. DrawScenario
 * seeds one Random from the seed and draws a setup, then a list of steps, so a seed and a step
 * count name one scenario. RunScenario applies the steps in order, keeps one trace line per step,
 * and stops at the first step where CheckInvariants reports a break. Report turns that failing
 * outcome into text: the broken invariant, the setup, and the steps up to the failure written as
 * code.
 */
#include "sim/simulation.h"

#include "sim/random.h"

namespace morva::sim {

namespace {

// Pool of lines that members say, whisper or flood and that the operator types; it mixes plain
// talk, "!" and "/" commands, and one 300-character line of 'x'.
const std::vector<std::string> Lines = {
    "hello",          "!help",        "!kick Joe",    "!ban J* bye",  "!say hi there",
    "!add Jim",       "!remove Jim",  "!protect on",  "!protect off", "!op Joe",
    "!designate Joe", "!resign",      "!join Lobby",  "!bancount",    "!unban Joe",
    "/kick Joe",      "/ban J*",      "/add Joe",     "/protect on",  "/who Home",
    "/me waves",      "/w Joe psst",  "/join Home",   "//fav 1",      std::string(300, 'x'),
    "!ban F*",        "!kick friend", "buy gold now", "!seen Joe",
};

StepKind drawKind(Random& random) {
    // Weighted so that a history mostly delivers and talks, and now and then breaks something.
    static const std::vector<std::pair<StepKind, int>> weights = {
        {StepKind::Accept, 40},      {StepKind::Refuse, 4},          {StepKind::Deliver, 200},
        {StepKind::DeliverCut, 40},  {StepKind::Drip, 10},           {StepKind::CloseAfter, 3},
        {StepKind::Garbage, 2},      {StepKind::Reset, 2},           {StepKind::TakeOver, 2},
        {StepKind::Flood, 4},        {StepKind::Popup, 10},          {StepKind::BreakFile, 2},
        {StepKind::MendFile, 3},     {StepKind::MemberJoins, 50},    {StepKind::MemberLeaves, 25},
        {StepKind::MemberTalks, 80}, {StepKind::MemberWhispers, 30}, {StepKind::GiveOps, 15},
        {StepKind::TakeOps, 5},      {StepKind::KickBot, 3},         {StepKind::BanBot, 2},
        {StepKind::Reconnect, 10},   {StepKind::Disconnect, 1},      {StepKind::Reload, 4},
        {StepKind::TypeLine, 30},    {StepKind::ClearQueue, 2},      {StepKind::Wait, 60},
        {StepKind::FillDisk, 2},     {StepKind::FreeDisk, 4},        {StepKind::CloseChannel, 3},
    };
    // With these weights the total is 648. The draw falls into one band of the running sum: for
    // example, draw 250 passes Accept (40), Refuse (4) and Deliver (200), leaving 6, which lands
    // inside DeliverCut's 40.
    int total = 0;
    for (const auto& [kind, weight] : weights) total += weight;
    int draw = random.below(total);
    for (const auto& [kind, weight] : weights) {
        if (draw < weight) return kind;
        draw -= weight;
    }
    // Reached only if the draw is not below the total.
    return StepKind::Wait;
}

std::string garbage(Random& random) {
    // Each byte may take any of 256 values, NUL included, so the text is not a C string.
    std::string bytes(static_cast<std::size_t>(1 + random.below(12)), '\0');
    for (char& c : bytes) c = static_cast<char>(random.below(256));
    return bytes;
}

Step drawStep(Random& random) {
    // a and b start at 0 and text starts empty, so kinds the switch skips carry no arguments.
    Step step{drawKind(random), 0, 0, {}};
    // Steps that name a member draw their index below the cast size.
    const int speakers = static_cast<int>(Cast().size());
    switch (step.kind) {
        case StepKind::Accept:
            // Most servers take the logon; some refuse it, answer with a result nobody expects, or never.
            step.a = random.chance(920) ? 0 : 1 + random.below(4);
            break;
        case StepKind::DeliverCut:
        case StepKind::Drip:
        case StepKind::CloseAfter:
            step.a = 1 + random.below(64);
            break;
        case StepKind::Garbage:
            step.text = garbage(random);
            break;
        case StepKind::Flood:
            step.b = 5 + random.below(60);
            // A flood puts its repeat count in b, then falls through to pick a speaker and a line
            // just as a single message does.
            [[fallthrough]];
        case StepKind::MemberTalks:
        case StepKind::MemberWhispers:
            step.a = random.below(speakers);
            step.text = random.pick(Lines);
            break;
        case StepKind::MemberJoins:
        case StepKind::MemberLeaves:
        case StepKind::KickBot:
        case StepKind::BanBot:
            step.a = random.below(speakers);
            break;
        case StepKind::BreakFile:
        case StepKind::MendFile:
            step.a = random.below(3);
            break;
        case StepKind::Popup:
            step.a = random.below(5);
            step.b = random.below(8);
            break;
        case StepKind::Reload:
            step.a = random.below(7);
            step.b = random.below(1000);
            break;
        case StepKind::TypeLine:
            step.text = random.pick(Lines);
            break;
        case StepKind::FillDisk:
            // No room at all, room for a short file, or for a few lines of a log.
            step.a = random.pick(std::vector<int>{0, 64, 4096});
            break;
        case StepKind::CloseChannel:
            step.a = random.below(4);
            step.b = random.below(2);
            break;
        case StepKind::Wait: {
            // Mostly the pace of a conversation; now and then long enough for a time-out or a back-off.
            static const std::vector<int> waits = {1,    10,   50,   100,  200,   500,   500,
                                                   1000, 1000, 2000, 3000, 10000, 31000, 65000};
            step.a = random.pick(waits);
            break;
        }
        default:
            break;
    }
    return step;
}

std::string stateName(LinkState state) {
    switch (state) {
        case LinkState::Idle:
            return "idle";
        case LinkState::WaitingToRetry:
            return "waiting";
        case LinkState::Racing:
            return "racing";
        case LinkState::Connected:
            return "connected";
        case LinkState::LoggedOn:
            // LoggedOn leaves the switch and shares the final return with any value not listed.
            break;
    }
    return "logged on";
}

std::string stateLine(const World& world) {
    const Bot& bot = world.bot();
    return stateName(bot.connection.state()) + ", back-off " + std::to_string(bot.connection.backoffMs()) +
           " ms, " + std::to_string(bot.connection.queued()) + " queued, " +
           std::to_string(bot.chat.channel().ChannelUsers().size()) + " members, at " +
           std::to_string(world.nowMs()) + " ms";
}

}  // namespace

// The bot API is drawn apart from the rest (a third of the seeds), so that every other seed's history is
// what it was before the simulation knew the API.
Scenario DrawScenario(std::uint64_t seed, int steps) {
    Random random(seed);
    Scenario scenario;
    // The fields are binary, socks, delay, scripts, community and api, in the order Report prints
    // them; delay is a multiple of 500 ms.
    scenario.setup = {random.chance(500), 1 + random.below(3), random.below(3) * 500,
                      random.chance(300), random.chance(300),  Random(~seed).below(3) == 0};
    // Steps come from the same generator after the setup draws, so the step list depends on how
    // many numbers the setup consumed.
    for (int i = 0; i < steps; ++i) scenario.steps.push_back(drawStep(random));
    return scenario;
}

Outcome RunScenario(const Scenario& scenario, const std::function<void(const World&, const Step&)>& watch) {
    World world(scenario.setup);
    Outcome outcome;
    for (std::size_t i = 0; i < scenario.steps.size(); ++i) {
        const Step& step = scenario.steps[i];
        // The snapshot is taken before the step is applied, so the invariants can compare the
        // world before and after it.
        const Before before = Look(world);
        world.apply(step);
        outcome.trace.push_back(Describe(step) + "  -> " + stateLine(world));
        // The watcher runs before the check, so it also sees the state that broke an invariant.
        if (watch) watch(world, step);
        // The assignment inside the condition keeps the break in the outcome. failedStep is the
        // index of the step whose application broke it, and no later step runs.
        if ((outcome.broken = CheckInvariants(world, step, before))) {
            outcome.failedStep = i;
            break;
        }
    }
    return outcome;
}

std::string Report(std::uint64_t seed, const Scenario& scenario, const Outcome& outcome) {
    // broken is dereferenced here, so call this only for an outcome whose run broke.
    std::string text = "seed " + std::to_string(seed) + ": \"" + outcome.broken->invariant +
                       "\" broke after step " + std::to_string(outcome.failedStep) + ": " +
                       outcome.broken->what + "\n";
    text += "setup {binary " + std::string(scenario.setup.binary ? "true" : "false") + ", socks " +
            std::to_string(scenario.setup.socks) + ", delay " + std::to_string(scenario.setup.delayMs) +
            ", scripts " + (scenario.setup.scripts ? "true" : "false") + ", community " +
            (scenario.setup.community ? "true" : "false") + ", api " +
            (scenario.setup.api ? "true" : "false") + "}\n";
    // Lists every step up to and including the failing one; the size bound keeps the index within
    // the steps.
    for (std::size_t i = 0; i <= outcome.failedStep && i < scenario.steps.size(); ++i)
        text += "    " + AsCode(scenario.steps[i]) + ",\n";
    return text;
}

}  // namespace morva::sim
