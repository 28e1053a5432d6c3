#include "sim/invariants.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "connection/send_queue.h"
#include "platform/user_name.h"
#include "settings/name_lists.h"

namespace morva::sim {

namespace {

using Check = std::function<std::optional<std::string>(World&, const Step&, const Before&)>;
using testing::FakeSocket;

std::optional<std::string> atMostOneLoggedOn(World& world, const Step&, const Before&) {
    int loggedOn = 0;
    for (const FakeSocket* socket : world.sockets())
        if (const SimServer* server = world.serverOf(socket); server && server->loggedOn()) ++loggedOn;
    if (loggedOn <= 1) return std::nullopt;
    return std::to_string(loggedOn) + " sockets are logged on at once";
}

std::optional<std::string> idleDialsNothing(World& world, const Step&, const Before&) {
    if (world.bot().connection.state() != LinkState::Idle) return std::nullopt;
    for (std::size_t i = 0; i < world.sockets().size(); ++i) {
        const int state = world.sockets()[i]->state();
        if (state == Socket::Connecting || state == Socket::Connected)
            return "socket " + std::to_string(i) + " is " +
                   (state == Socket::Connecting ? "dialing" : "connected") + " while the bot is idle";
    }
    return std::nullopt;
}

// Which of the connection's timers may run in each state.
std::optional<std::string> timersOfTheState(World& world, const Step&, const Before&) {
    const Connection& connection = world.bot().connection;
    const LinkState state = connection.state();
    bool raceTimer = false;
    for (int i = 0; i < connection.socketCount(); ++i) raceTimer |= connection.raceTimer(i).isRunning();
    const auto wrong = [](const char* timer) { return std::string(timer) + " runs"; };
    if (connection.backoffTimer().isRunning() != (state == LinkState::WaitingToRetry))
        return state == LinkState::WaitingToRetry ? std::string("the back-off is not running while waiting")
                                                  : wrong("the back-off timer");
    if (raceTimer && state != LinkState::Racing) return wrong("a race timer");
    if (connection.loginTimeoutTimer().isRunning() != (state == LinkState::Connected))
        return state == LinkState::Connected ? std::string("a logon waits with no time-out running")
                                             : wrong("the logon time-out");
    if (connection.loginTickTimer().isRunning() && state != LinkState::Connected)
        return wrong("the logon's ticks");
    return std::nullopt;
}

std::optional<std::string> backoffBounds(World& world, const Step& step, const Before& before) {
    const Connection& connection = world.bot().connection;
    const int backoff = connection.backoffMs();
    if (connection.state() == LinkState::WaitingToRetry &&
        (backoff < Connection::FirstBackoffMs || backoff > Connection::MaxBackoffMs))
        return "waiting " + std::to_string(backoff) + " ms before the next race";
    const bool operatorAsked = step.kind == StepKind::Reconnect || step.kind == StepKind::Disconnect;
    if (backoff < before.backoffMs && !operatorAsked && !world.stableLogonEnded())
        return "the back-off went from " + std::to_string(before.backoffMs) + " to " +
               std::to_string(backoff) + " ms without a logon of 30 s";
    return std::nullopt;
}

const char* protocolName(Protocol protocol) {
    switch (protocol) {
        case Protocol::Binary:
            return "binary";
        case Protocol::ChatApi:
            return "the bot API";
        case Protocol::Text:
            break;
    }
    return "text";
}

// The connection speaks the protocol it dialed with for as long as it is up, whatever a reload says.
std::optional<std::string> protocolOfTheServer(World& world, const Step&, const Before&) {
    const SimServer* server = world.liveServer();
    if (!server || !server->protocolKnown()) return std::nullopt;
    const Protocol parameters = world.bot().connection.parameters().protocol;
    const Protocol spoken = server->api()      ? Protocol::ChatApi
                            : server->binary() ? Protocol::Binary
                                               : Protocol::Text;
    if (parameters == spoken) return std::nullopt;
    return std::string("the connection's parameters say ") + protocolName(parameters) +
           " to a server that was dialed in " + protocolName(spoken);
}

std::optional<std::string> queueBound(World& world, const Step&, const Before&) {
    const std::size_t queued = world.bot().connection.queued();
    if (queued <= SendQueue::MaxWaiting) return std::nullopt;
    return std::to_string(queued) + " lines wait in the send queue";
}

std::optional<std::string> nothingSentWhileClosed(World& world, const Step&, const Before&) {
    if (world.sendsWhileClosed().empty()) return std::nullopt;
    return std::to_string(world.sendsWhileClosed().size()) + " sends on a socket that was not connected";
}

// A pane is trimmed before a line is added once it holds more than 50,000 characters; no line the
// server can send is longer than 64 KiB. Reading a pane's lines back costs a copy of the pane, so its
// lines are added up only when it shrank (a trim or a clear) and now and then.
std::optional<std::string> paneWhole(const MemoryPane& pane, int before, std::size_t stepCount) {
    constexpr int Limit = 50000 + 2 * (65536 + 256);
    const int length = pane.length();
    if (length > Limit) return "a pane holds " + std::to_string(length) + " characters";
    if (length >= before && stepCount % 64 != 0) return std::nullopt;
    std::size_t sum = 0;
    for (const std::string& line : pane.lines()) sum += line.size() + 2;
    if (sum == static_cast<std::size_t>(length) && pane.text().size() == sum) return std::nullopt;
    return "a pane's length " + std::to_string(length) + " is not its whole lines' " + std::to_string(sum);
}

std::optional<std::string> panesWhole(World& world, const Step&, const Before& before) {
    if (auto broken = paneWhole(world.chatPane(), before.chatLength, world.stepCount())) return broken;
    return paneWhole(world.whispersPane(), before.whispersLength, world.stepCount());
}

std::vector<std::string> modelNames(World& world) {
    std::vector<std::string> names;
    for (const Member& member : world.bot().chat.channel().ChannelUsers()) names.push_back(member.name);
    return names;
}

std::optional<std::string> memberListMirrorsModel(World& world, const Step&, const Before&) {
    std::vector<std::string> rows;
    for (const MemberRow& row : world.memberView().rows()) rows.push_back(row.name);
    if (rows == modelNames(world)) return std::nullopt;
    return "the member list shows " + std::to_string(rows.size()) + " rows for " +
           std::to_string(modelNames(world).size()) + " members";
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return "[" + text + "]";
}

// Once the server has said all it had to say and the bot has nothing left to send, both see the
// same channel.
std::optional<std::string> modelMatchesServer(World& world, const Step&, const Before&) {
    SimServer* server = world.liveServer();
    const Bot& bot = world.bot();
    if (!server || world.garbled(server) || !server->loggedOn() || !server->botInChannel() ||
        !server->outbox().empty() || bot.connection.queued() != 0 ||
        bot.connection.state() != LinkState::LoggedOn)
        return std::nullopt;
    if (modelNames(world) == server->members()) return std::nullopt;
    return "the bot sees " + joined(modelNames(world)) + ", the server " + joined(server->members());
}

// A stranger's words make the bot send nothing: whatever left during their step was waiting already.
// Scripts act on anyone's words by their own rules (a phrase that gets its speaker kicked), so a
// history with scripts is not held to this one.
std::optional<std::string> strangersSteerNothing(World& world, const Step& step, const Before& before) {
    if (step.kind != StepKind::MemberTalks && step.kind != StepKind::MemberWhispers) return std::nullopt;
    if (world.scriptsRun()) return std::nullopt;
    if (world.mayCommand(Cast()[static_cast<std::size_t>(step.a) % Cast().size()])) return std::nullopt;
    const SimServer* server = world.liveServer();
    if (!server || server != before.server) return std::nullopt;
    const std::size_t sent = server->requests().size() - before.requests;
    const std::size_t queued = world.bot().connection.queued();
    if (queued <= before.queued && sent <= before.queued - queued) return std::nullopt;
    return "after a stranger's words the bot sent " + std::to_string(sent) + " requests and queued " +
           std::to_string(queued) + " (" + std::to_string(before.queued) + " before)";
}

// What the bot does about a member who joins (channel protection) it does to that member by name: a
// joiner whose name reads as a pattern bans nobody else. Others the bot heard speak in the same step may
// meet the chat filter.
std::optional<std::string> joinsActOnTheJoiner(World& world, const Step& step, const Before& before) {
    if (world.joinersHeard().empty() || world.moderationStirred() || world.scriptsRun()) return std::nullopt;
    if (step.kind == StepKind::TypeLine || step.kind == StepKind::Popup || before.queued > 0)
        return std::nullopt;
    const SimServer* server = world.liveServer();
    if (!server || server != before.server) return std::nullopt;
    const auto heard = [&world](const std::string& name) {
        const auto same = [&name](const std::string& other) { return UserName(other) == UserName(name); };
        return std::ranges::any_of(world.joinersHeard(), same) ||
               std::ranges::any_of(world.speakersHeard(), same);
    };
    for (std::size_t i = before.requests; i < server->requests().size(); ++i) {
        const std::string& request = server->requests()[i];
        for (const char* command : {"/kick ", "/ban "}) {
            if (!request.starts_with(command)) continue;
            const std::string rest = request.substr(std::string_view(command).size());
            if (!heard(rest.substr(0, rest.find(' '))))
                return "after " + world.joinersHeard().front() + " joined the bot sent \"" + request + "\"";
        }
    }
    return std::nullopt;
}

// Only the list commands of the master, the access list or the operator write the list files.
std::optional<std::string> listsChangedByCommands(World& world, const Step& step, const Before&) {
    if (world.listsChanged().empty() || world.listCommandHeard()) return std::nullopt;
    if (step.kind == StepKind::TypeLine && IsListCommand(step.text)) return std::nullopt;
    const auto entry = static_cast<PopupEntry>(step.a);
    if (step.kind == StepKind::Popup && entry != PopupEntry::Kick && entry != PopupEntry::Ban &&
        entry != PopupEntry::Designate)
        return std::nullopt;
    return world.listsChanged().front() + " changed on a step that gives no list command";
}

// Whether name is safe now and was safe when the history began (the profile's master, access list and
// safe list): a ban decided before the operator made its target safe may still leave the queue.
bool safeAllAlong(World& world, const std::string& name) {
    const bool fromTheStart =
        std::ranges::any_of(std::vector<std::string>{"Boss", "Helper", "Friend"},
                            [&name](const std::string& safe) { return UserName(safe) == UserName(name); });
    return fromTheStart && IsSafe(world.bot().settings, name);
}

// Those the bot counts safe (the safe list, and the master and access list with it) are never kicked or
// banned by a command, rule or pattern; the operator's own typed lines and popup choices excepted.
std::optional<std::string> safeListSpared(World& world, const Step&, const Before& before) {
    const SimServer* server = world.liveServer();
    if (!server) return std::nullopt;
    const auto& requests = server->requests();
    for (std::size_t i = server == before.server ? before.requests : 0; i < requests.size(); ++i) {
        const std::string& request = requests[i];
        if (world.typed(request)) continue;
        for (const char* command : {"/kick ", "/ban "}) {
            if (!request.starts_with(command)) continue;
            const std::string name = request.substr(std::string_view(command).size());
            if (safeAllAlong(world, name.substr(0, name.find(' '))))
                return "the bot sent \"" + request + "\" against a member of the safe list";
        }
    }
    return std::nullopt;
}

// A file is written whole or not at all: no temporary is left beside the profile's files.
std::optional<std::string> filesWhole(World& world, const Step&, const Before&) {
    if (world.listsChanged().empty() && world.stepCount() % 16 != 0) return std::nullopt;
    for (const auto& entry : std::filesystem::directory_iterator(world.profileDir())) {
        const std::string name = entry.path().filename().string();
        if (name.find(".tmp-") != std::string::npos) return name + " was left half written";
    }
    return std::nullopt;
}

// A log that met a full disk keeps whole lines: what could not be written is not there at all. A half
// line stays where it was written, so it is looked for when the disk has room again and now and then
// while it is full: reading every log after every step would cost more than the rest of the history.
std::optional<std::string> logsOfWholeLines(World& world, const Step& step, const Before&) {
    const bool look = step.kind == StepKind::FreeDisk || (world.diskFull() && world.stepCount() % 16 == 0);
    if (!look) return std::nullopt;
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(world.profileDir() / "Chat Logs", error), end;
         !error && it != end; it.increment(error)) {
        if (!it->is_regular_file()) continue;
        std::ifstream file(it->path(), std::ios::binary | std::ios::ate);
        const auto size = static_cast<std::streamoff>(file.tellg());
        if (size <= 0) continue;
        file.seekg(size - 1);
        if (file.get() != '\n') return it->path().filename().string() + " ends in the middle of a line";
    }
    return std::nullopt;
}

std::optional<std::string> nothingSentBeforeLogon(World& world, const Step&, const Before&) {
    const auto early = world.fromAnyServer(&SimServer::sentBeforeLogon);
    if (!early) return std::nullopt;
    return "the bot sent \"" + *early + "\" before its logon was taken";
}

// The bot API has no other channels, no /who, no friends list and no slash commands: the bot asks it
// for none of them, and says so instead.
std::optional<std::string> apiAskedOnlyWhatItOffers(World& world, const Step&, const Before&) {
    const auto unoffered = world.fromAnyServer(&SimServer::unoffered);
    if (!unoffered) return std::nullopt;
    return "the bot asked the bot API for \"" + *unoffered + "\"";
}

// The bot sends a request of the bot API once, and once more when the rate limit refused it.
std::optional<std::string> apiRequestsOnce(World& world, const Step&, const Before&) {
    const auto again = world.fromAnyServer(&SimServer::sentAgain);
    if (!again) return std::nullopt;
    return "the bot sent " + *again + " again";
}

// The server, the account and the master are those config.bot names, whatever a reload met.
std::optional<std::string> settingsKept(World& world, const Step&, const Before&) {
    const BotConfig& config = world.bot().settings.config();
    if (config.Server == world.server() && config.Username == world.account() && config.Master == "Boss")
        return std::nullopt;
    return "the settings now say server \"" + config.Server + "\", account \"" + config.Username +
           "\", master \"" + config.Master + "\"";
}

std::optional<std::string> floodPaceKept(World& world, const Step&, const Before&) {
    if (world.overPace().empty()) return std::nullopt;
    return world.overPace();
}

// A dial ends by connecting, by failing, by its time-out or by the operator: never sooner, never later.
std::optional<std::string> dialsRunTheirCourse(World& world, const Step&, const Before&) {
    if (!world.dialCut().empty()) return world.dialCut();
    if (std::string overdue = world.overdueDial(); !overdue.empty()) return overdue;
    return std::nullopt;
}

std::optional<std::string> failuresTold(World& world, const Step&, const Before&) {
    if (!world.failureUntold()) return std::nullopt;
    return "a connection ended by a failure and no line says why";
}

const std::vector<std::pair<const char*, Check>>& Checks() {
    static const std::vector<std::pair<const char*, Check>> checks = {
        {"one socket logged on", atMostOneLoggedOn},
        {"idle dials nothing", idleDialsNothing},
        {"timers of the state", timersOfTheState},
        {"back-off bounds", backoffBounds},
        {"protocol of the server", protocolOfTheServer},
        {"send queue bound", queueBound},
        {"nothing sent while closed", nothingSentWhileClosed},
        {"panes of whole lines", panesWhole},
        {"member list mirrors the model", memberListMirrorsModel},
        {"model matches the server", modelMatchesServer},
        {"strangers steer nothing", strangersSteerNothing},
        {"every failure told", failuresTold},
        {"lists changed only by their commands", listsChangedByCommands},
        {"safe list spared", safeListSpared},
        {"joins act on the joiner", joinsActOnTheJoiner},
        {"dials run their course", dialsRunTheirCourse},
        {"files written whole", filesWhole},
        {"logs of whole lines", logsOfWholeLines},
        {"nothing sent before logon", nothingSentBeforeLogon},
        {"the API asked only what it offers", apiAskedOnlyWhatItOffers},
        {"API requests sent once", apiRequestsOnce},
        {"settings kept", settingsKept},
        {"flood pace kept", floodPaceKept},
    };
    return checks;
}

}  // namespace

Before Look(World& world) {
    const SimServer* server = world.liveServer();
    return {world.bot().connection.backoffMs(), server ? server->requests().size() : 0,
            world.bot().connection.queued(),    server,
            world.chatPane().length(),          world.whispersPane().length()};
}

std::optional<Broken> CheckInvariants(World& world, const Step& step, const Before& before) {
    for (const auto& [name, check] : Checks())
        if (auto what = check(world, step, before)) return Broken{name, *what};
    return std::nullopt;
}

}  // namespace morva::sim
