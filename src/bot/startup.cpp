/*
 * Start-up and the two reload paths of the bot live here. StartBot fixes the order: the caption,
 * geometry and title lines first, then the profile folder is cleaned and filled before it is
 * loaded. Sockets, the shitlist and the scripts therefore see loaded settings before any
 * connection starts. ReloadConfig and Reconnect share one helper that reads config.bot and then
 * the scripts.
 */
#include "bot/startup.h"

#include "bot/bot.h"
#include "bot/main_window.h"
#include "output/add_chat.h"
#include "output/palette.h"
#include "output/program_texts.h"
#include "platform/files.h"
#include "settings/config_file.h"
#include "settings/name_lists.h"
#include "settings/profile.h"
#include "settings/starter_profile.h"

namespace morva {

namespace {
// The files the program saves at the top of the profile; the census and the scripts clean their own
// folders.
constexpr std::string_view ProfileFiles[] = {"config.bot", "acces.bot", "safelist.bot", "filter.bot"};
}  // namespace

void StartBot(Bot& bot) {
    bot.ports.shell.setCaption(std::string(TitleText) + ".");
    RestoreGeometry(bot);
    AddChat(bot.output, {{ColorInfo, std::string(TitleText)}});
    AddChat(bot.output, {{ColorStatus, std::string(SeparatorLine)}});
    // Leftover temporaries of the profile files are cleared before a starter profile is made or
    // anything is read.
    RemoveStaleTemporaries(bot.settings.profileDir(), ProfileFiles);
    MakeStarterProfile(bot.settings);
    LoadProfile(bot.settings);
    bot.connection.Bot_LoadSockets();
    Shitlist(bot.settings);
    bot.scripts.load();
    // The optional connection at start-up comes only after the scripts are loaded.
    if (bot.settings.config().ConnectStartup) bot.connection.Bot_Connect();
    if (bot.settings.config().TrayStart) {
        bot.ports.shell.trayMinimize();
        bot.ports.shell.traySetTip(TrayTip(bot));
    }
}

namespace {
void reloadSettingsAndScripts(Bot& bot) {
    ReloadConfigFile(bot.settings);
    bot.scripts.load();
}
}  // namespace

void ReloadConfig(Bot& bot) {
    reloadSettingsAndScripts(bot);
    // A reload always reads config.bot and tells the connection, but starts no new connection.
    bot.connection.ConfigReloaded();
}

void Reconnect(Bot& bot) {
    // config.bot is read again only when it changed on disk; the connection starts either way.
    if (bot.settings.file().changedOnDisk()) reloadSettingsAndScripts(bot);
    bot.connection.Bot_Connect();
}

}  // namespace morva
