/*
 * Sets up a first-run profile and checks an existing one. MakeStarterProfile first makes any
 * missing list files. Then, only when config.bot is missing, it writes the built-in StarterConfig
 * text to it, with the guide spliced in, and reports the result through the settings' output.
 * StarterValue reads its values from that same text. ReportUnknownKeys compares a snapshot of
 * config.bot with the KnownSections table and warns of each key the table lacks.
 */
#include "settings/starter_profile.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string_view>

#include "output/add_chat.h"
#include "output/palette.h"
#include "platform/files.h"
#include "platform/text_case.h"
#include "settings/config_file.h"
#include "settings/ini_text.h"
#include "settings/settings.h"

namespace morva {

namespace {

// The text holds exactly one @GUIDE@ mark, which starterConfig replaces. StarterValue parses this
// text as it stands, so a key's starter value is whatever follows its "=" here, and editing a line
// changes both.
const char* const StarterConfig =
    "; MorvaChat's settings. Fill in the five keys marked below, save, and choose Reconnect.\n"
    "; Values are as they stand after \"=\"; True and False for switches, milliseconds for times.\n"
    "\n"
    "[Profile]\n"
    "; The chat server: its host name or address, and its port (1 to 65535).   <- fill in\n"
    "Server=\n"
    "Port=6112\n"
    "; The account and the channel to stay in.   <- fill in\n"
    "Username=\n"
    "Password=\n"
    "Channel=\n"
    "; True: the binary client protocol; False: the text chat protocol.\n"
    "Binary=True\n"
    "BinaryClient=STAR\n"
    "; Connect as soon as the program starts.\n"
    "ConnectStartup=False\n"
    "; Dialing: sockets racing for the connection, the first dial after Delay ms, each further socket\n"
    "; Stagger ms later; a logon must be done within LoginTimeout ms.\n"
    "Socks=1\n"
    "Delay=500\n"
    "Stagger=250\n"
    "LoginTimeout=10000\n"
    "BackupChannel=\n"
    "ChannelProtect=False\n"
    "ProtectMessage=This channel is protected.\n"
    "WhisperWindow=False\n"
    "WhisperFrame=True\n"
    "EmotesEnabled=True\n"
    "JoinNotifications=True\n"
    "LeaveNotifications=True\n"
    "TrayStart=False\n"
    "\n"
    "[Chat API]\n"
    "; True: log on to the official bot API of the classic Battle.net servers with ApiKey, instead of\n"
    "; the server and account above. A channel operator gets the key by typing /register-bot in the\n"
    "; channel with the game client; it arrives by e-mail, and asking again voids the old key. Keep it\n"
    "; to yourself: whoever has it can log on as the bot.\n"
    "Enabled=False\n"
    "ApiKey=\n"
    "; The API's address, and a PEM file of certificates to trust besides the system's (for a private\n"
    "; server; a relative path is taken from this folder).\n"
    "Url=wss://connect-bot.classic.blizzard.com/v1/rpc/chat\n"
    "CaFile=\n"
    "\n"
    "[Commands]\n"
    "; Who may give the bot commands in the channel, and what starts a command.\n"
    "Master=\n"
    "Trigger=!\n"
    "\n"
    "[Idle]\n"
    "; Minutes between idle messages; 0 sends none.\n"
    "Delay=0\n"
    "Message=\n"
    "\n"
    "[Flood]\n"
    "; At most Lines units of chat in any Seconds seconds.\n"
    "Lines=4\n"
    "Seconds=6\n"
    "; The longest line the server takes, in bytes; longer talk, emotes and whispers go as several\n"
    "; lines. 0: no limit.\n"
    "MaxLine=200\n"
    "\n"
    "[Logging]\n"
    "; The channel's conversation, the whispers and the program's own lines (\"Status\"), kept by\n"
    "; channel and day below Folder (empty: the folder \"Chat Logs\" here).\n"
    "Enabled=True\n"
    "Folder=\n"
    "\n"
    "[Scripts]\n"
    "; Run the Lua scripts (*.lua) of the folder \"Scripts\" here; the guide to them is\n"
    "; @GUIDE@.\n"
    "Enabled=True\n"
    "\n"
    "[Channels Log]\n"
    "; The census: how many channels, then Channel1=, Channel2= ...\n"
    "Channels=0\n"
    "\n"
    "[Favorite Channels]\n"
    "Channel1=\n"
    "Channel2=\n"
    "Channel3=\n"
    "Channel4=\n"
    "Channel5=\n";

// One section of config.bot and the keys the program reads in it. [Form] is checked although the
// starter text never writes it.
struct KnownSection {
    std::string_view name;
    std::vector<std::string_view> keys;
};

// The keys the program reads, by section; sections of others (a census list's channels) are left alone.
const std::array<KnownSection, 9> KnownSections{{
    {"Profile", {"Server",        "Port",           "Username",          "Password",
                 "Channel",       "Binary",         "BinaryClient",      "ConnectStartup",
                 "Socks",         "Delay",          "Stagger",           "LoginTimeout",
                 "BackupChannel", "ChannelProtect", "ProtectMessage",    "WhisperWindow",
                 "WhisperFrame",  "EmotesEnabled",  "JoinNotifications", "LeaveNotifications",
                 "TrayStart"}},
    {"Commands", {"Master", "Trigger"}},
    {"Idle", {"Delay", "Message"}},
    {"Flood", {"Lines", "Seconds", "MaxLine"}},
    {"Favorite Channels", {"Channel1", "Channel2", "Channel3", "Channel4", "Channel5"}},
    {"Form", {"Width", "Height", "Top", "Left"}},
    {"Logging", {"Enabled", "Folder"}},
    {"Scripts", {"Enabled"}},
    {"Chat API", {"Enabled", "ApiKey", "Url", "CaFile"}},
}};

// Example: with the default guide "docs/scripting.md in MorvaChat's source", the [Scripts] comment
// ends "the guide to them is docs/scripting.md in MorvaChat's source.".
std::string starterConfig(const std::string& guide) {
    std::string text = StarterConfig;
    const std::string_view mark = "@GUIDE@";
    text.replace(text.find(mark), mark.size(), guide);
    return text;
}

void say(Settings& settings, Rgb color, const std::string& text) {
    AddChat(settings.output(), {{color, text}});
}

// The list files are the user's to fill in as well: an empty one for each that is missing, also in a
// profile that the user began with only a config.bot. A folder that takes no file says so when a list
// is saved; until then the empty list works as well as its file would.
void makeMissingListFiles(Settings& settings) {
    // Only a path that does not exist at all gets an empty file. symlink_status looks at a link
    // itself, so a dangling symbolic link counts as present and is left as it is.
    for (const char* list : {"acces.bot", "safelist.bot", "filter.bot"}) {
        // The error_code overload keeps the check from throwing. A status that cannot be read for
        // another reason is not not_found, so no file is written then.
        std::error_code unknown;
        const auto path = settings.ProfilePath(list);
        if (std::filesystem::symlink_status(path, unknown).type() == std::filesystem::file_type::not_found)
            ReplaceFileAtomically(path, "");
    }
}

}  // namespace

// Looks in the built-in text, never in config.bot, so the user's edits do not change the result.
// @GUIDE@ sits only in a comment line, so no value holds it.
std::string StarterValue(const std::string& section, const std::string& key) {
    return IniLookup(StarterConfig, section, key).value_or("");
}

bool MakeStarterProfile(Settings& settings) {
    // List files are made before the config check, so a profile that already has config.bot still
    // gets them.
    makeMissingListFiles(settings);
    const auto config = settings.ProfilePath("config.bot");
    // An existing config.bot is never overwritten; the call returns false without a word.
    if (!ReadWholeFile(config).missing) return false;
    // Mode 0600 leaves the file readable by its owner only, as it will hold Password and ApiKey. A
    // returned value is the reason the write failed, shown with the path.
    if (const auto failed = ReplaceFileAtomically(config, starterConfig(settings.scriptingGuide()), 0600)) {
        say(settings, ColorError,
            "Bot: config.bot could not be made: " + config.string() + ": " + *failed + ".");
        return false;
    }
    say(settings, ColorInfo,
        "Bot: Welcome to MorvaChat. A new profile was made in " + settings.profileDir().string() + ".");
    say(settings, ColorInfo,
        "Bot: To connect, fill in Server, Port, Username, Password and Channel in section "
        "[Profile] of " +
            config.string() + ",");
    say(settings, ColorInfo,
        "Bot: with Configuration > Open config.bot or any text editor, then choose "
        "Reconnect (in the terminal: //reconnect).");
    return true;
}

void ReportUnknownKeys(Settings& settings) {
    // One snapshot serves the whole check. Sections outside KnownSections, such as [Channels Log],
    // are never looked at.
    const ConfigSnapshot config = settings.file().snapshot();
    for (const KnownSection& section : KnownSections) {
        for (const auto& entry : config.entries(std::string(section.name))) {
            const std::string& key = entry.first;
            // Keys are compared with EqualsNoCase, so "username" in [Profile] passes while
            // "Usernme" is reported, once for each entry that holds it.
            const bool known =
                std::ranges::any_of(section.keys, [&](std::string_view k) { return EqualsNoCase(k, key); });
            if (!known)
                say(settings, ColorError,
                    "Bot: config.bot has an unknown key \"" + key + "\" in section [" +
                        std::string(section.name) + "]; it is not used.");
        }
    }
}

}  // namespace morva
