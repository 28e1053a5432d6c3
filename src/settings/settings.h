#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "settings/bot_config.h"
#include "settings/name_list.h"

namespace morva {

class Output;
class Shell;

// The settings subsystem: config.bot as read, the three name lists, and the profile folder they live
// in, with the panes its error lines go to.
class Settings {
public:
    Settings(std::filesystem::path profileDir, Output& output, Shell& shell)
        : ProfileDir(std::move(profileDir)), output(output), shell(shell) {}
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    // Folder of config.bot, the list files and the census files.
    const std::filesystem::path ProfileDir;
    // Paths are built at each use, so nothing about the files is cached.
    std::filesystem::path ProfilePath(const std::string& fileName) const { return ProfileDir / fileName; }

    morva::BotConfig BotConfig;
    // The access list, the safe list (names and patterns) and the chat filter's patterns.
    NameList AccesNames{"acces.bot", "Bot: Error in Acceslist()", "Bot: Error in WriteAccesList()"};
    NameList SafeNames{"safelist.bot", "Bot: Error in Safelist()", "Bot: Error in WriteSafelist()"};
    NameList FilterPatterns{"filter.bot", "Error in Shitlist()", "Error in Shitlist()"};
    // config.bot was loaded once: from then on a broken key keeps the value it had.
    bool ProfileLoaded = false;
    // The last save of config.bot failed (and was reported).
    bool ConfigSaveFailing = false;
    // Where the starter config.bot sends a reader for the scripts: the installed guide, when the face
    // found one.
    std::string ScriptingGuide = "docs/scripting.md in MorvaChat's source";
    // config.bot as the last load read it, with the program's own saves since: what differs on disk
    // was changed by someone else.
    std::string ConfigAsRead;

    Output& output;
    Shell& shell;
};

}  // namespace morva
