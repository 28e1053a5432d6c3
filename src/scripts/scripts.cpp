/*
 * Finds, loads and feeds the Lua scripts of the profile. load() drops all scripts; then, when
 * scripts are enabled, it reads the Scripts folder and loads each .lua file in name order, keeping
 * only the scripts that load. notify() gives an event to every kept script through a queue.
 * offer() gives an event to the scripts one by one until one of them handles it.
 */
#include "scripts/scripts.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "chat/chat.h"
#include "output/add_chat.h"
#include "output/palette.h"
#include "platform/files.h"
#include "scripts/data_files.h"
#include "settings/settings.h"

namespace morva {

namespace {

// The script files of the folder by name; names that start with "." are editors' and systems' own.
std::vector<std::filesystem::path> scriptFiles(const std::filesystem::path& folder, std::error_code& error) {
    std::vector<std::filesystem::path> files;
    // Each step reports failure through error instead of throwing; the loop ends at the first
    // failure, and the caller checks the error.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.ends_with(".lua") && !name.starts_with(".") && it->is_regular_file())
            files.push_back(it->path());
    }
    // Sorting by file name makes the load order, and with it the order in which scripts hear
    // events, the same on every load.
    std::ranges::sort(files, {}, [](const std::filesystem::path& path) { return path.filename().string(); });
    return files;
}

void tell(Chat& chat, Rgb color, const std::string& text) {
    AddChat(chat.output(), {{color, text}});
}

}  // namespace

Scripts::Scripts(Chat& chat, TimerFactory& timers) : world_{chat, timers} {}

void Scripts::load() {
    scripts_.clear();
    waiting_.clear();
    Chat& chat = world_.chat;
    if (!chat.settings().config().ScriptsEnabled) return;
    const auto folder = chat.settings().ProfilePath("Scripts");
    std::error_code error;
    const auto files = scriptFiles(folder, error);
    // A missing folder just means no scripts. Any other error stops the load with one error line.
    if (error && error != std::errc::no_such_file_or_directory) {
        tell(chat, ColorError,
             "Bot: The scripts in " + folder.string() + " could not be read: " + error.message() + ".");
        return;
    }
    for (const auto& path : files) loadFile(path);
    if (!scripts_.empty())
        tell(chat, ColorGrey,
             "Bot: " + std::to_string(scripts_.size()) + " script(s) running from " + folder.string() + ".");
}

void Scripts::loadFile(const std::filesystem::path& path) {
    const FileContent content = ReadWholeFile(path);
    const std::string fileName = path.filename().string();
    if (!content.bytes) {
        tell(world_.chat, ColorError,
             "Bot: Script " + fileName + " could not be read: " + content.error + ".");
        return;
    }
    // Saves of its data that a kill cut short are cleared before the script can read that folder.
    RemoveStaleTemporariesOfFolder(DataFolder(world_.chat.settings().profileDir(), fileName));
    auto script = std::make_unique<Script>(world_, fileName);
    // A script that failed to load has already told its error and is dropped here.
    if (script->load(*content.bytes)) scripts_.push_back(std::move(script));
}

void Scripts::notify(ScriptEvent event) {
    if (scripts_.empty()) return;
    // The queue keeps events in order when a script's handler causes another notify. The inner
    // call only queues its event, and the outer loop delivers it after the current event has
    // reached every script.
    waiting_.push_back(std::move(event));
    if (delivering_) return;
    delivering_ = true;
    while (!waiting_.empty()) {
        const ScriptEvent next = std::move(waiting_.front());
        waiting_.pop_front();
        // Scripts switched off stay in the list; their call returns false at once.
        for (const auto& script : scripts_) script->call(next);
    }
    delivering_ = false;
}

bool Scripts::offer(const ScriptEvent& event) {
    // any_of stops at the first script that returns true, so scripts later in the list never see
    // an event that an earlier one handled.
    return std::ranges::any_of(scripts_, [&event](const auto& script) { return script->call(event); });
}

std::size_t Scripts::running() const {
    return static_cast<std::size_t>(
        std::ranges::count_if(scripts_, [](const auto& script) { return script->running(); }));
}

}  // namespace morva
