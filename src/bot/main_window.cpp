/*
 * The window's geometry passes between config.bot's [Form] section and the shell here.
 * RestoreGeometry reads it at start-up, and ResizeWindow either starts the geometry timer or moves
 * a minimised window to the tray. SaveWindowGeometry writes the geometry back and stops that
 * timer. IdleMinute counts minutes in the window's idle counter and sends the idle message through
 * the bot's own send path.
 */
#include "bot/main_window.h"

#include <cstdio>

#include "bot/bot.h"
#include "chat/bot_line.h"
#include "output/add_chat.h"
#include "output/palette.h"
#include "output/program_texts.h"
#include "settings/config_file.h"
#include "settings/config_values.h"

namespace morva {

std::string TrayTip(const Bot& bot) {
    return bot.chat.CurrentName() + " in channel " + bot.chat.channel().CurrentChannel().spelling() + ".";
}

void RestoreGeometry(Bot& bot) {
    const ConfigSnapshot config = bot.settings.file().snapshot();
    const std::pair<const char*, WindowMeasure> measures[] = {{"Height", WindowMeasure::Height},
                                                              {"Width", WindowMeasure::Width},
                                                              {"Left", WindowMeasure::Left},
                                                              {"Top", WindowMeasure::Top}};
    for (const auto& [key, measure] : measures) {
        const std::string value = config.read("Form", key);
        // An absent or empty key is skipped silently and leaves that measure as it is.
        if (value.empty()) continue;
        // A value that is not a number is reported and only that measure keeps its size; the
        // remaining keys are still read.
        if (const auto twips = ParseDecimal(value)) {
            bot.ports.shell.setWindowMeasure(measure, *twips);
        } else {
            AddChat(
                bot.output,
                {{ColorError, "Bot: config.bot has \"" + std::string(key) + "=" + value +
                                  "\" in section [Form], which is not a number; keeping the design size."}});
        }
    }
}

void ResizeWindow(Bot& bot, bool minimized) {
    if (!minimized) {
        bot.window.geometryTimer->start();
        return;
    }
    // A minimised window starts no timer, so minimising saves no geometry.
    bot.ports.shell.trayMinimize();
    bot.ports.shell.traySetTip(TrayTip(bot));
}

std::string TwipsText(double twips) {
    char text[32];
    // %.7g keeps at most 7 significant digits and drops a trailing point: 4500.0 becomes "4500",
    // and 1234.5678 becomes "1234.568".
    std::snprintf(text, sizeof text, "%.7g", twips);
    return text;
}

void SaveWindowGeometry(Bot& bot) {
    const WindowGeometry geometry = bot.ports.shell.windowGeometry();
    bot.settings.file().WriteConfig("Form", "Width", TwipsText(geometry.width));
    bot.settings.file().WriteConfig("Form", "Height", TwipsText(geometry.height));
    bot.settings.file().WriteConfig("Form", "Top", TwipsText(geometry.top));
    bot.settings.file().WriteConfig("Form", "Left", TwipsText(geometry.left));
    // The timer is stopped only after all four writes.
    bot.window.geometryTimer->stop();
}

void IdleMinute(Bot& bot) {
    std::int16_t& counter = bot.window.IdleCounter;
    // The counter holds at 32767, the largest int16_t, so it cannot overflow however large
    // IdleDelay is.
    if (counter < 32767) ++counter;
    // With IdleDelay 5, the message goes out on the fifth call. Because the counter is at least 1
    // here, an IdleDelay of 1 or below sends on every call.
    if (counter < bot.settings.config().IdleDelay) return;
    SendBotLine(bot.chat, requests::Say{" && " + bot.settings.config().IdleMessage + " && Morva Chat " +
                                        std::string(VersionText) + "."});
    // The counter restarts whether or not SendBotLine managed to send.
    counter = 0;
}

}  // namespace morva
