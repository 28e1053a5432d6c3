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
    Reset,     // the connection is reset: the socket reports an error
    TakeOver,  // a second logon with the account: the server closes the bot's connection
    // The channel: a is a speaker of the cast; text what they say.
    MemberJoins,
    MemberLeaves,
    MemberTalks,
    Flood,  // a speaks b lines at once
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
    Popup,  // the member list's popup: a names the entry, b the row
    // A profile file (a: 0 acces.bot, 1 safelist.bot, 2 config.bot) becomes a folder, which can be neither
    // read nor written, even by root; and becomes itself again.
    BreakFile,
    MendFile,
    // The disk fills up: a file may hold at most a bytes; and has room again.
    FillDisk,
    FreeDisk,
    // The server closes a channel (b: 0 Home, 1 Lobby) to the bot: a 1 full, 2 missing, 3 restricted; a 0
    // opens it again.
    CloseChannel,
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

// Who may speak in the channel: the master, the access list (in another letter case), the safe list,
// strangers (two that look like patterns). The bot knows the first three from its profile.
const std::vector<std::string>& Cast();

// Whether a line adds to or removes from a name list (a trigger or a slash word).
bool IsListCommand(const std::string& text);

// The profile files a BreakFile step names.
const std::vector<std::string>& ProfileFileNames();

// The member list popup's entries, in the order a Popup step names them.
// The safe list stays as the profile has it: the popup's kick and ban are the operator's own choice,
// which the safe list does not limit, so a history keeps the list that the invariants rely on.
enum class PopupEntry { Kick, Ban, Designate, AddAccess, RemoveAccess };

// The channels a CloseChannel step names.
const std::vector<std::string>& ClosableChannels();

// The settings a Reload changes.
enum class Setting { Binary, Socks, Delay, FloodLimit, MaxLine, Server, Account };

// What the step is, in words, for a trace.
std::string Describe(const Step& step);
// The step as C++ that makes it, for a regression test.
std::string AsCode(const Step& step);

}  // namespace morva::sim
