#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/sim_server_channel.h"
#include "sim/sim_server_input.h"
#include "testserver/rate_limit.h"

namespace testserver {
struct ApiRequest;
struct ApiStatus;
struct ChatEvent;
}  // namespace testserver

namespace morva::sim {

// How the server answers a logon.
enum class LogonAnswer { Accept, WrongAccount, WrongPassword, UnknownResult, Silent };
// Whose texts the server's notices follow: the original service's ("Ann was kicked out of the channel
// by bot1.", "/who" names two to a line) or today's community servers' ("Ann has been kicked by
// bot1.", the names on the header's line).
enum class Wording { Classic, Community };

// The far end of one connection, in whichever protocol the bot speaks, without I/O: it reads what the
// bot sent, answers into its outbox, and makes the channel's happenings on the simulation's word. It
// keeps every channel the bot has been in, with the members left there. Nobody gets operator status
// but by setFlags (or the bot's own resign, which hands it to the heir). On a socket of messages it is
// the bot API: the key instead of an account, requests answered by their ids, members named by ids.
class SimServer {
public:
    struct Options {
        LogonAnswer answer = LogonAnswer::Accept;
        // Where a join without a channel lands, and the bot's first channel if it asks for none.
        std::string channel = "Home";
        // Already in the channel when the bot joins, flags 0, product STAR.
        std::vector<std::string> members = {};
        Wording wording = Wording::Classic;
        // The channels nobody may join now, and why.
        std::map<std::string, Closed> closed = {};
        // The socket carries the bot API's messages.
        bool api = false;
    };
    // Where a kick or a ban puts the bot; nobody else is ever seen there.
    static constexpr std::string_view Void = "The Void";
    // The one key the bot API takes: the account ApiAccount registered it, and the bot is named "[B]"
    // and that account.
    static constexpr std::string_view ApiKey = "sim-key-of-bot1";
    static constexpr std::string_view ApiAccount = "bot1";
    // The bot API's quota: a request past ApiQuota in any ApiQuotaMs is answered "hit rate limit" and not
    // carried out, where a chat server would close a flooded connection.
    static constexpr int ApiQuota = 8;
    static constexpr int ApiQuotaMs = 6000;

    explicit SimServer(Options options);

    // Bytes the bot sent, in any cut: whole binary packets or text lines are answered into the outbox.
    // On the bot API each call is one whole message.
    void fromBot(std::string_view bytes);
    // When what the bot sends next comes, on the monotonic clock in ms: the bot API's quota counts it.
    void timeIs(long long monotonicMs) { nowMs_ = monotonicMs; }
    // What the server has said to the bot and not yet delivered; the simulation takes bytes from its
    // front and gives them to the socket. On the bot API it holds whole messages, each ended by a line
    // feed, which no JSON text holds unescaped.
    std::string& outbox() { return outbox_; }

    // Happenings on the server, told to the bot in its protocol. Each does nothing (false) unless the
    // bot is logged on and in a channel, and unless the named member is there (or, joining, is not
    // there, is not banned from it, and has a name a server allows). Nobody joins the void.
    bool memberJoins(const std::string& name, std::uint32_t flags, const std::string& productCode);
    bool memberLeaves(const std::string& name);
    bool memberTalks(const std::string& name, const std::string& text);
    bool memberEmotes(const std::string& name, const std::string& text);
    // Anybody may whisper (on the bot API only a member of the bot's channel): a member's flags go with
    // it, a stranger's are 0.
    bool whisperToBot(const std::string& name, const std::string& text);
    // The bot's own name too: giving and taking its operator status.
    bool setFlags(const std::string& name, std::uint32_t flags);
    // The notice as the servers word it, then the bot is in the void (on the bot API: out of the chat,
    // which a DisconnectEvent tells); a ban keeps it out of the channel. The one who kicks must be in
    // the channel.
    bool kickBot(const std::string& by);
    bool banBot(const std::string& by);
    // On the bot API: one message of them.
    void garbage(const std::string& bytes);
    // Joins of the channel are refused from now on with the answer closed names (or taken again).
    void close(const std::string& channel, Closed closed);

    // The server's view.
    bool protocolKnown() const { return api() || input_.protocol() != SimBotInput::Protocol::Unknown; }
    bool binary() const { return input_.protocol() == SimBotInput::Protocol::Binary; }
    bool api() const { return options_.api; }
    // Whether the bot sent what no server reads on: the server reads nothing of it any more.
    bool deaf() const { return input_.stopped(); }
    bool loggedOn() const { return loggedOn_; }
    const std::string& botName() const { return botName_; }
    bool botInChannel() const { return here_.has_value(); }
    // Empty while the bot is in no channel.
    const std::string& channel() const;
    // The channel's members in the order the bot was shown them: itself first on entering, then the
    // others as they joined.
    std::vector<std::string> members() const;
    bool botIsOperator() const;
    // Everything the bot asked for after its logon, one text per request as a text-protocol line
    // carries it: "hello", "/kick Joe spam", "/join Lobby" (SID_JOINCHANNEL too). The bot API's requests
    // read so too, by the names of the members their ids name ("/kick Joe", "/designate Ann" for a
    // hand-over of the moderator's role), the ones its quota refused included.
    const std::vector<std::string>& requests() const { return requests_; }
    // The first chat line or join the bot sent while it was not logged on, if any: the logon's own
    // join of the text protocol excepted. On the bot API the command of any chat request before the
    // bot was in the chat.
    const std::optional<std::string>& sentBeforeLogon() const { return sentBeforeLogon_; }
    // The first thing the bot asked of the bot API that it does not offer: a message that is no
    // request, a command the API does not know, talk that would be a slash command of the chat servers.
    const std::optional<std::string>& unoffered() const { return unoffered_; }
    // The first message the bot sent to the bot API again though the rate limit did not refuse it, or
    // a third time: a request goes once, and once more after "hit rate limit".
    const std::optional<std::string>& sentAgain() const { return sentAgain_; }

private:
    // Reading and the logon.
    void readPackets();
    void packet(const BotPacket& packet);
    void logonProof(const std::string& body);
    void readLines();
    void line(const std::string& line);
    void textLogon(const std::string& line);
    void sentEarly(const std::string& text);
    void decideLogon(const std::string& account);

    // The bot API: its logon and requests.
    void apiMessage(const std::string& text);
    testserver::ApiStatus apiAnswer(const testserver::ApiRequest& request);
    testserver::ApiStatus authenticate(const nlohmann::json& payload);
    testserver::ApiStatus enterChat();
    testserver::ApiStatus chatRequest(const testserver::ApiRequest& request);
    // The channel member the payload's user_id names.
    const SimMember* memberOf(const nlohmann::json& payload) const;
    void handOver(const std::string& name);
    // A message of the API; while a request is handled, what it made happen waits for the answer.
    void say(const std::string& message);
    void noteUnoffered(const std::string& what);
    void noteRepeat(const std::string& message, bool rateLimited);

    // The bot's requests once logged on.
    void request(const std::string& text);
    void carryOut(const std::string& text);
    // Where the slash is of a line a chat server takes for a command (the first character but blanks);
    // npos for talk.
    static std::size_t commandAt(const std::string& text);
    void command(const std::string& verb, const std::string& args);
    void whisper(const std::string& args);
    void who(const std::string& name);
    void kickOrBan(const std::string& args, bool ban);
    std::string notice(const std::string& whom, const std::string& by, const std::string& reason,
                       bool ban) const;
    void unban(const std::string& name);
    void designate(const std::string& name);
    void resign();
    void friends(const std::string& args);

    // The channels.
    SimChannel* here();
    const SimChannel* here() const;
    bool inVoid() const;
    SimChannel* findChannel(std::string_view name);
    // The channel's place in channels_, made when the server has none of that name.
    std::size_t channelIndex(const std::string& name);
    SimMember* findAnywhere(std::string_view name);
    SimMember* bot();
    // A member of the bot's channel other than the bot, while the bot is logged on there.
    SimMember* other(std::string_view name);
    void enter(const std::string& requested);
    void refuseJoin(const std::string& name, Closed closed);
    void leave();
    // Told why, the bot is in the void, or on the bot API out of the chat.
    void expel(const std::string& told);
    void flagsOf(SimMember& member, std::uint32_t flags);
    // A member with the next id.
    SimMember newMember(const std::string& name, std::uint32_t flags, const std::string& product);

    // The outbox.
    void tell(testserver::ChatEvent event);
    void info(const std::string& text);
    void error(const std::string& text);

    Options options_;
    SimBotInput input_;
    std::string outbox_;
    bool authInfoAnswered_ = false;
    int textLogonLine_ = 0;    // the account, then the password
    int linesUnanswered_ = 0;  // lines after a text logon that did not log on
    bool logonJoinDue_ = false;
    std::string account_;
    bool logonDecided_ = false;
    bool loggedOn_ = false;
    std::string botName_;
    std::string botProduct_;
    std::vector<SimChannel> channels_;
    std::optional<std::size_t> here_;
    std::vector<std::string> requests_;
    std::optional<std::string> sentBeforeLogon_;
    std::uint32_t lastId_ = 0;
    // The bot API's.
    testserver::RateLimit rate_{ApiQuota, ApiQuotaMs};
    long long nowMs_ = 0;
    bool authenticated_ = false;
    bool handling_ = false;
    // The request being handled met what a chat server would answer with an error.
    bool refused_ = false;
    std::string pending_;
    std::optional<std::string> unoffered_;
    // Each message the bot sent, and whether it may come once more.
    std::map<std::string, bool> received_;
    std::optional<std::string> sentAgain_;
};

}  // namespace morva::sim
