/*
 * Wires one bot together from its ports: output panes, chat log, settings, connection, chat,
 * census, scripts and two window timers, each built from the ports and from members made before
 * it. The constructor subscribes three handlers to the core's events: the bot's own dispatch, the
 * window status, and the scripts' feed. That dispatch ties logon and session end to the idle
 * timer, census, chat capture and channel list, and sends talk and whispers to the trigger
 * commands.
 */
#include "bot/bot.h"

#include "bot/main_window.h"
#include "bot/window_status.h"
#include "chat/chat.h"
#include "chat/event_processor.h"
#include "moderation/commands.h"
#include "moderation/kick_ban.h"
#include "scripts/chat_events.h"
#include "sessions/overloaded.h"

namespace morva {

namespace {
// Sets only the interval; nothing here starts the timer, which is left to its owner.
std::unique_ptr<Timer> stoppedTimer(TimerFactory& timers, int intervalMs) {
    auto timer = timers.makeTimer();
    timer->setInterval(intervalMs);
    return timer;
}
}  // namespace

// The idle timer ticks IdleMinute every 60,000 ms once started; the geometry timer saves the
// window geometry every 1,000 ms.
WindowTimers::WindowTimers(TimerFactory& timers)
    : idleTimer(stoppedTimer(timers, 60000)), geometryTimer(stoppedTimer(timers, 1000)) {}

Bot::Bot(Ports ports_, std::filesystem::path profileDir)
    : ports(ports_),
      output(ports.chatPane, ports.whispersPane, ports.clock),
      chatLog(ports.timers, output),
      settings(std::move(profileDir), output, ports.shell),
      connection(ports.timers, ports.sockets, ports.messageSockets, ports.clock, settings, events),
      chat(output, settings, connection, events, ports.shell, ports.memberView, ports.timers),
      census(chat, ports.timers),
      scripts(chat, ports.timers),
      window(ports.timers) {
    // Attached after construction because chatLog is built from output, so output cannot receive
    // it earlier.
    output.log = &chatLog;
    connection.setListener(*this);
    chat.setHooks(*this);
    events.observe([this](const CoreEvent& event) { observe(event); });
    events.observe([this](const CoreEvent& event) { ShowWindowStatus(chat, ports.shell, event); });
    events.observe([this](const CoreEvent& event) {
        if (auto heard = ScriptEventOf(chat, event)) scripts.notify(std::move(*heard));
    });
    window.idleTimer->setOnTick([this] { IdleMinute(*this); });
    window.geometryTimer->setOnTick([this] { SaveWindowGeometry(*this); });
}

void Bot::startIdle() {
    // An IdleDelay of 0 turns idling off, and stopping here also halts a timer left running from
    // an earlier logon.
    if (settings.config().IdleDelay != 0) {
        window.idleTimer->start();
    } else {
        window.idleTimer->stop();
    }
}

void Bot::chatEvent(const ChatEvent& event) {
    ProcessEventLine(chat, event);
}

// What the bot does about the core's events: the logon's log, idle timer and census, the trigger
// commands, channel protection and the end of a session.
void Bot::observe(const CoreEvent& event) {
    std::visit(Overloaded{
                   [&](const events::LogonSent&) {
                       startIdle();
                       // Marks that the idle timer already started, so the LoggedOn that follows
                       // does not start it again.
                       logonSent_ = true;
                   },
                   [&](const events::LoggedOn&) { loggedOn(); },
                   [&](const events::Talked& e) { CheckTrigger(chat, e.name, e.text); },
                   [&](const events::WhisperIn& e) { CheckTrigger(chat, e.name, e.text); },
                   [&](const events::MemberJoined& e) { protectChannel(e.name); },
                   [&](const events::SessionEnded& e) { sessionEnded(e.why); },
                   [](const auto&) {},
               },
               event);
}

void Bot::loggedOn() {
    chatLog.loggedOn(chat.CurrentName(), ports.clock.now());
    // A logon with no LogonSent before it starts the idle timer here; the flag is cleared either
    // way for the next session.
    if (!logonSent_) startIdle();
    logonSent_ = false;
    census.StartCensus();
}

void Bot::sessionEnded(SessionEnd why) {
    window.idleTimer->stop();
    logonSent_ = false;
    chat.capture().close();
    census.Stop();
    // A Replaced session keeps the channel's member list; any other ending clears it.
    if (why != SessionEnd::Replaced) chat.channel().ClearChannel();
}

// The joiner's name is taken as it is, never as a list or a pattern: a name such as "J*" or one
// whose reason holds ", " bans that one user only. The safe list spares whom it spares.
void Bot::protectChannel(const std::string& name) {
    // Bans only while the bot holds operator status and ChannelProtect is on.
    if (chat.IsBotOp() && settings.config().ChannelProtect)
        BanMember(chat, name, settings.config().ProtectMessage);
}

bool Bot::OtherCommand(const std::string& speaker, const std::string& word, const std::string& argument) {
    // Returns whether a script took the command.
    return scripts.offer({"on_command", {speaker, word, argument}});
}

bool Bot::InputTaken(const std::string& line) {
    return scripts.offer({"on_input", {line}});
}

}  // namespace morva
