#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "sessions/chat_api_channel.h"
#include "sessions/chat_api_requests.h"
#include "sessions/session.h"

namespace morva {

// The vendor's bot API: one JSON message per feed and per request. The logon sends the API key, then
// asks to enter the chat; the server puts the bot in the channel its key was registered in, names
// it, and lists the members. Requests carry ids, and their responses are matched to them: a refusal
// is told with its request, a rate limit sends the request once more. Whatever a message lacks or
// holds wrong is told as a BadMessage, and the session goes on.
class ChatApiSession final : public Session {
public:
    // What a BadMessage shows of the message.
    static constexpr std::size_t ExcerptBytes = 80;

    void start(const ConnectionParameters& parameters) override;
    void feed(std::string_view message) override;
    void timeIs(long long monotonicMs) override { nowMs_ = monotonicMs; }
    std::optional<SessionOutput> next() override;
    void reset() override;
    std::size_t unhandled() const override { return unreadBytes_; }
    std::variant<Outgoing, Refusal> bytesOf(const ChatRequest& request) const override;

private:
    // A message fed, with when it came.
    struct Unread {
        std::string message;
        long long atMs = 0;
    };

    void handle(const Unread& unread);
    void read(const std::string& message, long long atMs);
    void dispatch(const api::Json& message, long long atMs);
    void responded(const std::string& command, const api::Json& message);
    void answered(std::uint64_t id, api::Waiting& waiting, ApiStatus status);
    void authenticated(ApiStatus status);
    void connected(ApiStatus status);
    void malformed(std::string_view what, const std::string& message);
    // Registers a request as waiting and gives its bytes; keepBytes for one that may be sent again.
    std::string request(std::string_view command, const api::Json& payload, api::Waiting waiting,
                        bool keepBytes) const;

    // Kept only to keep it out of what a BadMessage shows.
    std::string apiKey_;
    std::deque<Unread> unread_;
    long long nowMs_ = 0;
    std::size_t unreadBytes_ = 0;
    api::Outputs pending_;
    api::ChannelEvents channel_;
    mutable api::WaitingRequests waiting_;
    // The chat event last taken out, which its views point into.
    api::OwnedChatEvent current_;
};

}  // namespace morva
