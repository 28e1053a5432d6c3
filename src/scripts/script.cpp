/*
 * Runs one script file inside its own Sandbox and reports what goes wrong in the chat pane. Every
 * entry into Lua goes through run(), which hands a body function and its argument struct to the
 * sandbox and counts nesting in busy_: loading, an event, a timer tick or freeing a timer.
 * report() turns a failed outcome into one error line and counts limit stops. Switching off stops
 * the timers and closes the sandbox, and it waits until busy_ is zero so that no call still on the
 * stack loses its state.
 */
#include "scripts/script.h"

#include <lua.hpp>

#include "chat/chat.h"
#include "output/add_chat.h"
#include "output/palette.h"
#include "scripts/script_api.h"

namespace morva {

namespace {

struct LoadCall {
    Script* script;
    std::string_view source;
    const char* chunkName;
};

// Runs inside the sandbox with the LoadCall as light userdata at index 1. Libraries and the bot
// API are set up before the chunk runs, so its top-level code can already call them.
int loadBody(lua_State* L) {
    const auto& call = *static_cast<const LoadCall*>(lua_touserdata(L, 1));
    Sandbox::OpenLibraries(L);
    RegisterBotApi(L, *call.script);
    // Mode "t" accepts text chunks only. A load error is raised again so that the sandbox reports
    // it like a runtime error.
    if (luaL_loadbufferx(L, call.source.data(), call.source.size(), call.chunkName, "t") != LUA_OK)
        return lua_error(L);
    lua_call(L, 0, 0);
    return 0;
}

struct EventCall {
    const ScriptEvent* event;
    bool handled = false;
};

int eventBody(lua_State* L) {
    auto& call = *static_cast<EventCall*>(lua_touserdata(L, 1));
    const ScriptEvent& event = *call.event;
    // A script that does not define the event's function leaves handled false.
    if (lua_getglobal(L, event.function) != LUA_TFUNCTION) return 0;
    for (std::size_t i = 0; i < event.args.size(); ++i)
        lua_pushlstring(L, event.args[i].data(), event.args[i].size());
    lua_call(L, static_cast<int>(event.args.size()), 1);
    // Only the first return value counts, by Lua truth: nil and false mean not handled, and any
    // other value means handled.
    call.handled = lua_toboolean(L, -1);
    return 0;
}

int tickBody(lua_State* L) {
    const auto& refs = *static_cast<const TimerRefs*>(lua_touserdata(L, 1));
    // The timer's function gets its own handle as its one argument, both kept in the registry
    // under the refs.
    lua_rawgeti(L, LUA_REGISTRYINDEX, refs.function);
    lua_rawgeti(L, LUA_REGISTRYINDEX, refs.handle);
    lua_call(L, 1, 0);
    return 0;
}

int releaseBody(lua_State* L) {
    const auto& refs = *static_cast<const TimerRefs*>(lua_touserdata(L, 1));
    luaL_unref(L, LUA_REGISTRYINDEX, refs.function);
    luaL_unref(L, LUA_REGISTRYINDEX, refs.handle);
    return 0;
}

// A script's error message is as long as the script makes it ("error(string.rep('x', 1e6))"): the
// pane gets at most this many bytes of it, cut between characters.
constexpr std::size_t MaxErrorLine = 500;

void tellError(ScriptWorld& world, std::string line) {
    if (line.size() > MaxErrorLine) {
        const std::string_view more = "...";
        std::size_t cut = MaxErrorLine - more.size();
        while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
        line.resize(cut);
        line += more;
    }
    AddChat(world.chat.output(), {{ColorError, line}});
}

std::string limitText(ScriptLimit limit) {
    if (limit == ScriptLimit::Memory)
        return "it needed more than its " + std::to_string(Sandbox::MemoryCap >> 20) + " MiB of memory";
    return "it ran more than " + std::to_string(Sandbox::InstructionBudget) + " instructions";
}

}  // namespace

Script::Script(ScriptWorld& world_, std::string fileName)
    : world(world_), timers(world_.timers), fileName_(std::move(fileName)) {}

Script::~Script() {
    // Stops the timers before the sandbox closes, in the same order as switchOff().
    timers.stopAll();
    sandbox_.reset();
}

std::string Script::name() const {
    // Drops the last four bytes; Scripts loads only files whose names end in ".lua".
    return fileName_.substr(0, fileName_.size() - std::string_view(".lua").size());
}

bool Script::load(std::string_view source) {
    sandbox_ = std::make_unique<Sandbox>();
    // The leading "=" makes Lua show the file name as it stands in its messages.
    const std::string chunkName = "=" + fileName_;
    LoadCall call{this, source, chunkName.c_str()};
    const ScriptOutcome outcome = run(loadBody, &call);
    // Only an outcome that is ok and hit no limit counts as loaded. A failed load also stops any
    // timer that the top-level code started.
    if (outcome.ok && outcome.limit == ScriptLimit::None) return true;
    const std::string why = outcome.limit == ScriptLimit::None ? outcome.error : limitText(outcome.limit);
    tellError(world, "Bot: Script " + fileName_ + " did not load: " + why);
    timers.stopAll();
    sandbox_.reset();
    return false;
}

bool Script::call(const ScriptEvent& event) {
    if (!running()) return false;
    EventCall call{&event};
    const ScriptOutcome outcome = run(eventBody, &call);
    report(outcome, event.function);
    // An event counts as handled only when the call succeeded and the function returned a true
    // value.
    return outcome.ok && call.handled;
}

void Script::tick(int id) {
    auto refs = timers.refs(id);
    // An id with no refs, or a script already switched off, does nothing.
    if (!refs || !running()) return;
    const ScriptOutcome outcome = run(tickBody, &*refs);
    if (outcome.ok) return;
    // A failing timer would fail again at every tick.
    report(outcome, "timer, now stopped");
    // stop() hands back the refs only if the timer still existed. They are freed in Lua only while
    // the sandbox is still open.
    if (const auto stopped = timers.stop(id)) releaseTimer(*stopped);
}

ScriptOutcome Script::run(int (*body)(lua_State*), void* arg) {
    // busy_ goes up before the sandbox call and down after it. A switch-off asked for by a nested
    // call, such as an API call that raises an event back into this script, therefore waits until
    // the outermost run returns.
    ++busy_;
    ScriptOutcome outcome = sandbox_->run(body, arg);
    --busy_;
    if (busy_ == 0 && switchOffPending_) switchOff();
    return outcome;
}

void Script::releaseTimer(TimerRefs refs) {
    if (running()) run(releaseBody, &refs);
}

void Script::report(const ScriptOutcome& outcome, const std::string& where) {
    if (outcome.ok && outcome.limit == ScriptLimit::None) return;
    const std::string head = "Bot: Script " + fileName_ + ", " + where + ": ";
    if (outcome.limit == ScriptLimit::None) {
        tellError(world, head + outcome.error);
        return;
    }
    // Plain errors are told but not counted. Each limit stop counts: the second reads "(stop 2 of
    // 3)", and the third switches the script off.
    ++stops_;
    std::string line = head + "stopped, " + limitText(outcome.limit) + " (stop " + std::to_string(stops_) +
                       " of " + std::to_string(MaxStops) + ")";
    if (stops_ >= MaxStops) {
        line += "; the script is switched off until config.bot is reloaded";
        switchOffPending_ = true;
        // Inside a run the flag is left set, and run() acts on it once busy_ is back to zero.
        if (busy_ == 0) switchOff();
    }
    tellError(world, line + ".");
}

void Script::switchOff() {
    switchOffPending_ = false;
    timers.stopAll();
    sandbox_.reset();
}

}  // namespace morva
