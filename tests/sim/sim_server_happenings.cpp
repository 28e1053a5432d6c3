// The simulated server's channels: where the bot is, who is with it, and what happens there.
#include <nlohmann/json.hpp>

#include <algorithm>

#include "platform/text_case.h"
#include "sim/sim_server.h"
#include "testserver/api_events.h"
#include "testserver/api_messages.h"
#include "testserver/chat_event.h"

namespace morva::sim {

namespace {

using Event = testserver::ChatEvent;
// The bit botIsOperator tests, equal to the constant of the same name in sim_server_requests.cpp,
// whose resign clears and sets it.
constexpr std::uint32_t OperatorFlag = 0x02;

// Account names hold no blanks, quotes or control bytes: the text protocol could not carry them.
bool allowedName(const std::string& name) {
    // Each byte is compared as unsigned, so a blank or control byte fails and any byte above 0x7F
    // passes: "Two words" is refused at its blank.
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return static_cast<unsigned char>(c) > ' ' && c != '"' && c != '\x7F';
    });
}

// No server passes on a line end or a NUL inside a message.
bool allowedText(const std::string& text) {
    // The set is built with an explicit length of 3 so the NUL is in it; a bare literal would end
    // at the NUL and leave only CR and LF.
    return text.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

}  // namespace

const std::string& SimServer::channel() const {
    // A static empty name, so a reference can still be returned while the bot is in no channel.
    static const std::string none;
    return here_ ? channels_[*here_].name() : none;
}

std::vector<std::string> SimServer::members() const {
    std::vector<std::string> names;
    if (const SimChannel* channel = here())
        for (const SimMember& member : channel->members()) names.push_back(member.name);
    return names;
}

bool SimServer::botIsOperator() const {
    const SimChannel* channel = here();
    const SimMember* self = channel ? channel->find(botName_) : nullptr;
    return self && (self->flags & OperatorFlag) != 0;
}

SimChannel* SimServer::here() {
    return here_ ? &channels_[*here_] : nullptr;
}

const SimChannel* SimServer::here() const {
    return here_ ? &channels_[*here_] : nullptr;
}

bool SimServer::inVoid() const {
    return here_ && EqualsNoCase(channels_[*here_].name(), Void);
}

SimChannel* SimServer::findChannel(std::string_view name) {
    const auto it = std::find_if(channels_.begin(), channels_.end(), [&](const SimChannel& channel) {
        return EqualsNoCase(channel.name(), name);
    });
    return it == channels_.end() ? nullptr : &*it;
}

std::size_t SimServer::channelIndex(const std::string& name) {
    // Gives an index rather than a pointer because emplace_back may reallocate channels_. A name
    // not yet known becomes a new, empty channel at the end.
    if (const SimChannel* known = findChannel(name))
        return static_cast<std::size_t>(known - channels_.data());
    channels_.emplace_back(name);
    return channels_.size() - 1;
}

SimMember* SimServer::findAnywhere(std::string_view name) {
    // Returns the first match, taking the channels in the order they were created.
    for (SimChannel& channel : channels_)
        if (SimMember* member = channel.find(name)) return member;
    return nullptr;
}

SimMember* SimServer::bot() {
    SimChannel* channel = here();
    return channel ? channel->find(botName_) : nullptr;
}

SimMember* SimServer::other(std::string_view name) {
    // Null before logon and for the bot's own name, so the happenings that use this never act on
    // the bot itself.
    SimChannel* channel = loggedOn_ ? here() : nullptr;
    if (!channel || EqualsNoCase(name, botName_)) return nullptr;
    return channel->find(name);
}

// The bot leaves the channel it is in (losing its operator status) and is shown the new one, itself
// first. A join without a channel lands in the server's first channel. The bot API puts the bot in the
// channel its key was registered in, which no closing refuses, and names the bot before that channel.
void SimServer::enter(const std::string& requested) {
    const std::string name = requested.empty() ? options_.channel : requested;
    const auto closed = options_.closed.find(LowerCase(name));
    // Under the bot API a closing is ignored and the join always goes ahead.
    if (!options_.api && closed != options_.closed.end() && closed->second != Closed::Open)
        return refuseJoin(name, closed->second);
    const std::size_t target = channelIndex(name);
    // Checked before leave, so a banned bot stays in the channel it was in.
    if (channels_[target].bans(botName_)) return error("You are banned from that channel.");
    // Leaving first means a join of the current channel removes the bot and then adds it again, so
    // it is never listed twice.
    leave();
    SimChannel& channel = channels_[target];
    channel.addFirst(newMember(botName_, 0, botProduct_));
    here_ = target;
    const auto show = [this](const SimMember& member) {
        tell({Event::ShowUser, member.flags, member.name, member.product, member.id});
    };
    // The bot API names the bot before the channel event, and the loop then starts at index 1. The
    // other protocols get the channel, then every member from index 0: Home with Ann gives Channel
    // Home, ShowUser bot1, ShowUser Ann.
    if (options_.api) show(channel.members().front());
    tell({Event::Channel, 0, "", channel.name()});
    for (std::size_t i = options_.api ? 1 : 0; i < channel.members().size(); ++i) show(channel.members()[i]);
}

SimMember SimServer::newMember(const std::string& name, std::uint32_t flags, const std::string& product) {
    // The counter is incremented before use, so the first id is 1 and 0 is never given to a
    // member; whisperToBot sends 0 for a speaker it cannot find.
    return {name, flags, product, ++lastId_};
}

// The bot stays where it was, or in no channel when it was in none.
void SimServer::refuseJoin(const std::string& name, Closed closed) {
    // at() throws for Closed::Open, which enter never passes here.
    static const std::map<Closed, Event::Id> answers = {
        {Closed::Full, Event::ChannelFull},
        {Closed::Missing, Event::ChannelDoesNotExist},
        {Closed::Restricted, Event::ChannelRestricted},
    };
    tell({answers.at(closed), 0, "", name});
}

void SimServer::close(const std::string& channel, Closed closed) {
    options_.closed[LowerCase(channel)] = closed;
}

void SimServer::leave() {
    if (SimChannel* channel = here()) channel->remove(botName_);
    here_.reset();
}

void SimServer::expel(const std::string& told) {
    info(told);
    // In the text and binary protocols a kicked or banned bot lands in the Void. Under the bot API
    // it is left in no channel and gets a disconnect event.
    if (!options_.api) return enter(std::string(Void));
    leave();
    say(testserver::Serialized(testserver::Event(testserver::DisconnectEvent, nlohmann::json::object())));
}

void SimServer::flagsOf(SimMember& member, std::uint32_t flags) {
    member.flags = flags;
    tell({Event::UserFlags, flags, member.name, "", member.id});
}

bool SimServer::memberJoins(const std::string& name, std::uint32_t flags, const std::string& productCode) {
    SimChannel* channel = loggedOn_ ? here() : nullptr;
    if (!channel || inVoid() || !allowedName(name) || channel->find(name) || channel->bans(name))
        return false;
    // The product code is stored reversed, so "SEXP" is kept as "PXES".
    const std::string product(productCode.rbegin(), productCode.rend());
    channel->add(newMember(name, flags, product));
    // lastId_ is the id that newMember has just given Joe.
    tell({Event::Join, flags, name, product, lastId_});
    return true;
}

bool SimServer::memberLeaves(const std::string& name) {
    const SimMember* member = other(name);
    if (!member) return false;
    // The event is copied before remove, which destroys the member that `member` points to.
    const Event left{Event::Leave, member->flags, member->name, "", member->id};
    here()->remove(name);
    tell(left);
    return true;
}

bool SimServer::memberTalks(const std::string& name, const std::string& text) {
    const SimMember* member = other(name);
    if (!member || !allowedText(text)) return false;
    tell({Event::Talk, member->flags, member->name, text, member->id});
    return true;
}

bool SimServer::memberEmotes(const std::string& name, const std::string& text) {
    const SimMember* member = other(name);
    if (!member || !allowedText(text)) return false;
    tell({Event::Emote, member->flags, member->name, text, member->id});
    return true;
}

// The bot API names a whisper's speaker by an id of the bot's channel: only its members whisper there.
bool SimServer::whisperToBot(const std::string& name, const std::string& text) {
    if (!loggedOn_ || !here() || EqualsNoCase(name, botName_) || !allowedName(name) || !allowedText(text))
        return false;
    // Under the bot API the speaker must be in the bot's channel to have an id. Elsewhere the
    // speaker can be in any channel, or in none, and is then sent with flags 0 and id 0 under the
    // given name.
    const SimMember* member = options_.api ? other(name) : findAnywhere(name);
    if (options_.api && !member) return false;
    tell({Event::Whisper, member ? member->flags : 0, member ? member->name : name, text,
          member ? member->id : 0});
    return true;
}

bool SimServer::setFlags(const std::string& name, std::uint32_t flags) {
    // Unlike other(), this may target the bot itself, which is how tests make it an operator.
    SimMember* member = loggedOn_ && here() ? here()->find(name) : nullptr;
    if (!member) return false;
    flagsOf(*member, flags);
    return true;
}

bool SimServer::kickBot(const std::string& by) {
    const SimMember* kicker = other(by);
    if (!kicker) return false;
    expel(notice(botName_, kicker->name, "", false));
    return true;
}

bool SimServer::banBot(const std::string& by) {
    const SimMember* banner = other(by);
    if (!banner) return false;
    // The ban is set before expel, so the bot's next rejoin of this channel is refused.
    here()->ban(botName_);
    expel(notice(botName_, banner->name, "", true));
    return true;
}

}  // namespace morva::sim
