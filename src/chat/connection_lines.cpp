/*
 * Turns the core's events into coloured lines in the output. ShowConnectionLines opens each event
 * variant: every alternative of a ConnectionNotice, a LoggedOn and a RequestRefused each reach
 * their own Show overload, and all other events are dropped. Show writes through Line for one
 * colour and through Error for the error colour. Small Text helpers render failures, statuses and
 * requests.
 */
#include "chat/connection_lines.h"

#include <string>

#include "output/add_chat.h"
#include "output/palette.h"
#include "sessions/chat_api_typed_line.h"
#include "sessions/overloaded.h"

namespace morva {

namespace {

using namespace notices;

// "45 s", "2 min 13 s", "3 h 20 min".
std::string Duration(long long ms) {
    // Whole seconds, truncated: 999 ms shows as "0 s". For 133000 ms, 133 s becomes "2 min 13 s";
    // 12000000 ms gives 12000 s, and 12000/3600 = 3 with 12000%3600/60 = 20, so "3 h 20 min".
    // Seconds are dropped once hours show.
    const long long seconds = ms / 1000;
    if (seconds < 60) return std::to_string(seconds) + " s";
    if (seconds < 3600) return std::to_string(seconds / 60) + " min " + std::to_string(seconds % 60) + " s";
    return std::to_string(seconds / 3600) + " h " + std::to_string(seconds % 3600 / 60) + " min";
}

std::string Text(const SocketFailure& failure) {
    // Each alternative of SocketFailure needs a lambda here, or the visit does not compile.
    // NoAnswer's wait is shown in whole seconds, truncated.
    return std::visit(
        Overloaded{
            [](const ClosedByServer&) { return std::string("closed by the server"); },
            [](const NoAnswer& e) { return "no answer within " + std::to_string(e.withinMs / 1000) + " s"; },
            [](const SocketError& e) { return e.text; },
        },
        failure);
}

void Line(const Output& output, Rgb color, const std::string& text) {
    AddChat(output, {{color, text}});
}

void Error(const Output& output, const std::string& text) {
    Line(output, ColorError, text);
}

// The sockets and the races.

void Show(const Output& output, const SocketsInUse& e) {
    // The warning comes only when more sockets were asked for than are used. The usage line
    // follows in every case.
    if (e.asked > e.used)
        Error(output, "Bot: config.bot asks for " + std::to_string(e.asked) + " sockets; at most " +
                          std::to_string(e.used) + " are used.");
    AddChat(output, {{ColorGrey, "Bot: Using "},
                     {ColorWhite, std::to_string(e.used)},
                     {ColorGrey, " socket(s) for connection."}});
}

void Show(const Output& output, const NothingToDial& e) {
    // The defaults cover the two [Profile] settings. The API settings change the section to [Chat
    // API].
    const char* missing = "";
    const char* section = "[Profile]";
    switch (e.missing) {
        case MissingSetting::Server:
            missing = "no server: set Server=";
            break;
        case MissingSetting::Port:
            missing = "no port: set Port= (1 to 65535)";
            break;
        case MissingSetting::ApiUrl:
            missing = "no address: set Url=";
            section = "[Chat API]";
            break;
        case MissingSetting::ApiKey:
            missing = "no API key: set ApiKey=";
            section = "[Chat API]";
            break;
    }
    // The switch sets the text for the four listed settings; any other value keeps the empty text
    // and [Profile].
    Error(output, std::string("Bot: Not connecting, ") + missing + " in section " + section +
                      " of config.bot, then Reconnect.");
}

void Show(const Output& output, const ApiIgnoresSettings&) {
    Line(output, ColorGrey,
         "Bot: Speaking the official bot API ([Chat API] Enabled=True): Server, Port, Socks, Username and "
         "Password are not used.");
}

void Show(const Output& output, const SettingsWaitForNextConnection&) {
    Line(output, ColorGrey,
         "Bot: The new connection settings (protocol, server, port, account) apply from the next "
         "connection; Reconnect to use them now.");
}

void Show(const Output& output, const Disconnected&) {
    Line(output, ColorRed, "Disconnected from the server.");
}

void Show(const Output& output, const Dialing& e) {
    AddChat(output, {{ColorGrey, "Bot: Connecting to: "}, {ColorWhite, AddressText(e.address) + "."}});
}

void Show(const Output& output, const BackingOff& e) {
    Line(output, ColorGrey, "Bot: Next attempt in " + std::to_string(e.waitMs / 1000) + " s.");
}

void Show(const Output& output, const DialFailed& e) {
    Error(output, "Bot: (" + std::to_string(e.socket) + ") Could not connect to " + AddressText(e.address) +
                      ": " + Text(e.why) + ".");
}

void Show(const Output& output, const SocketConnected& e) {
    Line(output, ColorStatus, "Bot: (" + std::to_string(e.socket) + ") Connected!");
}

void Show(const Output& output, const ConnectionEnded& e) {
    Error(output, "Bot: The connection ended after " + Duration(e.upMs) + ": " + Text(e.why) + ".");
}

void Show(const Output& output, const QuickEndsInARow& e) {
    Error(output, "Bot: The server ended two sessions in a row within " + std::to_string(e.withinMs / 1000) +
                      " s of their logon; another logon with the same account may be taking over.");
}

// The logon.

void Show(const Output& output, const LogonProgress& e) {
    // Each case returns the void result of Line or Error, which ends the function. A step that is
    // not listed prints nothing.
    switch (e.step) {
        case LogonStep::SendingAuthInfo:
            return Line(output, ColorGrey, "Bot: Sending SID_AUTH_INFO...");
        case LogonStep::AuthInfoReceived:
            return Line(output, ColorStatus, "Bot: Recv SID_AUTH_INFO.");
        case LogonStep::AuthInfoFailed:
            return Error(output, "Bot: Failed SID_AUTH_INFO.");
        case LogonStep::SendingLogonProof:
            return Line(output, ColorGrey, "Bot: Sending SID_LOGONRESPONSE2...");
        case LogonStep::SendingJoin:
            return Line(output, ColorGrey, "Bot: Sending SID_JOINCHANNEL...");
        case LogonStep::LogonReplyReceived:
            return Line(output, ColorStatus, "Bot: Recv SID_LOGONRESPONS2.");
        case LogonStep::SendingAccount:
            return Line(output, ColorGrey, "Bot: Sending username and password.");
        case LogonStep::JoiningChannel:
            return Line(output, ColorGrey, "Bot: Joining channel: " + e.channel + ".");
        case LogonStep::SendingApiKey:
            return Line(output, ColorGrey, "Bot: Sending the API key...");
        case LogonStep::EnteringChat:
            return Line(output, ColorStatus, "Bot: API key accepted; entering the chat...");
    }
}

void Show(const Output& output, const LogonUnanswered& e) {
    // This wait is shown in milliseconds, unlike the other waits here, which are shown in seconds.
    Error(output, "Bot: No answer to the logon from " + AddressText(e.address) + " within " +
                      std::to_string(e.withinMs) + " ms.");
}

void Show(const Output& output, const LogonRefused& e) {
    switch (e.wrong) {
        case Credential::Account:
            return Error(output, "Error: Account does not exist.");
        case Credential::Password:
            return Error(output, "Error: Invalid password.");
        case Credential::ApiKey:
            return Error(output, "Error: The server refused the API key.");
    }
}

// The bot API has no account to name: its key is the setting to mend (and is never shown).
void Show(const Output& output, const WaitingForReconnect& e) {
    // A refused API key names no account, so it gets its own line and returns early.
    if (e.wrong == Credential::ApiKey)
        return Error(
            output,
            "Bot: The server refused the API key; check ApiKey= in section [Chat API] of config.bot, "
            "then Reconnect.");
    // Any refusal other than Account names the Password setting.
    const std::string setting = e.wrong == Credential::Account ? "Username" : "Password";
    Error(output, "Bot: The server refused the logon of \"" + e.account + "\"; check " + setting +
                      "= in section [Profile] of config.bot, then Reconnect.");
}

// "8/1 (not connected to chat)".
std::string Text(ApiStatus status) {
    return std::to_string(status.area) + "/" + std::to_string(status.code) + " (" +
           std::string(MeaningOf(status)) + ")";
}

void Show(const Output& output, const notices::LogonFailed& e) {
    // A status, when present, is shown in preference to the result. Without either, the line says
    // the answer held no result.
    if (e.status)
        return Error(output,
                     "Error: The logon failed: the server answered with status " + Text(*e.status) + ".");
    const std::string why = e.result ? "the server answered with result " + std::to_string(*e.result)
                                     : "the server's answer holds no result";
    Error(output, "Error: The logon of \"" + e.account + "\" failed: " + why + ".");
}

void Show(const Output& output, const events::LoggedOn& e) {
    // The name is shown only when the server named the bot; otherwise a bare line is printed.
    if (e.namedByServer) {
        AddChat(output, {{ColorStatus, "Bot: Logged on as: "}, {ColorOwnName, e.name}});
    } else {
        Line(output, ColorStatus, "Bot: Logged on.");
    }
}

// What the server sent.

void Show(const Output& output, const BrokenStream& e) {
    // The field as it was on the wire: 0x8000 is 32768, not the signed -32768.
    Error(output, "Bot: The server sent a packet length of " +
                      std::to_string(static_cast<std::uint16_t>(e.length)) +
                      "; the connection is broken and is made anew.");
}

void Show(const Output& output, const OverlongLine&) {
    Error(output, "Bot: The server sent more than 64 KiB without a line end; that text was dropped.");
}

void Show(const Output& output, const RemovedFromChat&) {
    Error(output, "Bot: The server took the bot out of the chat; the connection is made anew.");
}

void Show(const Output& output, const BadMessage& e) {
    Error(output, "Bot: The server sent a message that was ignored (" + e.what + "): " + e.excerpt);
}

void Show(const Output& output, const FriendAdded& e) {
    // An empty location prints nothing at all.
    if (!e.location.empty())
        Line(output, ColorStatus,
             "Bot: " + e.account + " using " + e.product + " in channel " + e.location + ".");
}

// The send queue and the requests.

void Show(const Output& output, const QueueDropped& e) {
    Line(output, ColorGrey,
         "Bot: " + std::to_string(e.lines) + " queued line(s) dropped with the connection.");
}

void Show(const Output& output, const QueueCleared& e) {
    Line(output, ColorStatus,
         "Bot: Send queue cleared: " + std::to_string(e.lines) + " line(s) will not be sent.");
}

void Show(const Output& output, const QueueFull& e) {
    Error(output, "Bot: The send queue is full (" + std::to_string(e.capacity) +
                      " lines waiting); lines are refused while it stays full.");
}

void Show(const Output& output, const TooManyPieces& e) {
    Error(output, "Bot: A line of " + std::to_string(e.pieces) +
                      " pieces is longer than the send queue holds (" + std::to_string(e.capacity) +
                      " lines); it was not sent.");
}

// "Botapichat.SendMessageRequest "hello"": the request, and the line it was made from.
std::string Text(const std::string& command, const std::string& line) {
    return command + " \"" + line + "\"";
}

void Show(const Output& output, const RequestFailed& e) {
    Error(output, "Bot: The server refused " + Text(e.command, e.line) + ": " + Text(e.status) + ".");
}

void Show(const Output& output, const RateLimited& e) {
    const std::string refused = "Bot: The server's rate limit refused " + Text(e.command, e.line);
    // Empty bytes mean the line is not sent again; otherwise the text says it is sent once more.
    if (e.bytes.empty()) return Error(output, refused + " again; it was not sent.");
    Error(output, refused + "; it is sent once more, and the send queue slows down.");
}

// The member a refused request was about.
std::string MemberOf(const ChatRequest& request) {
    using namespace requests;
    // Only these four request kinds name a member. Every other kind gives an empty name.
    return std::visit(Overloaded{
                          [](const Whisper& r) { return r.name; },
                          [](const Kick& r) { return r.name; },
                          [](const Ban& r) { return r.name; },
                          [](const Designate& r) { return r.name; },
                          [](const auto&) { return std::string(); },
                      },
                      TypedRequest(request));
}

void Show(const Output& output, const events::RequestRefused& e) {
    switch (e.why) {
        case Refusal::SaidCommand:
            return Error(
                output,
                "Bot: A line to say that starts with \"/\" would be a server command; it was not sent.");
        case Refusal::TooLongForPacket:
            // The size counts the bytes of the request's single line, not its characters.
            return Error(output, "Bot: A chat line of " + std::to_string(SingleLine(e.request).size()) +
                                     " bytes is too long for one packet; it was not sent.");
        case Refusal::NotOffered:
            return Error(output, "Bot: The official chat API does not offer that; nothing was sent. (" +
                                     SingleLine(e.request) + ")");
        case Refusal::NotInChannel:
            // This line takes the name from MemberOf, so it is empty for request kinds that name
            // no member.
            return Error(output, "Bot: " + MemberOf(e.request) +
                                     " is not in the channel, and the official chat API reaches only its "
                                     "members; nothing was sent.");
    }
}

}  // namespace

void ShowConnectionLines(const Output& output, const CoreEvent& event) {
    // On an exact match, these typed lambdas win over the generic one, so only these three kinds
    // are shown and every other event goes to the empty lambda.
    std::visit(Overloaded{
                   [&](const ConnectionNotice& notice) {
                       // Every ConnectionNotice alternative must have a Show overload above, or
                       // this does not compile.
                       std::visit([&](const auto& e) { Show(output, e); }, notice);
                   },
                   [&](const events::LoggedOn& e) { Show(output, e); },
                   [&](const events::RequestRefused& e) { Show(output, e); },
                   [](const auto&) {},
               },
               event);
}

}  // namespace morva
