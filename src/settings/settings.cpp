/*
 * Builds the settings subsystem around one profile folder. Config.bot and the three list files are
 * bound to paths inside it at construction. Each setter changes a value in memory and writes the
 * same key to config.bot at once, so the two stay in step.
 */
#include "settings/settings.h"

namespace morva {

// profileDir_ is declared before file_ and the lists, so it already holds the moved-in path when
// they are built from it.
Settings::Settings(std::filesystem::path profileDir, Output& output, Shell& shell)
    : profileDir_(std::move(profileDir)),
      output_(output),
      shell_(shell),
      file_(profileDir_ / "config.bot", output),
      accesNames_(profileDir_, {"acces.bot", "Bot: Error in Acceslist()", "Bot: Error in WriteAccesList()"},
                  output),
      safeNames_(profileDir_, {"safelist.bot", "Bot: Error in Safelist()", "Bot: Error in WriteSafelist()"},
                 output),
      filterPatterns_(profileDir_, {"filter.bot", "Error in Shitlist()", "Error in Shitlist()"}, output) {}

void Settings::takeLoaded(BotConfig loaded) {
    config_ = std::move(loaded);
    loadedOnce_ = true;
}

void Settings::setChannelProtect(bool on) {
    config_.ChannelProtect = on;
    file_.WriteConfig("Profile", "ChannelProtect", on ? "True" : "False");
}

void Settings::setTrigger(const std::string& trigger) {
    config_.Trigger = trigger;
    file_.WriteConfig("Commands", "Trigger", trigger);
}

}  // namespace morva
