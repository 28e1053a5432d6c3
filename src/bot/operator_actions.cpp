/*
 * The operator's // actions are built here as CommandEntry values bound to one Bot and merged with
 * the core commands into a registry. That registry is built anew on each use by help and
 * RunOperatorAction. Each action answers in the chat pane through say. help walks the same
 * registry to list the actions, the favourite channels under //fav, and the slash words usable at
 * that moment.
 */
#include "bot/operator_actions.h"

#include <cassert>
#include <vector>

#include "bot/bot.h"
#include "bot/startup.h"
#include "chat/chat.h"
#include "chat/input_line.h"
#include "moderation/member_actions.h"
#include "output/add_chat.h"
#include "output/palette.h"

namespace morva {

namespace {

void say(Bot& bot, Rgb color, const std::string& text) {
    AddChat(bot.output, {{color, text}});
}

// A favourite entry that config.bot no longer names may still be in the menu after a reload.
void favorite(Bot& bot, const std::string& argument) {
    // Only a single character from 1 to 5 is accepted: "3" gives entry 2, while "0", "6", "12" or
    // an empty argument give -1.
    const int entry =
        argument.size() == 1 && argument[0] >= '1' && argument[0] <= '5' ? argument[0] - '1' : -1;
    // An empty name marks a favourite slot that config.bot leaves unset, and it is refused like a
    // bad number.
    if (entry < 0 || bot.settings.config().FavChannels[static_cast<std::size_t>(entry)].empty()) {
        say(bot, ColorError,
            "Bot: //fav takes the number of a favourite channel that config.bot names (1 to 5).");
        return;
    }
    // The number is checked before the connection, so a bad number is reported even when offline.
    if (!bot.connection.IsConnected()) {
        TellNotSent(bot.chat, bot.output.chatPane);
        return;
    }
    JoinFavoriteChannel(bot.chat, entry);
}

// Disconnecting while idle would tell of a disconnection again; it says there is none instead.
void disconnect(Bot& bot, const std::string&) {
    // Every state but Idle, including waiting to retry and racing, is handed to Bot_Disconnect.
    if (bot.connection.state() == Connection::State::Idle) {
        say(bot, ColorStatus, "Bot: Not connected; there is nothing to disconnect.");
        return;
    }
    bot.connection.Bot_Disconnect();
}

std::string connectionState(const Bot& bot) {
    switch (bot.connection.state()) {
        case Connection::State::Idle:
            return "Not connected.";
        case Connection::State::WaitingToRetry:
            return "Waiting to connect again.";
        case Connection::State::Racing:
            return "Connecting.";
        case Connection::State::Connected:
            return "Connected, logging on.";
        case Connection::State::LoggedOn:
            // LoggedOn leaves the switch for the one answer that names the logon and its channel.
            break;
    }
    return "Logged on as " + bot.chat.CurrentName() + " in channel " +
           bot.chat.channel().CurrentChannel().spelling() + ".";
}

// The window shows these in its caption and status bar; the terminal shows them when asked.
void status(Bot& bot, const std::string&) {
    say(bot, ColorStatus, "Bot: " + connectionState(bot));
    say(bot, ColorStatus, "Bot: " + QueueStatusText(bot.connection.queued()) + ".");
}

// Declared here because actions names help before its body, which follows helpSlashWords.
void help(Bot& bot, const std::string&);

std::vector<CommandEntry> actions(Bot& bot) {
    // Each entry captures the Bot by pointer, so a registry holding these entries must not outlive
    // that Bot; every action gets local rights and answers in the chat pane.
    const auto entry = [target = &bot](std::string_view word, Argument argument, std::string_view summary,
                                       void (*run)(Bot&, const std::string&)) {
        return CommandEntry{Source::Action,
                            {word},
                            Rights::Local,
                            false,
                            argument,
                            AnswerTo::ChatPane,
                            [target, run](const CommandCall& call) { run(*target, call.argument); },
                            summary};
    };
    using A = Argument;
    // Lambdas that capture nothing convert to the plain function pointer that entry takes.
    return {
        entry("reconnect", A::None, "connect anew, reading config.bot first when it changed",
              [](Bot& bot, const std::string&) { Reconnect(bot); }),
        entry("disconnect", A::None, "close the connection", disconnect),
        entry("reload", A::None, "read config.bot and the scripts again",
              [](Bot& bot, const std::string&) { ReloadConfig(bot); }),
        entry("clear", A::None, "clear the screen and forget the chat pane's lines",
              [](Bot& bot, const std::string&) { ClearChatPane(bot.chat); }),
        entry("flush", A::None, "forget the lines waiting to be sent",
              [](Bot& bot, const std::string&) { bot.connection.ClearQueue(); }),
        entry("status", A::None, "the connection and the lines waiting to be sent", status),
        entry("fav", A::Number, "N: join favourite channel N", favorite),
        entry("quit", A::None, "end the program",
              [](Bot& bot, const std::string&) { bot.ports.shell.endProgram(); }),
        entry("help", A::None, "this list", help),
    };
}

// The window shows the favourites' names in its menu; the terminal has only this list to show them.
void helpFavorites(Bot& bot) {
    const auto& channels = bot.settings.config().FavChannels;
    // The number shown is i + 1, the same number //fav takes; empty slots are left out.
    for (std::size_t i = 0; i < channels.size(); ++i)
        if (!channels[i].empty())
            say(bot, ColorGrey, "    //fav " + std::to_string(i + 1) + "  " + channels[i]);
}

// The slash words only while the bot can run them, as a channel's !help does.
void helpSlashWords(Bot& bot, const CommandRegistry& commands) {
    std::string list = "Bot: The bot also runs these slash words:";
    // The bot's current operator status is passed in, so slash words that need it drop out of the
    // list while the bot has none.
    for (const CommandEntry* entry : commands.usable(Source::Slash, true, bot.chat.IsBotOp()))
        list += " /" + std::string(entry->words.front());
    say(bot, ColorStatus, list);
}

void help(Bot& bot, const std::string&) {
    // Each call builds a fresh registry, so the list follows the current settings and status.
    const CommandRegistry commands = OperatorCommands(bot);
    say(bot, ColorStatus, "Bot: Lines that start with // are for the bot alone:");
    for (const CommandEntry* action : commands.usable(Source::Action, true, false)) {
        const std::string word(action->words.front());
        say(bot, ColorGrey, "  //" + word + "  " + std::string(action->summary));
        // The favourite channels are listed directly under the //fav line.
        if (word == "fav") helpFavorites(bot);
    }
    helpSlashWords(bot, commands);
}

}  // namespace

CommandRegistry OperatorCommands(Bot& bot) {
    // The core commands with this bot's actions added, built anew on every call.
    return CoreCommands().with(actions(bot));
}

void RunOperatorAction(Bot& bot, std::string_view word, const std::string& argument) {
    const CommandRegistry commands = OperatorCommands(bot);
    // Only Source::Action entries are searched, so a slash word of the same spelling is never run
    // here.
    const CommandEntry* found = commands.find(Source::Action, word);
    assert(found && "a menu entry names an action of the registry");
    RunCommand(bot.chat, *found, {}, argument);
}

}  // namespace morva
