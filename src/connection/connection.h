#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "connection/send_queue.h"
#include "connection/session_factory.h"
#include "events/event_bus.h"
#include "platform/message_socket.h"
#include "platform/socket.h"
#include "platform/timer.h"
#include "sessions/chat_request.h"
#include "sessions/session.h"

namespace morva {

class Clock;
class ConnectionListener;
class Settings;

// What a sender hears of the pieces of its request, each piece a request of the request's kind.
struct PieceHooks {
    // A piece was taken by the send queue (or sent at once).
    std::function<void(const ChatRequest& piece)> queued;
    // A piece leaves the send queue for the server.
    std::function<void(const ChatRequest& piece)> leaving;
};

// The connection to the chat server: one state machine that owns the sockets, every connection timer
// (the race timers, the back-off, the logon time-out, the ticks a logon asks for), the send queue and
// the session of the connected socket, which the connection drives through the Session interface
// whatever its protocol.
//
//   Idle --Bot_Connect--> Racing --a socket connects--> Connected --logon--> LoggedOn
//   Racing, when every dial of it failed or went unanswered, and any end of a connection that was up
//       --> WaitingToRetry (a back-off that doubles from 1 s to 60 s) --> Racing
//   a lost logon of at least 30 s --> Racing at once;  Bot_Disconnect --> Idle from anywhere
//
// Each transition stops what does not belong to the new state. The settings a connection dials with
// are taken when its race starts and hold until it ends: a reload of config.bot never switches the
// protocol, the server or the account under a connection.
class Connection {
public:
    using State = LinkState;

    static constexpr int MaxSockets = 16;
    static constexpr int FirstBackoffMs = 1000;
    static constexpr int MaxBackoffMs = 60000;
    // A logon that lasted this long counts as a working connection: its loss reconnects at once.
    static constexpr long long StableLogonMs = 30000;
    // A dial that has neither connected nor failed by then has failed.
    static constexpr int DialTimeoutMs = 10000;
    // Received data is handled in slices of at most this many events or this much time, each followed
    // by a turn of the event loop, so that the window draws and takes input during a flood.
    static constexpr int SliceEvents = 256;
    static constexpr long long SliceMs = 4;
    // Received bytes waiting to be handled: past this, the socket stops reading until the backlog is
    // down to a quarter, so a flood faster than the bot costs no more memory than this.
    static constexpr std::size_t MaxUnreadBytes = 1 << 20;

    Connection(TimerFactory& timers, SocketFactory& sockets, MessageSocketFactory& messageSockets,
               const Clock& clock, const Settings& settings, EventBus& events,
               SessionFactory makeSession = MakeSession);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void setListener(ConnectionListener& listener) { listener_ = &listener; }

    // Makes the sockets 1 .. Socks - 1 (socket 0 always exists; at most MaxSockets in all) and says
    // how many are used.
    void Bot_LoadSockets();
    // Starts a race at once (the Reconnect menu and start-up): a connection that is up is closed first.
    void Bot_Connect();
    // Closes everything and stays idle.
    void Bot_Disconnect();

    // Sends a request through the flood queue, as the protocol of the connection puts it, split into
    // pieces that fit [Flood] MaxLine; onSent runs when its last piece leaves the queue. Every request
    // waits its turn, the bot's own rejoin too, so that a kick loop cannot make the bot flood the
    // server. A request goes whole or not at all: false, sending nothing, while no connection is up,
    // when the queue has no room for all its pieces, or when the protocol cannot carry one of them:
    // then a RequestRefused event names that piece.
    bool SendChat(const ChatRequest& request, LineFrom from = LineFrom::Bot,
                  std::function<void()> onSent = {}, PieceHooks hooks = {});
    bool IsConnected() const;
    // What the connection that is up (or the one being dialed) dials with.
    const ConnectionParameters& parameters() const { return dialed_; }
    // config.bot was read again: says once per connection when its connection settings now differ
    // from those in use.
    void ConfigReloaded();
    // Forgets the lines waiting to be sent and says how many went.
    void ClearQueue();
    std::size_t queued() const { return queue_.waiting(); }

    State state() const { return state_; }
    int ActiveSocket() const { return ActiveSocket_; }
    int socketCount() const { return static_cast<int>(raceSockets_.size()); }
    int backoffMs() const { return backoffMs_; }
    // The timers, for those who test their rules.
    const Timer& raceTimer(int i) const { return *raceTimers_.at(static_cast<std::size_t>(i)); }
    const Timer& loginTimeoutTimer() const { return *logonTimeout_; }
    const Timer& loginTickTimer() const { return *logonTicks_; }
    const Timer& backoffTimer() const { return *backoff_; }

private:
    void addSocket();
    Socket::Events eventsOf(int index);
    void placeFirstSocket();
    const BotConfig& config() const;
    bool sessionUp() const { return state_ == State::Connected || state_ == State::LoggedOn; }
    void moveTo(State state);

    // Transitions.
    void startRace();
    void armRaceTimers();
    void dial(std::size_t index);
    void retryAfterFailure();
    void endSession(SessionEnd why);
    void stopAll();
    void dropQueue();
    void loggedOn();

    // Socket and timer events.
    void raceTimerFired(int index);
    void socketConnected(int index);
    void bytesArrived(int index, const std::string& bytes);
    void socketFailed(int index, const notices::SocketFailure& why);
    void logonTimedOut();
    void logonTick();
    void backoffEnded();
    // why: what ended it, for the notice that says so; none when one was given already.
    void connectionLost(const std::optional<notices::SocketFailure>& why);
    void peerEnded(const notices::SocketFailure& why);
    bool hasAddress();
    void logonRefused(Credential wrong);
    void logonFailed(const LogonFailed& failed);
    void noteQuickEnd(bool quick);
    notices::ServerAddress address() const;
    void notify(ConnectionNotice notice);

    // The session on the connected socket.
    void startSession();
    void readSlice();
    bool handleNextEvent();
    void handle(const SessionOutput& output);
    void announce(LogonStep step);
    void repeatWhileLoggingOn(const SendRepeatedly& repeat);
    void forgetUnread();
    void takeUnread();
    void controlFlow();
    // Bytes at once, past the queue: the logon's and what leaves the queue.
    void sendBytes(const std::string& bytes);
    bool queuePiece(const ChatRequest& piece, Outgoing outgoing, LineFrom from, std::function<void()> onSent,
                    std::function<void(const ChatRequest&)> leaving, std::size_t following);
    // The server's rate limit refused a request: the queue slows down, and the request goes once more.
    void sendAgainSlower(const RateLimited& limited);

    TimerFactory& timers_;
    SocketFactory& sockets_;
    MessageSocketFactory& messageSockets_;
    const Clock& clock_;
    const Settings& settings_;
    EventBus& events_;
    ConnectionListener* listener_ = nullptr;

    State state_ = State::Idle;
    std::vector<std::unique_ptr<Socket>> raceSockets_;
    // Socket 0 is a link of messages while the bot API is dialed and a TCP socket otherwise; the other
    // kind waits here (the link is made at the API's first dial).
    std::unique_ptr<Socket> spareFirstSocket_;
    bool linkInPlace_ = false;
    std::vector<std::unique_ptr<Timer>> raceTimers_;
    // Sockets of the current race that failed; they wait for the next race.
    std::vector<bool> failed_;
    // Sockets whose dial of the current race is under way: their timer is the dial's time-out.
    std::vector<bool> dialing_;
    ConnectionParameters dialed_;
    // A reload has said that the new connection settings wait for the next connection.
    bool toldSettingsWait_ = false;
    // Sessions in a row that the server ended soon after their logon.
    int quickEnds_ = 0;
    std::int16_t ActiveSocket_ = 0;
    std::unique_ptr<Timer> logonTimeout_;
    std::unique_ptr<Timer> logonTicks_;
    // What a logon sends while it waits, until forMs after the connection was made.
    SendRepeatedly repeated_;
    std::unique_ptr<Timer> backoff_;
    int backoffMs_ = 0;
    long long loggedOnAtMs_ = 0;
    // Counts connections, so that a read stops when its connection ends while it is being handled.
    std::uint64_t generation_ = 0;
    // Reads not yet given to the session: they wait for the events of earlier ones to be handled.
    std::deque<std::string> unread_;
    std::size_t unreadBytes_ = 0;
    bool reading_ = false;
    std::unique_ptr<Deferred> nextSlice_;
    // The server ended the connection, but what it sent before is still being handled.
    bool peerEnded_ = false;
    notices::SocketFailure endedBecause_;
    long long connectedAtMs_ = 0;
    SessionFactory makeSession_;
    // The session of the last connection made: none before the first.
    std::unique_ptr<Session> session_;
    SendQueue queue_;
};

}  // namespace morva
