#pragma once

#include <filesystem>
#include <string>

#include "settings/bot_config.h"
#include "settings/config_file.h"
#include "settings/name_list.h"

namespace morva {

class Output;
class Shell;

// The settings subsystem: the profile folder, config.bot and the values a load read from it, the
// three name lists, and the panes and shell their lines and menu entries go to.
class Settings {
public:
    Settings(std::filesystem::path profileDir, Output& output, Shell& shell);
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    // Folder of config.bot, the list files and the census files.
    const std::filesystem::path& profileDir() const { return profileDir_; }
    // Paths are built at each use, so nothing about the files is cached.
    std::filesystem::path ProfilePath(const std::string& fileName) const { return profileDir_ / fileName; }

    // Every setting as the last load read it.
    const BotConfig& config() const { return config_; }
    // The values in memory only, for a caller that sets them without config.bot: tests and benchmarks.
    BotConfig& editConfig() { return config_; }
    // A load puts what it read in place; from then on a broken key keeps the value it had.
    void takeLoaded(BotConfig loaded);
    bool loadedOnce() const { return loadedOnce_; }
    // The settings that commands change, in memory and in config.bot.
    void setChannelProtect(bool on);
    void setTrigger(const std::string& trigger);

    ConfigFile& file() { return file_; }
    const ConfigFile& file() const { return file_; }

    // The access list, the safe list (names and patterns) and the chat filter's patterns.
    NameList& accesNames() { return accesNames_; }
    const NameList& accesNames() const { return accesNames_; }
    NameList& safeNames() { return safeNames_; }
    const NameList& safeNames() const { return safeNames_; }
    NameList& filterPatterns() { return filterPatterns_; }
    const NameList& filterPatterns() const { return filterPatterns_; }

    // Where the starter config.bot sends a reader for the scripts: the installed guide, when the face
    // found one.
    const std::string& scriptingGuide() const { return scriptingGuide_; }
    void setScriptingGuide(std::string guide) { scriptingGuide_ = std::move(guide); }

    Output& output() const { return output_; }
    Shell& shell() const { return shell_; }

private:
    const std::filesystem::path profileDir_;
    Output& output_;
    Shell& shell_;
    BotConfig config_;
    bool loadedOnce_ = false;
    ConfigFile file_;
    NameList accesNames_;
    NameList safeNames_;
    NameList filterPatterns_;
    std::string scriptingGuide_ = "docs/scripting.md in MorvaChat's source";
};

}  // namespace morva
