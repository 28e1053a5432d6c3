/*
 * Turns the command line into Arguments: switches set flags, and every other option consumes the
 * following argument as its value. After the loop, the API mode forces classic rules and the
 * demo's channel, and a default port is filled in. A last check rejects out-of-range numbers and
 * options that belong to the other mode, so a chat-protocol option with --chat-api, or an API
 * option without it, makes parsing fail. --help makes the result usable regardless.
 */
#include "arguments.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <string>

namespace testserver {

const char* const Usage =
    "Usage: morva-testserver --port P [--account NAME:PASSWORD]... [--classic] [--demo]\n"
    "                        [--demo-pace MS] [--flood-window MS] [--flood N [--flood-delay MS]]\n"
    "       morva-testserver --demo [--port P] [--account NAME:PASSWORD]... [--classic]\n"
    "                        [--demo-pace MS] [--flood-window MS]\n"
    "       morva-testserver --chat-api [--port P] [--api-key KEY:NAME]... [--tls-cert PEM --tls-key PEM]\n"
    "                        [--demo [--demo-pace MS]] [--rate-limit N/MS] [--no-pings]\n"
    "                        [--ping-interval MS]\n"
    "\n"
    "A small chat server for MorvaChat's tests and demos, on 127.0.0.1 only. It speaks the binary\n"
    "client protocol (first byte 0x01) and the text chat protocol (first byte 0x03).\n"
    "Without --account every name logs on with any password.\n"
    "It behaves like today's community servers (lower-cased password hashes, SID_PING and\n"
    "SID_SETEMAIL before the logon replies, \"has been kicked by\" notices, one-line /who answers,\n"
    "a flood quota, a second logon ending the first); --classic restores the original service's\n"
    "texts and rules. --flood-window sets the quota's window (default 5000 ms).\n"
    "--demo fills the channel \"Morva Demo\" with a few members of its own who talk, emote, whisper\n"
    "whoever else is in the channel, leave and come back, one action every 3 to 6 seconds (every MS\n"
    "milliseconds with --demo-pace MS); the first of them is the channel's operator. With --demo the\n"
    "port defaults to 16112, the one of the demo profile (tools/demo/config.bot).\n"
    "--flood N: MS milliseconds (default 0) after the first connected client joins a channel, four\n"
    "members join it and send N talk events as fast as the client's socket takes them; the last\n"
    "says \"end of flood\". The start (with the monotonic clock in ns) and the end of the writing\n"
    "are reported on standard output, for benchmarks (scripts/bench.sh).\n"
    "\n"
    "--chat-api speaks the vendor's bot API instead (JSON in WebSocket text frames) at\n"
    "ws://127.0.0.1:P/v1/rpc/chat, port 16113 by default; wss:// with --tls-cert and --tls-key (PEM\n"
    "files, the key RSA or EC and unencrypted). It keeps the original service's texts and rules, as\n"
    "--classic does. Each --api-key makes KEY the key of the account NAME; without any, every key that\n"
    "is not empty is the account \"demo\". A bot is named [B] and its account in lower case ([B]demo#2\n"
    "for a second one at once) and is registered in the channel \"Morva Bots\" (\"Morva Demo\" with\n"
    "--demo, whose members then act over the API's events); the channel's first member is its moderator.\n"
    "Response statuses: 0/0 done; 8/1 a refused key, a request before a key was accepted, a chat\n"
    "request outside the chat; 8/2 a malformed or unknown request, a user_id of nobody in the channel,\n"
    "a request the bot's flags do not allow, a ConnectRequest of a banned bot or of one in the chat;\n"
    "6/8 a request beyond N in any MS milliseconds (--rate-limit N/MS, default 5/1000): no effect.\n"
    "Talk goes to the other members, emotes to all; a whisper is not echoed (its response tells it\n"
    "went). Server notices are MessageEvents ServerInfo and ServerError with user_id 0. A kicked or\n"
    "banned bot is told DisconnectEvent and is out of the chat until it sends ConnectRequest again.\n"
    "A message over 64 KiB ends its connection (close code 1009).\n"
    "The server pings every bot every 10 s (every MS milliseconds with --ping-interval MS).\n"
    "--no-pings sends no pings and, once a bot is in the chat, nothing more on its connection: the\n"
    "socket stays open and silent (the WebSocket library still answers the bot's own pings).\n";

namespace {

// Used only when --port is absent and --demo or --chat-api is given; otherwise the port stays -1
// and fails the check.
constexpr int DemoPort = 16112;
constexpr int ApiPort = 16113;

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

void addAccount(Options& options, const std::string& account) {
    // Split at the first colon, so a password may contain colons: "Name:a:b" stores "a:b" under
    // "name"; without a colon the password is empty.
    const std::size_t colon = account.find(':');
    options.accounts[lower(account.substr(0, colon))] =
        colon == std::string::npos ? "" : account.substr(colon + 1);
}

// KEY:NAME, split at the last colon; the name has no blank and no control character.
bool addApiKey(ApiOptions& api, const std::string& entry) {
    const std::size_t colon = entry.rfind(':');
    // Rejects an entry with no colon, an empty key or an empty name; splitting at the last colon
    // lets the key itself hold colons, so "k:1:Bot" maps "k:1" to "bot".
    if (colon == std::string::npos || colon == 0 || colon + 1 == entry.size()) return false;
    const std::string name = entry.substr(colon + 1);
    // Every byte up to space, and DEL, counts as blank or control; bytes above 0x7F pass.
    if (std::any_of(name.begin(), name.end(), [](unsigned char c) { return c <= ' ' || c == 0x7F; }))
        return false;
    api.keys[entry.substr(0, colon)] = lower(name);
    return true;
}

// N/MS, both positive.
bool setRateLimit(ApiOptions& api, const std::string& text) {
    const char* const end = text.data() + text.size();
    // Trace for "5/1000": the first read stops at '/', the second consumes "1000" and reaches the
    // end. "5/" fails on the empty window, "5/10x" on the trailing text, and "-5/1000" on the sign
    // check.
    const auto [slash, countError] = std::from_chars(text.data(), end, api.rateRequests);
    if (countError != std::errc() || slash == end || *slash != '/') return false;
    const auto [last, windowError] = std::from_chars(slash + 1, end, api.rateWindowMs);
    return windowError == std::errc() && last == end && api.rateRequests > 0 && api.rateWindowMs > 0;
}

bool setSwitch(Arguments& args, const std::string& arg) {
    if (arg == "--classic") {
        args.options.classic = true;
    } else if (arg == "--demo") {
        args.demo = true;
    } else if (arg == "--chat-api") {
        args.chatApi = true;
    } else if (arg == "--no-pings") {
        args.api.pings = false;
    } else if (arg == "--help") {
        args.help = true;
    } else {
        return false;
    }
    return true;
}

// Whether the option takes a value and this one fits it.
bool setValue(Arguments& args, const std::string& arg, const std::string& value) {
    // Text that is not a number reads as 0, which the final check turns down for the port, the
    // flood window, the pace and the ping interval, but allows as a flood delay or flood count.
    const int number = std::atoi(value.c_str());
    if (arg == "--port") {
        args.port = number;
    } else if (arg == "--flood-window") {
        args.options.floodWindowMs = number;
    } else if (arg == "--flood") {
        args.options.floodEvents = std::atoll(value.c_str());
    } else if (arg == "--flood-delay") {
        args.options.floodDelayMs = number;
    } else if (arg == "--demo-pace") {
        // One pace fixes both bounds, so the demo acts at that exact interval instead of within
        // its default span.
        args.pace.shortestMs = args.pace.longestMs = number;
    } else if (arg == "--account") {
        addAccount(args.options, value);
    } else if (arg == "--api-key") {
        // Only these two can reject their value here; the other options take any text and leave
        // the range checks to valid.
        return addApiKey(args.api, value);
    } else if (arg == "--rate-limit") {
        return setRateLimit(args.api, value);
    } else if (arg == "--ping-interval") {
        args.api.pingIntervalMs = number;
    } else if (arg == "--tls-cert") {
        args.api.tlsCert = value;
    } else if (arg == "--tls-key") {
        args.api.tlsKey = value;
    } else {
        return false;
    }
    return true;
}

bool valid(const Arguments& args) {
    const ApiOptions& api = args.api;
    // Options that only the API mode reads; any of them without --chat-api fails the check.
    const bool apiOnly = !api.keys.empty() || !api.pings || !api.tlsCert.empty() || !api.tlsKey.empty();
    // Options that only the chat protocols read; any of them with --chat-api fails the check.
    const bool chatOnly = !args.options.accounts.empty() || args.options.floodEvents > 0;
    // The certificate and the key must be given together or not at all.
    return args.port > 0 && args.port <= 65535 && args.options.floodWindowMs > 0 &&
           args.pace.shortestMs > 0 && args.options.floodEvents >= 0 && args.options.floodDelayMs >= 0 &&
           api.pingIntervalMs > 0 && api.tlsCert.empty() == api.tlsKey.empty() &&
           (args.chatApi ? !chatOnly : !apiOnly);
}

}  // namespace

std::optional<Arguments> ParseArguments(int argc, char** argv) {
    Arguments args;
    for (int i = 1; i < argc; ++i) {
        if (setSwitch(args, argv[i])) continue;
        // A value option at the end of the line, or an unknown option, ends parsing with nothing.
        if (i + 1 >= argc || !setValue(args, argv[i], argv[i + 1])) return std::nullopt;
        ++i;
    }
    if (args.chatApi) {
        // The bot API belongs to the original service.
        args.options.classic = true;
        // With --demo the bots are registered in the demo's channel, where the scripted members
        // act on their events.
        if (args.demo) args.api.channel = DemoScript::Channel;
    }
    if (args.port == -1 && (args.chatApi || args.demo)) args.port = args.chatApi ? ApiPort : DemoPort;
    // --help returns the arguments even when they would fail the check, for example with no --port
    // at all.
    return valid(args) || args.help ? std::optional(args) : std::nullopt;
}

}  // namespace testserver
