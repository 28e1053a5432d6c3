/*
 * Turns each bot API channel event into owned chat events appended to out, keeping the member
 * table and three flags in step. The flags are named_ (the bot's own name has been reported),
 * inChannel_ (the channel event has come, so member changes are shown) and listing_ (new members
 * still count as already present). handle picks one private handler by command; a handler either
 * throws MalformedMessage or pushes its outputs. After a handler returns, handle works out from
 * its result and the time whether the listing goes on.
 */
#include "sessions/chat_api_channel.h"

#include "sessions/chat_api_requests.h"

namespace morva::api {

namespace {

OwnedChatEvent memberEvent(EventId id, const Member& member) {
    return {id, member.name, member.flags, member.product, {}};
}

std::string idText(std::uint64_t id) {
    return "user id " + std::to_string(id);
}

// The chat event of a message with a speaker.
EventId spokenEvent(const std::string& type) {
    // Only these three speaker types are known; any other is refused with at most 24 bytes of it
    // shown.
    if (type == "Channel") return EventId::Talk;
    if (type == "Whisper") return EventId::Whisper;
    if (type == "Emote") return EventId::Emote;
    throw MalformedMessage("unknown message type \"" + Excerpt(type, 24) + "\"");
}

}  // namespace

void ChannelEvents::handle(std::string_view command, const Json& payload, Outputs& out, long long atMs) {
    // A gap longer than the pause ends the listing: with listedAtMs_ 5000 and atMs 6200, 1200 >
    // 1000, so the next new member shows as a Join. A gap of exactly 1000 keeps it going.
    if (atMs - listedAtMs_ > ListingPauseMs) listing_ = false;
    bool listingGoesOn = false;
    if (command == commands::UserUpdateEvent) {
        listingGoesOn = userUpdate(payload, out);
    } else if (command == commands::ConnectEvent) {
        entered(payload, out);
        listingGoesOn = true;
    } else if (command == commands::UserLeaveEvent) {
        left(payload, out);
    } else if (command == commands::MessageEvent) {
        message(payload, out);
    } else if (command == commands::DisconnectEvent) {
        out.push_back(RemovedFromChat{});
    } else {
        throw MalformedMessage("unknown command \"" + Excerpt(command, 48) + "\"");
    }
    // The listing survives only events that keep it going (a new member or the channel event); a
    // leave, message, disconnect or flags update ends it. A throw skips this, leaving the flags as
    // they were after the pause check.
    listing_ = listing_ && listingGoesOn;
    // The pause is measured from the last event that kept the listing going.
    if (listing_) listedAtMs_ = atMs;
}

void ChannelEvents::reset() {
    members_.clear();
    // After a reset the next new member names the bot again.
    named_ = inChannel_ = listing_ = false;
}

bool ChannelEvents::userUpdate(const Json& payload, Outputs& out) {
    const UserUpdate update = ReadUserUpdate(payload);
    Member* member = members_.find(update.id);
    if (!member) {
        newMember(update, out);
        return true;
    }
    // Only the fields the update carries change; a name sent for a known member is ignored.
    if (update.flags) member->flags = *update.flags;
    if (update.product) member->product = *update.product;
    if (inChannel_) out.push_back(memberEvent(EventId::UserFlags, *member));
    return false;
}

void ChannelEvents::newMember(const UserUpdate& update, Outputs& out) {
    // A new member must come with a name; missing flags or product take their defaults.
    if (!update.name) throw MalformedMessage("no \"toon_name\" for the new " + idText(update.id));
    Member member{*update.name, update.flags.value_or(UserFlags{}), update.product.value_or(ProductCode{})};
    switch (members_.add(update.id, member)) {
        case Members::Added::Full:
            throw MalformedMessage("more members than the bot keeps");
        case Members::Added::NameTaken:
            throw MalformedMessage("a second member named \"" + Excerpt(member.name, MaxNameBytes) + "\"");
        case Members::Added::Yes:
            break;
    }
    // The first new member since a reset is taken as the bot itself. It comes before the channel
    // event, so no Join is shown for it.
    if (!named_) {
        named_ = true;
        out.push_back(LogonAccepted{member.name, true});
    }
    if (inChannel_) out.push_back(memberEvent(listing_ ? EventId::ShowUser : EventId::Join, member));
}

// Those the bot knows already (itself, as a rule) are in the channel it entered.
void ChannelEvents::entered(const Json& payload, Outputs& out) {
    // The channel's name is required; its event comes first, then a ShowUser for each known member
    // in id order, then the listing starts.
    const std::string& channel = StringOf(RequiredField(payload, {"channel"}), "channel");
    out.push_back(OwnedChatEvent{EventId::Channel, std::nullopt, std::nullopt, std::nullopt, channel});
    for (const auto& [id, member] : members_.all()) out.push_back(memberEvent(EventId::ShowUser, member));
    inChannel_ = listing_ = true;
}

void ChannelEvents::left(const Json& payload, Outputs& out) {
    const std::uint64_t id = IdOf(RequiredField(payload, {"user_id"}), "user_id");
    // A leave removes the member even before the channel is entered; the Leave event is shown only
    // after.
    const std::optional<Member> member = members_.remove(id);
    if (!member) throw MalformedMessage("a leave of " + idText(id) + ", who is not in the channel");
    if (inChannel_)
        out.push_back(OwnedChatEvent{EventId::Leave, member->name, std::nullopt, std::nullopt, {}});
}

void ChannelEvents::message(const Json& payload, Outputs& out) {
    const std::string& type = StringOf(RequiredField(payload, {"type"}), "type");
    const std::string& text = StringOf(RequiredField(payload, {"message"}), "message");
    // Server info and errors have no speaker, so no user_id is read for them.
    if (type == "ServerInfo" || type == "ServerError") {
        const EventId id = type == "ServerInfo" ? EventId::Info : EventId::Error;
        out.push_back(OwnedChatEvent{id, std::nullopt, std::nullopt, std::nullopt, text});
        return;
    }
    const EventId id = spokenEvent(type);
    const std::uint64_t speaker = IdOf(RequiredField(payload, {"user_id"}), "user_id");
    const Member* member = members_.find(speaker);
    if (!member) throw MalformedMessage("a message of " + idText(speaker) + ", who is not in the channel");
    // Only channel talk carries the speaker's flags; whispers and emotes carry none.
    const std::optional<UserFlags> flags = id == EventId::Talk ? std::optional(member->flags) : std::nullopt;
    out.push_back(OwnedChatEvent{id, member->name, flags, std::nullopt, text});
}

}  // namespace morva::api
