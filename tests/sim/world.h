#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bot/bot.h"
#include "platform/memory_member_view.h"
#include "platform/memory_pane.h"
#include "sim/sim_server.h"
#include "sim/step.h"
#include "support/bot_fixture.h"
#include "support/fake_socket.h"
#include "support/full_disk.h"
#include "support/recording_shell.h"
#include "support/virtual_clock.h"

namespace morva::sim {

// What a history starts from: the profile's config.bot.
struct Setup {
    bool binary = true;
    int socks = 1;
    int delayMs = 0;
    // The example scripts run in the profile, hearing every event and acting on their own rules.
    bool scripts = false;
    // The servers word their kick, ban and who answers as today's community servers do.
    bool community = false;
    // The bot logs on to the bot API instead, while config.bot says so: a Reload of Binary also
    // switches the API.
    bool api = false;
};

// The whole bot below the faces on the test doubles, a simulated server behind each socket that a
// step accepted, and what the steps saw happen that the invariants need.
class World {
public:
    explicit World(const Setup& setup);
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Carries the step out, then lets the bot finish what it deferred.
    void apply(const Step& step);

    Bot& bot() { return *bot_; }
    const Bot& bot() const { return *bot_; }
    const MemoryPane& chatPane() const { return chat_; }
    const MemoryPane& whispersPane() const { return whispers_; }
    const MemoryMemberView& memberView() const { return members_; }
    const std::vector<testing::FakeSocket*>& sockets() const { return sockets_.made; }
    // The server behind a socket, while that socket is connected to it.
    const SimServer* serverOf(const testing::FakeSocket* socket) const;
    // The server of the connected socket, if any.
    SimServer* liveServer();
    const SimServer* liveServer() const;

    // Bytes the bot sent on a socket that was not connected, since the start.
    const std::vector<std::string>& sendsWhileClosed() const { return sendsWhileClosed_; }
    // Whether, during the last step, a session that had been logged on for at least 30 s ended.
    bool stableLogonEnded() const { return stableLogonEnded_; }
    // Whether garbage went out on that server's connection: from then on the bot may read its stream
    // otherwise than the server meant it.
    bool garbled(const SimServer* server) const { return garbled_.contains(server); }
    const std::filesystem::path& profileDir() const { return profile_.dir(); }
    bool scriptsRun() const { return scripts_; }
    // The list files whose content the last step changed.
    const std::vector<std::string>& listsChanged() const { return listsChanged_; }
    // Whether the operator typed that line at some step: what the operator sends as typed is their own
    // choice, which no rule of the bot limits.
    bool typed(const std::string& line) const { return typed_.contains(line); }
    // Whether the bot takes commands from that name now: the master or the access list.
    bool mayCommand(const std::string& name) const;
    // Whether, during the last step, the bot heard the master or the access list give a list command.
    bool listCommandHeard() const { return listCommandHeard_; }
    // The members the bot heard join during the last step, and those it heard say anything.
    const std::vector<std::string>& joinersHeard() const { return joiners_; }
    const std::vector<std::string>& speakersHeard() const { return speakers_; }
    // Whether, during the last step, something may have set the bot's moderation going on its own
    // besides joins and words: a command of the master or the access list, a change of its operator
    // status, a channel entered.
    bool moderationStirred() const { return stirred_; }
    // A chat line that went out, during the last step, faster than [Flood] allows, or too soon after
    // the bot API's rate limit refused one.
    const std::string& overPace() const { return overPace_; }
    // A dial the program closed, during the last step, before it connected, failed or timed out.
    const std::string& dialCut() const { return dialCut_; }
    // A dial still waiting past its time-out, which should have ended it.
    std::string overdueDial() const;
    // Whether, during the last step, a connection ended by a failure without a notice that says why.
    bool failureUntold() const { return failures_ > 0 && failuresTold_ == 0; }
    long long nowMs() const { return clock_.monotonicMs(); }
    // The server and account config.bot names now; a reload while it cannot be read changes neither.
    const std::string& server() const { return server_; }
    const std::string& account() const { return account_; }
    // The first that any server, in the order of their sockets, says of the bot, if any.
    std::optional<std::string> fromAnyServer(
        const std::function<std::optional<std::string>(const SimServer&)>& said) const;
    bool diskFull() const { return disk_.full(); }
    // How many steps were applied.
    std::size_t stepCount() const { return steps_; }

private:
    void accept(int answer);
    void refuse();
    void deliver(const Step& step);
    // The server's first bytes, cut as the step cuts them, one read each.
    static std::vector<std::string> readsOf(std::string& outbox, const Step& step, bool messages);
    void reload(int setting, int value);
    void popup(PopupEntry entry, int row);
    void pace(const SimServer& server, const std::string& line);
    void closeFlooded();
    void breakFile(const std::string& name);
    void mendFile(const std::string& name);
    void closeChannel(int closed, int channel);
    // Whether the operator's edit of config.bot can be saved.
    bool configWritable() const { return !broken_.contains("config.bot") && !disk_.full(); }
    void observe(const CoreEvent& event);
    void noteListChanges();
    void heard(const std::string& name, const std::string& text);
    void watchNewSockets();
    void watchDials(testing::FakeSocket& socket);
    testing::FakeSocket* dialing();
    testing::FakeSocket* connected() const;
    bool carriesMessages(const testing::FakeSocket* socket) const;

    testing::TempProfile profile_;
    std::string config_;
    bool scripts_;
    bool api_;
    Wording wording_;
    std::string server_ = "chat.test";
    std::string account_ = "bot1";
    testing::VirtualClock clock_;
    testing::FakeSocketFactory sockets_;
    MemoryPane chat_, whispers_;
    MemoryMemberView members_;
    testing::RecordingShell shell_;
    std::unique_ptr<Bot> bot_;
    std::map<const testing::FakeSocket*, std::unique_ptr<SimServer>> servers_;
    std::vector<std::string> sendsWhileClosed_;
    std::set<const SimServer*> garbled_;
    long long loggedOnSinceMs_ = -1;
    bool stableLogonEnded_ = false;
    // Each list file's size, modification time and content as last seen.
    struct ListFile {
        std::string name;
        std::uintmax_t size = 0;
        std::filesystem::file_time_type modified;
        std::string content;
    };
    std::vector<ListFile> lists_;
    std::vector<std::string> listsChanged_;
    bool listCommandHeard_ = false;
    std::vector<std::string> joiners_, speakers_;
    bool stirred_ = false;
    std::size_t steps_ = 0;
    std::set<std::string> typed_;
    std::set<std::string> broken_;
    testing::FullDisk disk_;
    // The channels the servers refuse joins of (lower-cased), and how.
    std::map<std::string, Closed> closed_;
    std::map<const testing::FakeSocket*, long long> dialedAtMs_;
    std::string dialCut_;
    // The chat lines each server got from the logged-on bot: when, their cost, and whether a limit was set.
    struct Paced {
        long long atMs;
        int units;
        bool limited;
    };
    std::map<const SimServer*, std::vector<Paced>> paced_;
    std::string overPace_;
    // The server whose "hit rate limit" last reached the bot, and when, while [Flood] is as it was then.
    const SimServer* rateLimitedBy_ = nullptr;
    long long rateLimitedAtMs_ = 0;
    // The server whose quota the bot broke during this step.
    const SimServer* flooded_ = nullptr;
    std::size_t watched_ = 0;
    bool operatorStep_ = false;
    int failures_ = 0;
    int failuresTold_ = 0;
};

}  // namespace morva::sim
