#pragma once

#include <string>
#include <vector>

namespace morva::sim {

// One thing that happens to the bot: on the server's side, at the operator's hands, or to the clock.
enum class StepKind {
    // The server, on the socket that is dialing (a is how it answers the logon: a LogonAnswer).
    Accept,
    Refuse,
    // The server, on the connected socket: what it has said reaches the bot whole, cut into pieces of
    // at most a bytes, or a byte at a time for its first a bytes; or it closes after its first a bytes.
    Deliver,
    DeliverCut,
    Drip,
    CloseAfter,
    Garbage,
    // The channel: a is a speaker of the cast; text what they say.
    MemberJoins,
    MemberLeaves,
    MemberTalks,
    MemberWhispers,
    GiveOps,  // to the bot
    TakeOps,
    KickBot,
    BanBot,
    // The operator.
    Reconnect,
    Disconnect,
    Reload,  // a names the setting changed, b its new value
    TypeLine,
    ClearQueue,
    // The clock moves a milliseconds.
    Wait,
};

struct Step {
    StepKind kind;
    int a = 0;
    int b = 0;
    std::string text;
    bool operator==(const Step&) const = default;
};
using History = std::vector<Step>;

// Who may speak in the channel: the master, the access list, the safe list, strangers (one that looks
// like a pattern). The bot knows the first three from its profile.
struct Speaker {
    const char* name;
    bool mayCommand;
};
const std::vector<Speaker>& Cast();

// Whether a line adds to or removes from a name list (a trigger or a slash word).
bool IsListCommand(const std::string& text);

// The settings a Reload changes.
enum class Setting { Binary, Socks, Delay, FloodLimit, MaxLine };

// What the step is, in words, for a trace.
std::string Describe(const Step& step);
// The step as C++ that makes it, for a regression test.
std::string AsCode(const Step& step);

}  // namespace morva::sim
