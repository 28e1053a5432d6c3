#include "connection/connection.h"

#include <algorithm>

#include "connection/connection_listener.h"
#include "connection/message_link.h"
#include "platform/clock.h"
#include "settings/settings.h"

namespace morva {

Connection::Connection(TimerFactory& timers, SocketFactory& sockets, MessageSocketFactory& messageSockets,
                       const Clock& clock, const Settings& settings, EventBus& events,
                       SessionFactory makeSession)
    : timers_(timers),
      sockets_(sockets),
      messageSockets_(messageSockets),
      clock_(clock),
      settings_(settings),
      events_(events),
      logonTimeout_(timers.makeTimer()),
      logonTicks_(timers.makeTimer()),
      backoff_(timers.makeTimer()),
      nextSlice_(timers.makeDeferred()),
      makeSession_(std::move(makeSession)),
      queue_(timers, clock, settings.config(), events) {
    logonTimeout_->setOnTick([this] { logonTimedOut(); });
    logonTicks_->setOnTick([this] { logonTick(); });
    backoff_->setOnTick([this] { backoffEnded(); });
    nextSlice_->setWork([this] { readSlice(); });
    queue_.setOnLengthChanged([this](std::size_t waiting) { events_.publish(events::QueueLength{waiting}); });
    addSocket();
}

void Connection::moveTo(State state) {
    if (state == state_) return;
    state_ = state;
    events_.publish(events::LinkChanged{state});
}

void Connection::notify(ConnectionNotice notice) {
    events_.publish(CoreEvent{std::move(notice)});
}

Connection::~Connection() = default;

namespace {

// What keeps the parameters from being dialed: the bot API needs its address and key, the other
// protocols a server and a port.
std::optional<notices::MissingSetting> MissingFrom(const ConnectionParameters& p) {
    using notices::MissingSetting;
    if (p.protocol == Protocol::ChatApi) {
        if (p.Url.empty()) return MissingSetting::ApiUrl;
        if (p.ApiKey.empty()) return MissingSetting::ApiKey;
        return std::nullopt;
    }
    if (p.Server.empty()) return MissingSetting::Server;
    if (p.Port < 1 || p.Port > 65535) return MissingSetting::Port;
    return std::nullopt;
}

}  // namespace

const BotConfig& Connection::config() const {
    return settings_.config();
}

Socket::Events Connection::eventsOf(int index) {
    return {
        [this, index] { socketConnected(index); },
        [this, index](const std::string& bytes) { bytesArrived(index, bytes); },
        [this, index] { socketFailed(index, notices::ClosedByServer{}); },
        [this, index](int, const std::string& reason) {
            socketFailed(index, reason.empty() ? notices::SocketFailure{notices::ClosedByServer{}}
                                               : notices::SocketError{reason});
        },
    };
}

void Connection::addSocket() {
    const int index = socketCount();
    auto socket = sockets_.makeSocket();
    socket->setEvents(eventsOf(index));
    auto timer = timers_.makeTimer();
    timer->setOnTick([this, index] { raceTimerFired(index); });
    raceSockets_.push_back(std::move(socket));
    raceTimers_.push_back(std::move(timer));
    failed_.push_back(false);
    dialing_.push_back(false);
}

void Connection::Bot_LoadSockets() {
    const int wanted = config().Socks;
    const int used = std::min<int>(wanted, MaxSockets);
    while (socketCount() < used) addSocket();
    // The bot API opens its one socket of messages, whatever Socks says.
    if (ParametersOf(config()).protocol == Protocol::ChatApi) return notify(notices::SocketsInUse{1, 1});
    notify(notices::SocketsInUse{wanted, used});
}

// Transitions

void Connection::Bot_Connect() {
    if (sessionUp()) endSession(SessionEnd::Replaced);
    if (ParametersOf(config()).protocol == Protocol::ChatApi) notify(notices::ApiIgnoresSettings{});
    backoffMs_ = 0;
    if (hasAddress()) startRace();
}

// Without a server and a port there is nothing to dial: the bot waits for config.bot to be filled in.
bool Connection::hasAddress() {
    const std::optional<notices::MissingSetting> missing = MissingFrom(ParametersOf(config()));
    if (!missing) return true;
    stopAll();
    moveTo(State::Idle);
    notify(notices::NothingToDial{*missing});
    return false;
}

notices::ServerAddress Connection::address() const {
    if (dialed_.protocol == Protocol::ChatApi) return {{}, 0, dialed_.Url};
    return {dialed_.Server, dialed_.Port};
}

// Between connections the next race simply takes the new settings.
void Connection::ConfigReloaded() {
    const ConnectionParameters loaded = ParametersOf(config());
    if (loaded == dialed_) return;
    if (state_ == State::Idle || state_ == State::WaitingToRetry) {
        dialed_ = loaded;
        return;
    }
    if (toldSettingsWait_) return;
    toldSettingsWait_ = true;
    notify(notices::SettingsWaitForNextConnection{});
}

void Connection::Bot_Disconnect() {
    stopAll();
    moveTo(State::Idle);
    events_.publish(events::SessionEnded{SessionEnd::Disconnected});
    dropQueue();
    notify(notices::Disconnected{});
}

// A race waits its back-off before the first dial; without one it starts at once.
void Connection::startRace() {
    dialed_ = ParametersOf(config());
    toldSettingsWait_ = false;
    notify(notices::Dialing{address()});
    stopAll();
    if (backoffMs_ == 0) {
        armRaceTimers();
        return;
    }
    notify(notices::BackingOff{backoffMs_});
    moveTo(State::WaitingToRetry);
    backoff_->setInterval(backoffMs_);
    backoff_->start();
}

// Socket i dials Delay + i x Stagger ms after the race starts, at once when that is not above 0. A
// dial is never cut short by the race: it ends by connecting, by failing or by its own time-out.
void Connection::armRaceTimers() {
    moveTo(State::Racing);
    placeFirstSocket();
    // The bot API has one address to open: socket 0 alone takes part.
    const bool one = dialed_.protocol == Protocol::ChatApi;
    std::vector<std::size_t> now;
    for (std::size_t i = 0; i < raceTimers_.size(); ++i) {
        failed_[i] = one && i > 0;
        dialing_[i] = false;
        if (failed_[i]) continue;
        const long long wait = config().Delay + static_cast<long long>(i) * config().Stagger;
        if (wait <= 0) {
            now.push_back(i);
            continue;
        }
        raceTimers_[i]->setInterval(static_cast<int>(wait));
        raceTimers_[i]->start();
    }
    for (const std::size_t i : now)
        if (state_ == State::Racing) dial(i);
}

// Called between races only, when every socket is closed.
void Connection::placeFirstSocket() {
    const bool link = dialed_.protocol == Protocol::ChatApi;
    if (link == linkInPlace_) return;
    if (!spareFirstSocket_) {
        spareFirstSocket_ = std::make_unique<MessageLink>(messageSockets_.makeMessageSocket(), dialed_);
        spareFirstSocket_->setEvents(eventsOf(0));
    }
    std::swap(raceSockets_[0], spareFirstSocket_);
    linkInPlace_ = link;
}

void Connection::dial(std::size_t index) {
    dialing_[index] = true;
    raceTimers_[index]->setInterval(DialTimeoutMs);
    raceTimers_[index]->start();
    raceSockets_[index]->connectTo(dialed_.Server, dialed_.Port);
}

// A race or a connection that ended without a working logon: the next race waits longer, so that a
// server that is down or refuses the bot is not hammered.
void Connection::retryAfterFailure() {
    backoffMs_ = backoffMs_ == 0 ? FirstBackoffMs : std::min(2 * backoffMs_, MaxBackoffMs);
    startRace();
}

// What ends a connection that was up, whoever ends it: its socket, its timers, its queued lines.
void Connection::endSession(SessionEnd why) {
    stopAll();
    moveTo(State::Idle);
    ++generation_;
    events_.publish(events::SessionEnded{why});
    dropQueue();
}

void Connection::stopAll() {
    for (std::size_t i = 0; i < raceSockets_.size(); ++i) {
        raceTimers_[i]->stop();
        if (raceSockets_[i]->state() != Socket::Closed) raceSockets_[i]->close();
    }
    logonTimeout_->stop();
    logonTicks_->stop();
    backoff_->stop();
    forgetUnread();
}

void Connection::forgetUnread() {
    if (session_) session_->reset();
    unread_.clear();
    unreadBytes_ = 0;
    nextSlice_->cancel();
    peerEnded_ = false;
}

void Connection::dropQueue() {
    const std::size_t dropped = queue_.drop();
    queue_.forgetSent();
    if (dropped > 0) notify(notices::QueueDropped{dropped});
}

void Connection::ClearQueue() {
    notify(notices::QueueCleared{queue_.drop()});
}

void Connection::loggedOn() {
    logonTicks_->stop();
    logonTimeout_->stop();
    if (state_ != State::Connected) return;
    loggedOnAtMs_ = clock_.monotonicMs();
    moveTo(State::LoggedOn);
    queue_.release();
}

// A connection that was up is gone: a logon that worked for a while is made again at once, anything
// shorter counts as a failure.
void Connection::connectionLost(const std::optional<notices::SocketFailure>& why) {
    const long long now = clock_.monotonicMs();
    if (why) notify(notices::ConnectionEnded{now - connectedAtMs_, *why});
    const bool worked = state_ == State::LoggedOn && now - loggedOnAtMs_ >= StableLogonMs;
    noteQuickEnd(state_ == State::LoggedOn && !worked);
    endSession(SessionEnd::Lost);
    if (worked) {
        backoffMs_ = 0;
        startRace();
    } else {
        retryAfterFailure();
    }
}

// Two copies of the bot (or another client) on one account throw each other off, each soon after its
// logon: said once when it starts to look like that.
void Connection::noteQuickEnd(bool quick) {
    quickEnds_ = quick ? quickEnds_ + 1 : 0;
    if (quickEnds_ == 2) notify(notices::QuickEndsInARow{StableLogonMs});
}

// Gives the session the oldest read that waits.
void Connection::takeUnread() {
    session_->timeIs(clock_.monotonicMs());
    session_->feed(unread_.front());
    unreadBytes_ -= unread_.front().size();
    unread_.pop_front();
}

void Connection::controlFlow() {
    const std::size_t backlog = unreadBytes_ + session_->unhandled();
    Socket& socket = *raceSockets_[static_cast<std::size_t>(ActiveSocket_)];
    if (backlog > MaxUnreadBytes) socket.setReading(false);
    if (backlog <= MaxUnreadBytes / 4) socket.setReading(true);
}

// What the server sent before it ended the connection is handled first.
void Connection::peerEnded(const notices::SocketFailure& why) {
    peerEnded_ = true;
    endedBecause_ = why;
    if (!reading_ && !nextSlice_->isScheduled()) readSlice();
}

// Timer and socket events

// The race timer of a socket starts its dial, then times it out.
void Connection::raceTimerFired(int index) {
    const auto i = static_cast<std::size_t>(index);
    if (!dialing_[i]) {
        dial(i);
        return;
    }
    socketFailed(index, notices::NoAnswer{DialTimeoutMs});
}

void Connection::backoffEnded() {
    backoff_->stop();
    armRaceTimers();
}

void Connection::socketConnected(int index) {
    const auto i = static_cast<std::size_t>(index);
    if (state_ != State::Racing || failed_[i]) {
        raceSockets_[i]->close();
        return;
    }
    moveTo(State::Connected);
    ++generation_;
    ActiveSocket_ = static_cast<std::int16_t>(index);
    connectedAtMs_ = clock_.monotonicMs();
    forgetUnread();
    logonTimeout_->setInterval(config().LoginTimeout);
    logonTimeout_->start();
    startSession();
    // The race is over: only the winner stays open.
    for (std::size_t other = 0; other < raceSockets_.size(); ++other) {
        raceTimers_[other]->stop();
        if (other != i) raceSockets_[other]->close();
    }
}

void Connection::bytesArrived(int index, const std::string& bytes) {
    if (!sessionUp() || index != ActiveSocket_) return;
    unread_.push_back(bytes);
    unreadBytes_ += bytes.size();
    controlFlow();
    if (!reading_ && !nextSlice_->isScheduled()) readSlice();
}

// Handles received events until none is left or the slice is used up; the rest waits for the next
// turn of the event loop. Reads wait in order, so events are handled in the order their bytes came.
void Connection::readSlice() {
    reading_ = true;
    const std::uint64_t generation = generation_;
    const long long start = clock_.monotonicMs();
    for (int handled = 0; generation == generation_ && sessionUp();) {
        if (handled == SliceEvents || (handled % 32 == 0 && clock_.monotonicMs() - start >= SliceMs)) {
            nextSlice_->schedule();
            break;
        }
        if (handleNextEvent()) {
            ++handled;
        } else if (!unread_.empty()) {
            takeUnread();
        } else {
            if (peerEnded_) connectionLost(endedBecause_);
            break;
        }
    }
    if (generation == generation_ && sessionUp()) controlFlow();
    reading_ = false;
    // Data of a connection made while an event of the old one was handled gets a slice of its own.
    if (!unread_.empty() && sessionUp() && !nextSlice_->isScheduled()) nextSlice_->schedule();
}

// A close or an error: the end of the connection that was up, or one failed dial of the race. The
// race goes on while any of its sockets may still connect.
void Connection::socketFailed(int index, const notices::SocketFailure& why) {
    const auto i = static_cast<std::size_t>(index);
    if (sessionUp() && index == ActiveSocket_) {
        peerEnded(why);
        return;
    }
    if (state_ != State::Racing || failed_[i]) return;
    notify(notices::DialFailed{index, address(), why});
    failed_[i] = true;
    raceTimers_[i]->stop();
    raceSockets_[i]->close();
    for (std::size_t other = 0; other < raceSockets_.size(); ++other)
        if (!failed_[other]) return;
    stopAll();
    moveTo(State::Idle);
    events_.publish(events::SessionEnded{SessionEnd::Lost});
    retryAfterFailure();
}

void Connection::logonTimedOut() {
    notify(notices::LogonUnanswered{address(), logonTimeout_->interval()});
    endSession(SessionEnd::Replaced);
    retryAfterFailure();
}

void Connection::logonTick() {
    if (clock_.monotonicMs() - connectedAtMs_ >= repeated_.forMs) {
        logonTicks_->stop();
        return;
    }
    sendBytes(repeated_.bytes);
}

}  // namespace morva
