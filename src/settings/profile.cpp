#include "settings/profile.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "output/add_chat.h"
#include "output/chat_log.h"
#include "output/open_external.h"
#include "output/palette.h"
#include "platform/shell.h"
#include "platform/text_case.h"
#include "settings/config_file.h"
#include "settings/config_values.h"
#include "settings/name_lists.h"
#include "settings/settings.h"
#include "settings/starter_profile.h"

namespace morva {

namespace {

// Reads keys into BotConfig fields. A required key that is missing or malformed is reported in one
// error line and keeps the field's value; on the first load, when there is no value yet, it takes the
// starter file's instead (a port of 0 or a count of 0 sockets would leave the bot unable to connect).
class ProfileReader {
public:
    explicit ProfileReader(const Settings& settings)
        : settings_(settings), config_(settings.file().snapshot()), firstLoad_(!settings.loadedOnce()) {}

    const ConfigSnapshot& config() const { return config_; }

    void text(const char* section, const char* key, std::string& field) const {
        field = config_.read(section, key);
    }

    void flag(const char* section, const char* key, bool& field) const {
        read(section, key, field, ParseFlag, "True or False", [](bool f) { return f ? "True" : "False"; });
    }

    void int16(const char* section, const char* key, std::int16_t& field) const {
        read(section, key, field, ParseInt16, "a whole number from -32768 to 32767", numberText);
    }

    void port(const char* section, const char* key, int& field) const {
        read(section, key, field, ParsePort, "a port number from 1 to 65535", numberText);
    }

    // A time in milliseconds below least cannot work: it reads as the starter file's value.
    void milliseconds(const char* section, const char* key, std::int16_t& field, std::int16_t least) const {
        int16(section, key, field);
        if (field >= least) return;
        const std::int16_t starter = ParseInt16(StarterValue(section, key)).value_or(least);
        report("has \"" + std::string(key) + "=" + std::to_string(field) + "\" in section [" + section +
               "], less than the " + std::to_string(least) + " ms that can work; using " +
               std::to_string(starter) + ".");
        field = starter;
    }

    // Keys newer than most files: missing, they take their default without a word.
    void newFlag(const char* section, const char* key, bool& field, bool byDefault) const {
        if (config_.lookup(section, key)) {
            flag(section, key, field);
        } else {
            field = byDefault;
        }
    }

    void newInt16(const char* section, const char* key, std::int16_t& field, std::int16_t byDefault) const {
        if (config_.lookup(section, key)) {
            int16(section, key, field);
        } else {
            field = byDefault;
        }
    }

    // A WebSocket address newer than most files: missing, it takes the starter file's without a word.
    void newSocketUrl(const char* section, const char* key, std::string& field) const {
        if (!config_.lookup(section, key)) {
            field = StarterValue(section, key);
            return;
        }
        read(section, key, field, ParseSocketUrl, "a wss:// or ws:// address",
             [](const std::string& url) { return url; });
    }

private:
    static std::string numberText(int number) { return std::to_string(number); }

    template <typename T, typename Parse, typename Show>
    void read(const char* section, const char* key, T& field, Parse parse, const char* expected,
              Show show) const {
        const auto value = config_.lookup(section, key);
        if (const auto parsed = value ? parse(*value) : std::nullopt) {
            field = *parsed;
            return;
        }
        std::string outcome = "keeping " + std::string(show(field)) + ".";
        if (firstLoad_) {
            if (const auto starter = parse(StarterValue(section, key))) field = *starter;
            outcome = "using " + std::string(show(field)) + ", the starter file's value.";
        }
        if (!value) {
            report("has no \"" + std::string(key) + "\" in section [" + section + "]; " + outcome);
        } else {
            report("has \"" + std::string(key) + "=" + *value + "\" in section [" + section +
                   "], which is not " + expected + "; " + outcome);
        }
    }

    void report(const std::string& problem) const {
        AddChat(settings_.output(), {{ColorError, "Bot: config.bot " + problem}});
    }

    const Settings& settings_;
    ConfigSnapshot config_;
    bool firstLoad_;
};

std::int16_t notBelowZero(std::int16_t value) {
    return value < 0 ? 0 : value;
}

void loadFavorites(BotConfig& c, const ConfigSnapshot& config) {
    c.FavChannels.fill("");
    for (int i = 1; i <= 5; ++i)
        c.FavChannels[i - 1] = config.read("Favorite Channels", "Channel" + std::to_string(i));
}

void showFavorites(Shell& shell, const BotConfig& c) {
    for (int i = 0; i < 5; ++i) {
        const std::string& favorite = c.FavChannels[static_cast<std::size_t>(i)];
        if (favorite.empty()) {
            shell.setFavoriteCaption(i, "Empty");
        } else {
            shell.enableFavorite(i);
            shell.setFavoriteCaption(i, favorite);
        }
    }
}

// The bot API's section. A relative certificate file is the profile's, as the chat log's folder is.
void readChatApi(const ProfileReader& read, const Settings& settings, BotConfig& c) {
    read.newFlag("Chat API", "Enabled", c.ChatApiEnabled, false);
    read.text("Chat API", "ApiKey", c.ApiKey);
    read.newSocketUrl("Chat API", "Url", c.ApiUrl);
    read.text("Chat API", "CaFile", c.CaFile);
    if (!c.CaFile.empty()) c.CaFile = (settings.profileDir() / c.CaFile).string();
}

// What a load applies at once: the menus, the chat log and the layout.
void applyLoaded(Settings& settings) {
    const BotConfig& c = settings.config();
    settings.shell().setWhisperWindowEntryEnabled(c.WhisperWindow);
    showFavorites(settings.shell(), c);
    if (settings.output().log)
        settings.output().log->configure(
            c.LoggingEnabled,
            settings.profileDir() / (c.LoggingFolder.empty() ? std::string("Chat Logs") : c.LoggingFolder));
    settings.shell().relayout(c.WhisperFrame);
}

}  // namespace

bool LoadProfile(Settings& settings) {
    // Read as an empty file, one that cannot be read would empty the server, the account and the master.
    if (const auto why = settings.file().unreadable()) {
        AddChat(settings.output(),
                {{ColorError, "Bot: config.bot could not be read: " + settings.file().path().string() + ": " +
                                  *why + "; the settings stay as they were."}});
        return false;
    }
    settings.file().noteRead();
    BotConfig c = settings.config();
    const ProfileReader read(settings);
    read.flag("Profile", "TrayStart", c.TrayStart);
    read.int16("Channels Log", "Channels", c.Channels);
    c.Channels = notBelowZero(c.Channels);
    read.text("Profile", "Username", c.Username);
    read.text("Profile", "Password", c.Password);
    read.text("Profile", "Channel", c.Channel);
    read.text("Profile", "Server", c.Server);
    read.port("Profile", "Port", c.Port);
    read.int16("Profile", "Delay", c.Delay);
    read.int16("Profile", "Stagger", c.Stagger);
    read.int16("Profile", "Socks", c.Socks);
    read.text("Commands", "Master", c.Master);
    read.text("Commands", "Trigger", c.Trigger);
    read.text("Profile", "BackupChannel", c.BackupChannel);
    read.flag("Profile", "ChannelProtect", c.ChannelProtect);
    read.flag("Profile", "Binary", c.Binary);
    read.flag("Profile", "WhisperWindow", c.WhisperWindow);
    read.flag("Profile", "WhisperFrame", c.WhisperFrame);
    read.flag("Profile", "ConnectStartup", c.ConnectStartup);
    read.milliseconds("Profile", "LoginTimeout", c.LoginTimeout, 1000);
    read.flag("Profile", "EmotesEnabled", c.EmotesEnabled);
    read.text("Profile", "ProtectMessage", c.ProtectMessage);
    read.text("Profile", "BinaryClient", c.BinaryClient);
    read.int16("Idle", "Delay", c.IdleDelay);
    read.text("Idle", "Message", c.IdleMessage);
    loadFavorites(c, read.config());
    read.flag("Profile", "JoinNotifications", c.JoinNotifications);
    read.flag("Profile", "LeaveNotifications", c.LeaveNotifications);
    read.newInt16("Flood", "Lines", c.FloodLines, 4);
    read.newInt16("Flood", "Seconds", c.FloodSeconds, 6);
    read.newInt16("Flood", "MaxLine", c.MaxLine, 200);
    read.newFlag("Logging", "Enabled", c.LoggingEnabled, true);
    read.text("Logging", "Folder", c.LoggingFolder);
    read.newFlag("Scripts", "Enabled", c.ScriptsEnabled, true);
    readChatApi(read, settings, c);
    settings.takeLoaded(std::move(c));
    applyLoaded(settings);
    ReportUnknownKeys(settings);
    Acceslist(settings);
    Safelist(settings);
    return true;
}

std::vector<std::string> ReadChannelLogList(const Settings& settings) {
    // The section is read once: a look-up per channel reads the whole file, and a census of thousands
    // of channels in a large file would hold up the start for seconds.
    std::unordered_map<std::string, std::string> values;
    for (auto& [key, value] : settings.file().snapshot().entries("Channels Log"))
        values.emplace(LowerCase(key), std::move(value));  // the first of a key that comes twice counts
    std::vector<std::string> list(static_cast<std::size_t>(std::max<int>(0, settings.config().Channels)));
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto found = values.find("channel" + std::to_string(i + 1));
        if (found != values.end()) list[i] = found->second;
    }
    return list;
}

void OpenConfigFile(Settings& settings) {
    OpenExternal(settings.output(), settings.shell(), settings.file().path().string());
}

void ReloadConfigFile(Settings& settings) {
    if (!LoadProfile(settings)) return;
    ReloadFilterList(settings);
    AddChat(settings.output(), {{ColorGrey, settings.shell().hasWindowControls()
                                                ? "Config.bot reloaded. (Note: Controls will not reload.)"
                                                : "Config.bot reloaded."}});
}

}  // namespace morva
