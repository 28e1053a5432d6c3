// Floods of the bot API's talk events through the whole core: the session reading one JSON message at
// a time, the event processor and a pane in memory. Its floor is the same messages parsed by the JSON
// library alone, without a session, an event processor or a pane.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "support/bot_on_doubles.h"

namespace morva::testing {
namespace {

using Json = nlohmann::json;

constexpr int Members = 50;
constexpr const char* LastText = "the last line of the flood";

std::string Event(const std::string& name, const Json& payload) {
    return Json{{"command", "Botapichat." + name + "EventRequest"}, {"payload", payload}}.dump();
}

std::string Response(const std::string& command, int id) {
    return Json{{"command", command}, {"request_id", id}, {"status", {{"area", 0}, {"code", 0}}}}.dump();
}

// The logon's answers, then the members, then `events` lines of talk from them in turn.
struct ApiFlood {
    std::vector<std::string> logon;
    std::vector<std::string> talk;

    explicit ApiFlood(std::int64_t events) {
        logon = {Response("Botapiauth.AuthenticateResponse", 1), Response("Botapichat.ConnectResponse", 2),
                 Event("UserUpdate", {{"user_id", 1}, {"toon_name", "[B]bench"}, {"flag", {"Moderator"}}}),
                 Event("Connect", {{"channel", "Flood"}})};
        for (int id = 2; id < 2 + Members; ++id)
            logon.push_back(
                Event("UserUpdate", {{"user_id", id},
                                     {"toon_name", "Member" + std::to_string(id)},
                                     {"flag", Json::array()},
                                     {"attribute", {{{"key", "ProgramId"}, {"value", "W3XP"}}}}}));
        for (std::int64_t i = 0; i < events; ++i) {
            const std::string text = i + 1 == events ? LastText : "line " + std::to_string(i) + " of talk";
            talk.push_back(
                Event("Message", {{"user_id", 2 + i % Members}, {"message", text}, {"type", "Channel"}}));
        }
    }
};

struct ApiBot : BotOnDoubles {
    explicit ApiBot(const ApiFlood& flood) {
        BotConfig& c = bot.settings.editConfig();
        c.ChatApiEnabled = true;
        c.ApiKey = "bench";
        c.ApiUrl = "wss://chat.test/v1/rpc/chat";
        c.Trigger = "!";
        c.Master = "Boss";
        bot.connection.Bot_Connect();
        server().acceptConnect();
        for (const std::string& message : flood.logon) server().receive(message);
        clock.advance(0);
    }
    FakeSocket& server() { return *sockets.made.back(); }
    bool sawTheEnd() const {
        const auto& lines = chat.paneLines();
        return !lines.empty() && !lines.back().runs.empty() &&
               lines.back().runs.back().text.find(LastText) != std::string::npos;
    }
};

void ApiFloodThroughTheCore(benchmark::State& state) {
    const ApiFlood flood(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto bot = std::make_unique<ApiBot>(flood);
        if (bot->bot.connection.state() != LinkState::LoggedOn) state.SkipWithError("the logon did not end");
        state.ResumeTiming();
        for (std::size_t i = 0; i < flood.talk.size(); ++i) {
            bot->server().receive(flood.talk[i]);
            // The connection handles a bounded slice at a time and leaves the rest for later.
            if (i % 4096 == 4095) bot->clock.advance(0);
        }
        bot->clock.advance(0);
        state.PauseTiming();
        if (!bot->sawTheEnd()) state.SkipWithError("the flood's last line is not in the pane");
        bot.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}

void ApiFloodFloor(benchmark::State& state) {
    const ApiFlood flood(state.range(0));
    for (auto _ : state) {
        std::size_t textBytes = 0;
        for (const std::string& message : flood.talk) {
            const Json parsed = Json::parse(message, nullptr, false);
            textBytes += parsed["payload"]["message"].get_ref<const std::string&>().size();
        }
        benchmark::DoNotOptimize(textBytes);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(ApiFloodThroughTheCore)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(ApiFloodFloor)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace morva::testing
