// What the simulated server makes of the bot's chat lines once it is logged on.
#include <utility>

#include "platform/text_case.h"
#include "sim/sim_server.h"
#include "testserver/chat_event.h"

namespace morva::sim {

namespace {

using Event = testserver::ChatEvent;
constexpr std::uint32_t OperatorFlag = 0x02;
constexpr const char* NotOperator = "You are not a channel operator.";
constexpr const char* NotHere = "That user is not in this channel.";

// "word rest" -> {"word", "rest"}.
std::pair<std::string, std::string> firstWord(const std::string& text) {
    const std::size_t blank = text.find(' ');
    if (blank == std::string::npos) return {text, ""};
    return {text.substr(0, blank), text.substr(blank + 1)};
}

}  // namespace

void SimServer::request(const std::string& text) {
    if (text.empty()) return;
    requests_.push_back(text);
    carryOut(text);
}

std::size_t SimServer::commandAt(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    return first != std::string::npos && text[first] == '/' ? first : std::string::npos;
}

// Talk goes to the others in the channel: the server does not echo it.
void SimServer::carryOut(const std::string& text) {
    const std::size_t slash = commandAt(text);
    if (slash == std::string::npos) return;
    const auto [verb, args] = firstWord(text.substr(slash + 1));
    command(LowerCase(verb), args);
}

void SimServer::command(const std::string& verb, const std::string& args) {
    if (verb == "join" || verb == "j") {
        enter(args);
    } else if (verb == "me" || verb == "emote") {
        if (const SimMember* self = bot()) tell({Event::Emote, self->flags, self->name, args, self->id});
    } else if (verb == "w" || verb == "whisper" || verb == "m" || verb == "msg") {
        whisper(args);
    } else if (verb == "who") {
        who(args);
    } else if (verb == "kick" || verb == "ban") {
        kickOrBan(args, verb == "ban");
    } else if (verb == "unban") {
        unban(args);
    } else if (verb == "designate") {
        designate(args);
    } else if (verb == "resign") {
        resign();
    } else if (verb == "f" || verb == "friends") {
        friends(args);
    } else {
        error("That is not a valid command.");
    }
}

void SimServer::whisper(const std::string& args) {
    const auto [name, text] = firstWord(args);
    const SimMember* to = findAnywhere(name);
    if (!to) return error("That user is not logged on.");
    tell({Event::WhisperSent, to->flags, to->name, text, to->id});
}

// The original service put the names two to a line after the header, the community servers put
// them on the header's line.
void SimServer::who(const std::string& name) {
    const SimChannel* channel = findChannel(name);
    if (!channel || channel->members().empty()) return error("That channel does not exist.");
    const std::string header = "Users in channel " + channel->name() + ":";
    const auto& members = channel->members();
    if (options_.wording == Wording::Community) {
        std::string line = header;
        for (const SimMember& member : members) line += " " + member.name;
        return info(line);
    }
    info(header);
    for (std::size_t i = 0; i < members.size(); i += 2)
        info(members[i].name + (i + 1 < members.size() ? ", " + members[i + 1].name : ""));
}

// A kick needs its target in the channel; a ban also keeps out one who is not there.
void SimServer::kickOrBan(const std::string& args, bool ban) {
    if (!botIsOperator()) return error(NotOperator);
    const auto [name, reason] = firstWord(args);
    if (EqualsNoCase(name, botName_)) return error("You cannot kick or ban yourself.");
    SimChannel& channel = *here();
    const SimMember* target = channel.find(name);
    if (!target && (!ban || name.empty())) return error(NotHere);
    if (ban) channel.ban(name);
    info(notice(target ? target->name : name, botName_, reason, ban));
    if (!target) return;
    const Event left{Event::Leave, target->flags, target->name, "", target->id};
    channel.remove(left.name);
    tell(left);
}

std::string SimServer::notice(const std::string& whom, const std::string& by, const std::string& reason,
                              bool ban) const {
    const bool classic = options_.wording == Wording::Classic;
    const char* done = ban ? (classic ? " was banned by " : " has been banned by ")
                           : (classic ? " was kicked out of the channel by " : " has been kicked by ");
    return whom + done + by + (reason.empty() ? "." : " (" + reason + ").");
}

void SimServer::unban(const std::string& name) {
    if (!botIsOperator()) return error(NotOperator);
    here()->unban(name);
    info(name + " was unbanned by " + botName_ + ".");
}

void SimServer::designate(const std::string& name) {
    if (!botIsOperator()) return error(NotOperator);
    const SimMember* heir = other(name);
    if (!heir) return error(NotHere);
    here()->heir = heir->name;
    info(heir->name + " is your new designated heir.");
}

// The bot API hands the moderator's role over in one request: an heir, then the bot resigns.
void SimServer::handOver(const std::string& name) {
    const SimMember* heir = other(name);
    if (!botIsOperator() || !heir) return error(NotOperator);
    here()->heir = heir->name;
    resign();
}

// The bot gives up its operator status, to its heir when the heir is still there.
void SimServer::resign() {
    if (!botIsOperator()) return error(NotOperator);
    flagsOf(*bot(), bot()->flags & ~OperatorFlag);
    if (SimMember* heir = other(here()->heir)) flagsOf(*heir, heir->flags | OperatorFlag);
}

void SimServer::friends(const std::string& args) {
    const auto [action, name] = firstWord(args);
    const std::string verb = LowerCase(action);
    if (verb == "a" || verb == "add") {
        info("Added " + name + " to your friends list.");
    } else if (verb == "r" || verb == "remove" || verb == "d" || verb == "del") {
        info("Removed " + name + " from your friends list.");
    }
}

}  // namespace morva::sim
