/*
 * Turns a simulator step into text: a one-line description for a trace and a C++ initializer for a
 * regression test. Both name the kind through a table indexed by the enum's value, and quote text
 * through an escaper that yields a C++ string literal. The fixed lists that world steps index into
 * by their a value, taken modulo the list's size, live here too.
 */
#include "sim/step.h"

#include <array>

namespace morva::sim {

namespace {

// Must follow StepKind's order, since a kind indexes it by value; the assertion below catches a
// count mismatch, not a reordering.
constexpr std::array<const char*, 30> Names = {
    "Accept",    "Refuse",         "Deliver",  "DeliverCut",  "Drip",         "CloseAfter",
    "Garbage",   "Reset",          "TakeOver", "MemberJoins", "MemberLeaves", "MemberTalks",
    "Flood",     "MemberWhispers", "GiveOps",  "TakeOps",     "KickBot",      "BanBot",
    "Reconnect", "Disconnect",     "Reload",   "TypeLine",    "ClearQueue",   "Popup",
    "BreakFile", "MendFile",       "FillDisk", "FreeDisk",    "CloseChannel", "Wait"};
static_assert(static_cast<std::size_t>(StepKind::Wait) + 1 == Names.size(), "a name for every kind");

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte >= 0x7F) {
            static const char* const Hex = "0123456789ABCDEF";
            out += "\\x";
            out += Hex[byte >> 4];
            out += Hex[byte & 0x0F];
            out += "\"\"";  // ends the escape before a following hex digit
        } else {
            out += c;
        }
    }
    return out + "\"";
}

}  // namespace

const std::vector<std::string>& Cast() {
    static const std::vector<std::string> cast = {"Boss", "helper", "Friend", "Joe", "Jim", "J*", "F*"};
    return cast;
}

// A plain substring test, so "remember" or "address" count as list commands too.
bool IsListCommand(const std::string& text) {
    return text.find("add") != std::string::npos || text.find("rem") != std::string::npos;
}

const std::vector<std::string>& ProfileFileNames() {
    static const std::vector<std::string> names = {"acces.bot", "safelist.bot", "config.bot"};
    return names;
}

const std::vector<std::string>& ClosableChannels() {
    static const std::vector<std::string> names = {"Home", "Lobby"};
    return names;
}

std::string Describe(const Step& step) {
    std::string text = Names[static_cast<std::size_t>(step.kind)];
    text += " " + std::to_string(step.a) + " " + std::to_string(step.b);
    // Empty text is left out of the trace line, while AsCode always writes it, as "".
    if (!step.text.empty()) text += " " + quoted(step.text);
    return text;
}

std::string AsCode(const Step& step) {
    return std::string("{StepKind::") + Names[static_cast<std::size_t>(step.kind)] + ", " +
           std::to_string(step.a) + ", " + std::to_string(step.b) + ", " + quoted(step.text) + "}";
}

}  // namespace morva::sim
