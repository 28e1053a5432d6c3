#include "sim/world.h"

#include <algorithm>

#include "bot/operator_actions.h"
#include "bot/startup.h"
#include "connection/send_queue.h"
#include "moderation/input_enter.h"
#include "moderation/member_actions.h"
#include "platform/text_case.h"
#include "platform/user_name.h"
#include "settings/ini_text.h"
#include "settings/name_lists.h"
#include "support/config_text.h"

namespace morva::sim {

namespace {

using testing::FakeSocket;

// The server's flood quota: more than this in its window, and it closes the connection.
constexpr int ServerQuotaUnits = 8;
constexpr long long ServerQuotaMs = 6000;
constexpr const char* ApiUrl = "wss://chat.test/v1/rpc/chat";
// After the bot API's "hit rate limit" nothing leaves the send queue for a slowed window: at least a
// second, doubled.
constexpr long long ShortestSlowedWindowMs = 2000;

std::string configText(const Setup& setup) {
    std::string text = testing::ValidConfig();
    const auto set = [&text](const char* section, const char* key, const std::string& value) {
        text = IniWrite(text, section, key, value);
    };
    set("Profile", "Server", "chat.test");
    set("Profile", "Binary", setup.binary ? "True" : "False");
    set("Profile", "Socks", std::to_string(setup.socks));
    set("Profile", "Delay", std::to_string(setup.delayMs));
    set("Profile", "ConnectStartup", "True");
    if (setup.api) {
        set("Chat API", "Enabled", "True");
        set("Chat API", "ApiKey", std::string(SimServer::ApiKey));
        set("Chat API", "Url", ApiUrl);
    }
    return text;
}

}  // namespace

World::World(const Setup& setup)
    : config_(configText(setup)),
      scripts_(setup.scripts),
      api_(setup.api),
      wording_(setup.community ? Wording::Community : Wording::Classic) {
    profile_.write("config.bot", config_);
    if (scripts_) {
        std::filesystem::create_directory(profile_.dir() / "Scripts");
        for (const auto& script : std::filesystem::directory_iterator(MORVA_EXAMPLE_SCRIPTS))
            std::filesystem::copy_file(script.path(), profile_.dir() / "Scripts" / script.path().filename());
    }
    profile_.write("acces.bot", "Helper\r\n");
    profile_.write("safelist.bot", "Friend\r\n");
    bot_ = std::make_unique<Bot>(
        Ports{clock_, sockets_, sockets_, clock_, chat_, whispers_, members_, shell_}, profile_.dir());
    bot_->events.observe([this](const CoreEvent& event) { observe(event); });
    StartBot(*bot_);
    watchNewSockets();
    clock_.advance(0);
    for (const char* name : {"acces.bot", "safelist.bot"}) lists_.push_back(ListFile{name, 0, {}, {}});
    noteListChanges();
}

// A stat per file and step; the content is read only when the file looks changed.
void World::noteListChanges() {
    listsChanged_.clear();
    for (ListFile& list : lists_) {
        if (broken_.contains(list.name)) continue;
        std::error_code error;
        const auto path = profile_.dir() / list.name;
        const std::uintmax_t size = std::filesystem::file_size(path, error);
        const auto modified = std::filesystem::last_write_time(path, error);
        if (size == list.size && modified == list.modified) continue;
        list.size = size;
        list.modified = modified;
        std::string content = profile_.read(list.name);
        if (content != list.content) listsChanged_.push_back(list.name);
        list.content = std::move(content);
    }
}

namespace {

// The notices that say why a connection or a race failed; the bot API's own is its removal from the chat.
bool tellsAFailure(const ConnectionNotice& notice) {
    return std::holds_alternative<notices::DialFailed>(notice) ||
           std::holds_alternative<notices::LogonUnanswered>(notice) ||
           std::holds_alternative<LogonRefused>(notice) ||
           std::holds_alternative<notices::WaitingForReconnect>(notice) ||
           std::holds_alternative<notices::LogonFailed>(notice) ||
           std::holds_alternative<BrokenStream>(notice) || std::holds_alternative<RemovedFromChat>(notice) ||
           std::holds_alternative<notices::ConnectionEnded>(notice);
}

}  // namespace

void World::observe(const CoreEvent& event) {
    if (const auto* link = std::get_if<events::LinkChanged>(&event)) {
        if (link->state == LinkState::LoggedOn) loggedOnSinceMs_ = clock_.monotonicMs();
    } else if (const auto* ended = std::get_if<events::SessionEnded>(&event)) {
        if (loggedOnSinceMs_ >= 0 && clock_.monotonicMs() - loggedOnSinceMs_ >= Connection::StableLogonMs)
            stableLogonEnded_ = true;
        loggedOnSinceMs_ = -1;
        if (ended->why == SessionEnd::Lost || ended->why == SessionEnd::Refused) ++failures_;
    } else if (const auto* notice = std::get_if<ConnectionNotice>(&event)) {
        if (tellsAFailure(*notice)) ++failuresTold_;
        if (std::holds_alternative<RateLimited>(*notice)) {
            rateLimitedBy_ = liveServer();
            rateLimitedAtMs_ = clock_.monotonicMs();
        }
    } else if (const auto* talked = std::get_if<events::Talked>(&event)) {
        heard(talked->name, talked->text);
    } else if (const auto* whisper = std::get_if<events::WhisperIn>(&event)) {
        heard(whisper->name, whisper->text);
    } else if (const auto* emoted = std::get_if<events::Emoted>(&event)) {
        speakers_.push_back(emoted->name);
    } else if (const auto* joined = std::get_if<events::MemberJoined>(&event)) {
        joiners_.push_back(joined->name);
    } else if (std::holds_alternative<events::OperatorStatus>(event) ||
               std::holds_alternative<events::ChannelJoined>(event)) {
        stirred_ = true;
    }
}

// The operator may close a dial at any time, and a socket that connects closes the others; nothing else
// ends a dial before it connects, fails or has waited its full time.
void World::watchNewSockets() {
    for (; watched_ < sockets_.made.size(); ++watched_) watchDials(*sockets_.made[watched_]);
}

void World::watchDials(FakeSocket& socket) {
    socket.onDial = [this, &socket] { dialedAtMs_[&socket] = clock_.monotonicMs(); };
    socket.onClose = [this, &socket](int before) {
        if (before != Socket::Connecting || operatorStep_) return;
        const bool oneConnected = std::ranges::any_of(
            sockets_.made, [](const FakeSocket* other) { return other->state() == Socket::Connected; });
        const long long waited = clock_.monotonicMs() - dialedAtMs_[&socket];
        if (!oneConnected && waited < Connection::DialTimeoutMs)
            dialCut_ = "a dial was closed after " + std::to_string(waited) + " ms";
    };
}

std::string World::overdueDial() const {
    for (const FakeSocket* socket : sockets_.made) {
        const auto dialed = dialedAtMs_.find(socket);
        if (socket->state() != Socket::Connecting || dialed == dialedAtMs_.end()) continue;
        const long long waited = clock_.monotonicMs() - dialed->second;
        if (waited > Connection::DialTimeoutMs)
            return "a dial is still waiting after " + std::to_string(waited) + " ms";
    }
    return {};
}

void World::heard(const std::string& name, const std::string& text) {
    speakers_.push_back(name);
    if (!mayCommand(name)) return;
    stirred_ = true;
    if (IsListCommand(text)) listCommandHeard_ = true;
}

bool World::mayCommand(const std::string& name) const {
    return UserName(name) == UserName(bot_->settings.config().Master) || IsAcces(bot_->settings, name);
}

const SimServer* World::serverOf(const FakeSocket* socket) const {
    const auto found = servers_.find(socket);
    if (found == servers_.end() || socket->state() != Socket::Connected) return nullptr;
    return found->second.get();
}

FakeSocket* World::dialing() {
    const auto found = std::ranges::find_if(
        sockets_.made, [](const FakeSocket* socket) { return socket->state() == Socket::Connecting; });
    return found == sockets_.made.end() ? nullptr : *found;
}

bool World::carriesMessages(const FakeSocket* socket) const {
    return std::ranges::any_of(
        sockets_.madeForMessages,
        [socket](const testing::FakeMessageSocket* messages) { return &messages->wire() == socket; });
}

FakeSocket* World::connected() const {
    const auto found = std::ranges::find_if(
        sockets_.made, [this](const FakeSocket* socket) { return serverOf(socket) != nullptr; });
    return found == sockets_.made.end() ? nullptr : *found;
}

SimServer* World::liveServer() {
    FakeSocket* socket = connected();
    return socket ? servers_.at(socket).get() : nullptr;
}

const SimServer* World::liveServer() const {
    const FakeSocket* socket = connected();
    return socket ? servers_.at(socket).get() : nullptr;
}

// The server's outbox is filled while the bot sends; it reaches the bot only in a delivery step, as
// a real network's answers come later than the question.
void World::accept(int answer) {
    FakeSocket* socket = dialing();
    if (!socket) return;
    auto& server = servers_[socket] = std::make_unique<SimServer>(SimServer::Options{
        static_cast<LogonAnswer>(answer), "Home", {}, wording_, closed_, carriesMessages(socket)});
    garbled_.erase(server.get());
    paced_.erase(server.get());
    if (rateLimitedBy_ == server.get()) rateLimitedBy_ = nullptr;
    socket->onSend = [this, socket, target = server.get()](const std::string& bytes) {
        if (socket->state() != Socket::Connected) {
            sendsWhileClosed_.push_back(bytes);
            return;
        }
        const std::size_t before = target->requests().size();
        target->timeIs(clock_.monotonicMs());
        target->fromBot(bytes);
        for (std::size_t i = before; i < target->requests().size(); ++i) pace(*target, target->requests()[i]);
    };
    socket->acceptConnect();
}

// A chat line of the logged-on bot costs FloodUnits against [Flood] Lines in any Seconds; one that costs
// more than the limit alone may go when nothing else is in the window. A line sent while Lines is 0
// (no limit) does not count against a limit set later; the server's quota counts every line. The bot
// API's requests read as their lines without what the API does not carry (a kick's reason): they cost
// no more than the bot counted them.
void World::pace(const SimServer& server, const std::string& line) {
    if (bot_->connection.state() != LinkState::LoggedOn) return;
    const BotConfig& config = bot_->settings.config();
    const long long now = clock_.monotonicMs();
    const long long window = std::max<long long>(0, config.FloodSeconds) * 1000;
    auto& sent = paced_[&server];
    int used = 0, serverUsed = 0;
    for (const Paced& before : sent) {
        if (before.limited && before.atMs + window > now) used += before.units;
        if (before.atMs + ServerQuotaMs > now) serverUsed += before.units;
    }
    const int cost = FloodUnits(line);
    // The bot API refuses what goes past its own quota instead.
    if (serverUsed + cost > ServerQuotaUnits && !server.api()) flooded_ = &server;
    const bool fits = used + cost <= config.FloodLines || (cost > config.FloodLines && used == 0);
    if (config.FloodLines > 0 && !fits && overPace_.empty())
        overPace_ = "\"" + line + "\" went out with " + std::to_string(used) + " units in the last " +
                    std::to_string(config.FloodSeconds) + " s, the limit " +
                    std::to_string(config.FloodLines);
    if (&server == rateLimitedBy_ && now - rateLimitedAtMs_ < ShortestSlowedWindowMs && overPace_.empty())
        overPace_ = "\"" + line + "\" went out " + std::to_string(now - rateLimitedAtMs_) +
                    " ms after the bot API's rate limit refused a line";
    sent.push_back({now, cost, config.FloodLines > 0});
}

void World::refuse() {
    if (FakeSocket* socket = dialing()) socket->fail();
}

void World::deliver(const Step& step) {
    FakeSocket* socket = connected();
    if (!socket) return;
    SimServer& server = *servers_.at(socket);
    // The bytes leave the outbox before the bot reads them: its answers may add to the outbox.
    for (const std::string& read : readsOf(server.outbox(), step, server.api()))
        if (socket->state() == Socket::Connected) socket->receive(read);
    if (step.kind == StepKind::CloseAfter && socket->state() == Socket::Connected) socket->peerClose();
}

// A socket of messages carries whole ones, however the step cuts: it takes those that begin within the
// bytes the step would take, each in a read of its own.
std::vector<std::string> World::readsOf(std::string& outbox, const Step& step, bool messages) {
    std::size_t limit = outbox.size();
    if (step.kind == StepKind::Drip || step.kind == StepKind::CloseAfter)
        limit = std::min(limit, static_cast<std::size_t>(step.a));
    if (messages && limit > 0) limit = outbox.find('\n', limit - 1) + 1;
    const std::string bytes = outbox.substr(0, limit);
    outbox.erase(0, limit);
    const std::size_t cut = step.kind == StepKind::Deliver ? limit
                            : step.kind == StepKind::Drip  ? 1
                                                           : static_cast<std::size_t>(std::max(step.a, 1));
    std::vector<std::string> reads;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t end = messages ? bytes.find('\n', at) : at + cut;
        reads.push_back(bytes.substr(at, end - at));
        at = std::min(end, bytes.size()) + (messages ? 1 : 0);
    }
    return reads;
}

// A config.bot that cannot be read cannot be written either, nor can any file on a full disk: the
// reload then meets the file as it was.
void World::reload(int setting, int value) {
    const auto set = [this](const char* section, const char* key, const std::string& text) {
        if (configWritable()) config_ = IniWrite(config_, section, key, text);
    };
    switch (static_cast<Setting>(setting)) {
        case Setting::Binary:
            set("Profile", "Binary", value % 2 ? "True" : "False");
            if (api_) set("Chat API", "Enabled", value / 2 % 2 ? "False" : "True");
            break;
        case Setting::Socks:
            set("Profile", "Socks", std::to_string(1 + value % 3));
            break;
        case Setting::Delay:
            set("Profile", "Delay", std::to_string(value % 4 * 1000));
            break;
        case Setting::FloodLimit:
            // 0 lets every line out at once: the server's own quota then ends the connection. A new
            // limit also ends a slow-down's hold on the queue.
            set("Flood", "Lines", std::to_string(value % 13));
            rateLimitedBy_ = nullptr;
            break;
        case Setting::MaxLine:
            set("Flood", "MaxLine", std::to_string(20 + value % 200));
            break;
        case Setting::Server:
            if (configWritable()) server_ = value % 2 ? "chat2.test" : "chat.test";
            set("Profile", "Server", server_);
            break;
        case Setting::Account:
            if (configWritable()) account_ = value % 2 ? "bot2" : "bot1";
            set("Profile", "Username", account_);
            break;
    }
    if (configWritable()) profile_.write("config.bot", config_);
    RunOperatorAction(*bot_, "reload");
}

// The operator picks a row of the member list and an entry of its popup.
void World::popup(PopupEntry entry, int row) {
    if (members_.count() == 0) return;
    members_.select(1 + row % members_.count());
    Chat& chat = bot_->chat;
    // The operator's own kick or ban of a safe member is theirs to make, and not what the safe list's
    // invariant is about.
    const bool safe = IsSafe(bot_->settings, members_.row(members_.selectedRow()).name);
    if (safe && (entry == PopupEntry::Kick || entry == PopupEntry::Ban)) return;
    switch (entry) {
        case PopupEntry::Kick:
            return KickSelected(chat);
        case PopupEntry::Ban:
            return BanSelected(chat);
        case PopupEntry::Designate:
            return DesignateSelected(chat);
        case PopupEntry::AddAccess:
            return AddSelectedToAccessList(chat);
        case PopupEntry::RemoveAccess:
            return RemoveSelectedFromAccessList(chat);
    }
}

// The file keeps its content beside it while a folder of its name stands in its place.
void World::breakFile(const std::string& name) {
    if (broken_.contains(name)) return;
    const auto path = profile_.dir() / name;
    std::error_code error;
    std::filesystem::rename(path, profile_.dir() / (name + ".kept"), error);
    std::filesystem::create_directory(path, error);
    broken_.insert(name);
}

void World::mendFile(const std::string& name) {
    if (!broken_.erase(name)) return;
    const auto path = profile_.dir() / name;
    std::error_code error;
    std::filesystem::remove_all(path, error);
    std::filesystem::rename(profile_.dir() / (name + ".kept"), path, error);
    for (ListFile& list : lists_)
        if (list.name == name)
            list = ListFile{name, std::filesystem::file_size(path, error),
                            std::filesystem::last_write_time(path, error), profile_.read(name)};
}

// Servers made from now on refuse the channel too: it is the service's, not one connection's.
void World::closeChannel(int closed, int channel) {
    const std::string& name =
        ClosableChannels()[static_cast<std::size_t>(channel) % ClosableChannels().size()];
    const auto how = static_cast<Closed>(closed % 4);
    closed_[LowerCase(name)] = how;
    for (auto& [socket, server] : servers_) server->close(name, how);
}

std::optional<std::string> World::fromAnyServer(
    const std::function<std::optional<std::string>(const SimServer&)>& said) const {
    for (const FakeSocket* socket : sockets_.made) {
        const auto found = servers_.find(socket);
        if (found == servers_.end()) continue;
        if (auto text = said(*found->second)) return text;
    }
    return std::nullopt;
}

void World::apply(const Step& step) {
    stableLogonEnded_ = false;
    failures_ = failuresTold_ = 0;
    ++steps_;
    listCommandHeard_ = false;
    joiners_.clear();
    speakers_.clear();
    stirred_ = false;
    dialCut_.clear();
    overPace_.clear();
    operatorStep_ = step.kind == StepKind::Reconnect || step.kind == StepKind::Disconnect ||
                    step.kind == StepKind::Reload || step.kind == StepKind::TypeLine ||
                    step.kind == StepKind::Popup;
    SimServer* server = liveServer();
    const std::string speaker = Cast()[static_cast<std::size_t>(step.a) % Cast().size()];
    switch (step.kind) {
        case StepKind::Accept:
            accept(step.a);
            break;
        case StepKind::Refuse:
            refuse();
            break;
        case StepKind::Deliver:
        case StepKind::DeliverCut:
        case StepKind::Drip:
        case StepKind::CloseAfter:
            deliver(step);
            break;
        case StepKind::Garbage:
            // On the bot API garbage is a bad message of its own: the messages after it read as meant.
            if (server) {
                server->garbage(step.text);
                if (!server->api()) garbled_.insert(server);
            }
            break;
        case StepKind::Reset:
            if (FakeSocket* socket = connected()) socket->fail(10054, "Connection reset by peer");
            break;
        case StepKind::TakeOver:
            if (FakeSocket* socket = connected(); socket && server->loggedOn()) socket->peerClose();
            break;
        case StepKind::Flood:
            for (int i = 0; server && i < step.b; ++i)
                server->memberTalks(speaker, step.text + std::to_string(i));
            break;
        case StepKind::Popup:
            popup(static_cast<PopupEntry>(step.a), step.b);
            break;
        case StepKind::MemberJoins:
            if (server) server->memberJoins(speaker, 0, "STAR");
            break;
        case StepKind::MemberLeaves:
            if (server) server->memberLeaves(speaker);
            break;
        case StepKind::MemberTalks:
            if (server) server->memberTalks(speaker, step.text);
            break;
        case StepKind::MemberWhispers:
            if (server) server->whisperToBot(speaker, step.text);
            break;
        case StepKind::GiveOps:
            if (server) server->setFlags(server->botName(), 0x02);
            break;
        case StepKind::TakeOps:
            if (server) server->setFlags(server->botName(), 0x00);
            break;
        case StepKind::KickBot:
            if (server) server->kickBot(speaker);
            break;
        case StepKind::BanBot:
            if (server) server->banBot(speaker);
            break;
        case StepKind::Reconnect:
            RunOperatorAction(*bot_, "reconnect");
            break;
        case StepKind::Disconnect:
            RunOperatorAction(*bot_, "disconnect");
            break;
        case StepKind::Reload:
            reload(step.a, step.b);
            break;
        case StepKind::TypeLine: {
            typed_.insert(step.text);
            std::string typed = step.text;
            EnterTypedLine(bot_->chat, typed);
            break;
        }
        case StepKind::ClearQueue:
            RunOperatorAction(*bot_, "flush");
            break;
        case StepKind::BreakFile:
            breakFile(ProfileFileNames()[static_cast<std::size_t>(step.a) % ProfileFileNames().size()]);
            break;
        case StepKind::MendFile:
            mendFile(ProfileFileNames()[static_cast<std::size_t>(step.a) % ProfileFileNames().size()]);
            break;
        case StepKind::FillDisk:
            disk_.fill(static_cast<rlim_t>(step.a));
            break;
        case StepKind::FreeDisk:
            disk_.free();
            break;
        case StepKind::CloseChannel:
            closeChannel(step.a, step.b);
            break;
        case StepKind::Wait:
            clock_.advance(step.a);
            break;
    }
    clock_.advance(0);
    closeFlooded();
    watchNewSockets();
    noteListChanges();
}

// The server ends the connection of a client that went past its quota, as the real ones do.
void World::closeFlooded() {
    FakeSocket* socket = connected();
    if (socket && flooded_ && servers_.at(socket).get() == flooded_) {
        socket->peerClose();
        clock_.advance(0);
    }
    flooded_ = nullptr;
}

}  // namespace morva::sim
