/*
 * Implements the chat server. Accepted sockets become Client objects owned by clients_, and
 * channels map lower-cased names to raw member pointers, bans and a designated heir. Lines from a
 * client reach talk, command or admit, and commands fan out to join, whisper, who and the
 * moderation methods, which reply with ChatEvents sent directly or through broadcast. Names and
 * channel names compare case-insensitively throughout. A client must leave its channel before it
 * is freed, and gone queues that removal so that a Client is not destroyed inside its own handler.
 */
#include "server.h"

#include <QDateTime>
#include <QHostAddress>
#include <QTcpSocket>

#include <algorithm>
#include <cctype>

#include "client.h"

namespace testserver {

namespace {

// Casting to unsigned char keeps bytes above 127 from reaching tolower as negative values; only
// single bytes are lowered.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// "word rest" -> {"word", "rest"}.
std::pair<std::string, std::string> firstWord(const std::string& text) {
    // Splits at the first space only, so "a  b" gives {"a", " b"} and text without a space is all
    // word.
    const std::size_t blank = text.find(' ');
    if (blank == std::string::npos) return {text, ""};
    return {text.substr(0, blank), text.substr(blank + 1)};
}

// Bit in Client::flags that marks a channel operator: join sets it for a first member, while leave
// and resign clear it.
constexpr std::uint32_t OperatorFlag = 0x02;

bool sameChannel(const Client& one, const Client& other) {
    // Two clients outside any channel are never in the same channel, because an empty channel name
    // yields false.
    return !one.channel.empty() && lower(one.channel) == lower(other.channel);
}

}  // namespace

Server::Server(Options options) : options_(std::move(options)) {
    QObject::connect(&listener_, &QTcpServer::newConnection, [this] {
        // Loops until no socket is pending, as one newConnection signal may stand for several
        // connections.
        while (QTcpSocket* socket = listener_.nextPendingConnection()) {
            clients_.push_back(std::make_unique<Client>(*this, socket));
            Client* client = clients_.back().get();
            // The captured pointer stays valid while clients_ owns the Client, since growing the
            // vector moves the unique_ptrs, not the clients.
            QObject::connect(socket, &QTcpSocket::disconnected, this, [this, client] { gone(*client); });
        }
    });
}

bool Server::listen(quint16 port) {
    // Binds the loopback interface only.
    return listener_.listen(QHostAddress::LocalHost, port);
}

std::optional<std::string> Server::passwordOf(const std::string& name) const {
    // An open server reports an empty password for every name, so every name counts as an existing
    // account.
    if (isOpen()) return std::string();
    const auto account = options_.accounts.find(lower(name));
    if (account == options_.accounts.end()) return std::nullopt;
    return account->second;
}

bool Server::passwordMatches(const std::string& name, const std::string& password) const {
    const auto stored = passwordOf(name);
    // In open mode any password matches; otherwise both sides go through hashedPassword, so under
    // community rules "Secret" matches "secret".
    return stored && (isOpen() || hashedPassword(*stored) == hashedPassword(password));
}

std::string Server::hashedPassword(const std::string& password) const {
    return options_.classic ? password : lower(password);
}

std::string Server::loggedOn(Client& client, const std::string& account) {
    std::string name = account;
    if (options_.classic) {
        // The original service let an account log on twice, the second as "name#2".
        for (int n = 2; find(name); ++n) name = account + "#" + std::to_string(n);
    } else if (Client* earlier = find(account)) {
        // Community servers end the earlier session without a word.
        earlier->loggedOn = false;
        // Marked logged off before closing, so find no longer returns the old session even before
        // its disconnect is handled.
        earlier->close();
    }
    client.loggedOn = true;
    return name;
}

Client& Server::addVirtualMember(const std::string& name, const std::string& product) {
    // A member without a socket; loggedOn gives it a name by the same rules as a connected login.
    clients_.push_back(std::make_unique<Client>(*this));
    Client& member = *clients_.back();
    member.name = loggedOn(member, name);
    member.product = product;
    return member;
}

Client& Server::addLinkedMember(MemberLink& link, const std::string& account) {
    // This member's events go to the link rather than to a socket.
    clients_.push_back(std::make_unique<Client>(*this, link));
    Client& member = *clients_.back();
    member.name = loggedOn(member, account);
    return member;
}

std::vector<std::string> Server::connectedMembersOf(const std::string& channel) const {
    std::vector<std::string> names;
    const auto it = channels_.find(lower(channel));
    if (it == channels_.end()) return names;
    // Members without a connection, such as virtual ones, are left out.
    for (const Client* member : it->second.members)
        if (member->hasConnection()) names.push_back(member->name);
    return names;
}

bool Server::admit(Client& client, const std::string& line) {
    if (options_.classic) return true;
    const long long windowMs = options_.floodWindowMs;
    constexpr int QuotaUnits = 5, MaxLineBytes = 200, LinesThatDisconnect = 10;
    const long long now = QDateTime::currentMSecsSinceEpoch();
    // Two queues per client: admitted holds the time and cost of lines that passed, tried holds
    // the time of every line, passed or refused.
    while (!client.admitted.empty() && client.admitted.front().first + windowMs <= now)
        client.admitted.pop_front();
    while (!client.tried.empty() && client.tried.front() + windowMs <= now) client.tried.pop_front();
    client.tried.push_back(now);
    // The tenth line within one window, whatever its fate, closes the connection.
    if (static_cast<int>(client.tried.size()) >= LinesThatDisconnect) {
        client.close();
        return false;
    }
    // An over-long line is refused without using quota, but it has already been counted in tried.
    if (line.size() > MaxLineBytes) {
        error(client, "Your line length quota has been exceeded!");
        return false;
    }
    // One unit per started 40 bytes: 1 to 40 bytes cost 1, 41 cost 2, 200 cost 5, and an empty
    // line still costs 1.
    const int cost = std::max<int>(1, static_cast<int>((line.size() + 39) / 40));
    int used = 0;
    for (const auto& [at, units] : client.admitted) used += units;
    // Five units per window: five short lines or a single 200-byte line fill it, and the next line
    // is refused until old entries expire.
    if (used + cost > QuotaUnits) {
        error(client, "Your message quota has been exceeded!");
        return false;
    }
    client.admitted.emplace_back(now, cost);
    return true;
}

Client* Server::memberById(const Client& client, std::uint32_t id) const {
    // Only logged-on members of the asking client's own channel match.
    for (const auto& member : clients_)
        if (member->id == id && member->loggedOn && sameChannel(*member, client)) return member.get();
    return nullptr;
}

Client* Server::find(const std::string& name) const {
    for (const auto& client : clients_)
        if (client->loggedOn && lower(client->name) == lower(name)) return client.get();
    return nullptr;
}

Client* Server::findIn(const std::string& channel, const std::string& name) const {
    Client* client = find(name);
    // Null also when the user is logged on but in another channel.
    return client && lower(client->channel) == lower(channel) ? client : nullptr;
}

bool Server::isOperator(const Client& client) const {
    return (client.flags & OperatorFlag) != 0;
}

void Server::broadcast(const std::string& channel, const ChatEvent& event, const Client* except) {
    const auto it = channels_.find(lower(channel));
    if (it == channels_.end()) return;
    for (Client* member : it->second.members)
        if (member != except) member->send(event);
}

void Server::info(Client& client, const std::string& text) {
    client.send({ChatEvent::Info, 0, "", text});
}

void Server::error(Client& client, const std::string& text) {
    client.send({ChatEvent::Error, 0, "", text});
}

void Server::setFlags(Client& client, std::uint32_t flags) {
    client.flags = flags;
    // The change is announced to the whole channel, the client included.
    broadcast(client.channel, {ChatEvent::UserFlags, flags, client.name, "", client.id});
}

void Server::leave(Client& client) {
    // Does nothing for a client outside any channel.
    if (client.channel.empty()) return;
    auto& channel = channels_[lower(client.channel)];
    std::erase(channel.members, &client);
    // Broadcast after removal, so the leaver gets no Leave of its own; the event carries the flags
    // before the operator bit is cleared.
    broadcast(client.channel, {ChatEvent::Leave, client.flags, client.name, "", client.id});
    // Operator status does not follow the client into its next channel.
    client.flags &= ~OperatorFlag;
    client.channel.clear();
}

void Server::join(Client& client, const std::string& name) {
    // operator[] creates the channel on first use, so joining is how channels come to exist.
    auto& channel = channels_[lower(name)];
    // A banned client stays where it was, because this check comes before leave.
    if (channel.banned.count(lower(client.name))) {
        error(client, "You are banned from that channel.");
        return;
    }
    // Rejoining the current channel also leaves it first, so a client that was alone there becomes
    // its operator again.
    leave(client);
    channel.members.push_back(&client);
    client.channel = name;
    // The first member of a channel becomes its operator, except in "The Void", where expel sends
    // kicked clients.
    if (channel.members.size() == 1 && lower(name) != "the void") client.flags |= OperatorFlag;
    client.send({ChatEvent::Channel, 0, "", name});
    // The joiner is already in members, so the list it receives includes itself.
    for (Client* member : channel.members)
        client.send({ChatEvent::ShowUser, member->flags, member->name, member->product, member->id});
    broadcast(name, {ChatEvent::Join, client.flags, client.name, client.product, client.id}, &client);
    // At most one Flood exists, and only a client whose connection() is set can start it, so
    // virtual members never do.
    if (options_.floodEvents > 0 && client.connection() && !flood_)
        flood_ = std::make_unique<Flood>(*this, client, options_.floodEvents, options_.floodDelayMs);
}

void Server::talk(Client& client, const std::string& text) {
    // Talk skips the speaker, while an emote is echoed back to it.
    broadcast(client.channel, {ChatEvent::Talk, client.flags, client.name, text, client.id}, &client);
}

void Server::emote(Client& client, const std::string& text) {
    broadcast(client.channel, {ChatEvent::Emote, client.flags, client.name, text, client.id});
}

void Server::gone(Client& client) {
    // A flood aimed at this client is dropped before the client goes away.
    if (flood_ && flood_->floods(client)) flood_.reset();
    leave(client);
    client.loggedOn = false;
    // The client may be deep in its own handler: let it go once the event loop has it back.
    QMetaObject::invokeMethod(
        this, [this, &client] { std::erase_if(clients_, [&](const auto& c) { return c.get() == &client; }); },
        Qt::QueuedConnection);
}

void Server::command(Client& client, const std::string& line) {
    // substr(1) drops the command character: "/j Chat" gives the verb "j" and the arguments
    // "Chat".
    const auto [word, args] = firstWord(line.substr(1));
    const std::string verb = lower(word);
    if (verb == "join" || verb == "j") {
        join(client, args);
    } else if (verb == "w" || verb == "whisper" || verb == "m" || verb == "msg") {
        whisper(client, args);
    } else if (verb == "who") {
        who(client, args);
    } else if (verb == "emote" || verb == "me") {
        emote(client, args);
    } else if (verb == "kick" || verb == "ban") {
        kickOrBan(client, args, verb == "ban");
    } else if (verb == "unban") {
        if (!unban(client, args)) error(client, "You are not a channel operator.");
    } else if (verb == "designate") {
        designate(client, args);
    } else if (verb == "resign") {
        resign(client);
    } else {
        error(client, "That is not a valid command.");
    }
}

void Server::whisper(Client& from, const std::string& args) {
    const auto [target, text] = firstWord(args);
    // A whisper reaches any logged-on user, in any channel.
    Client* to = find(target);
    if (!to) {
        error(from, "That user is not logged on.");
        return;
    }
    whisper(from, *to, text);
}

void Server::whisper(Client& from, Client& to, const std::string& text) {
    to.send({ChatEvent::Whisper, from.flags, from.name, text, from.id});
    // The sender gets an echo carrying the recipient's flags and id.
    from.send({ChatEvent::WhisperSent, to.flags, to.name, text, to.id});
}

void Server::who(Client& client, const std::string& name) {
    const auto it = channels_.find(lower(name));
    // Channels stay in the map after everybody leaves, so an empty one counts as missing.
    if (it == channels_.end() || it->second.members.empty()) {
        error(client, "That channel does not exist.");
        return;
    }
    const auto& members = it->second.members;
    if (options_.classic) {
        info(client, "Users in channel " + name + ":");
        // Two names per line: five members give "a, b", "c, d" and then "e" alone.
        for (std::size_t i = 0; i < members.size(); i += 2)
            info(client, members[i]->name + (i + 1 < members.size() ? ", " + members[i + 1]->name : ""));
        return;
    }
    // One line with the names after the colon, wrapped only past 255 characters.
    std::string line = "Users in channel " + name + ":";
    for (const Client* member : members) {
        // A line of 250 characters and a name of 5 make 256, so the line goes out and the name
        // starts a new one without the header.
        if (line.size() + 1 + member->name.size() > 255) {
            info(client, line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + member->name;
    }
    info(client, line);
}

void Server::kickOrBan(Client& op, const std::string& args, bool ban) {
    if (!isOperator(op)) {
        error(op, "You are not a channel operator.");
        return;
    }
    const auto [name, reason] = firstWord(args);
    Client* target = findIn(op.channel, name);
    if (!target && !ban) {
        error(op, "That user is not in this channel.");
        return;
    }
    // A member that was found is named as it logged on, not as the operator typed it.
    expel(op, target ? target->name : name, target, reason, ban);
}

bool Server::kickOrBan(Client& op, Client& target, bool ban) {
    // Refused silently, as the bot API expects.
    if (!isOperator(op) || !sameChannel(op, target)) return false;
    expel(op, target.name, &target, "", ban);
    return true;
}

// The name is banned even when nobody of that name is in the channel.
void Server::expel(Client& op, const std::string& name, Client* target, const std::string& reason, bool ban) {
    // Stored lower-cased, so join's ban check ignores case.
    if (ban) channels_[lower(op.channel)].banned.insert(lower(name));
    // The notice reaches the whole channel, the target included, before the target is moved.
    broadcast(op.channel, {ChatEvent::Info, 0, "", notice(name, op.name, reason, ban)});
    if (!target) return;
    // A linked member has no channel to be sent to, so it only leaves and its link is told; others
    // are moved into "The Void".
    if (MemberLink* link = target->link()) {
        leave(*target);
        link->expelled();
    } else {
        join(*target, "The Void");
    }
}

std::string Server::notice(const std::string& target, const std::string& by, const std::string& reason,
                           bool ban) const {
    // Classic texts leave out the reason.
    if (options_.classic)
        return ban ? target + " was banned by " + by + "."
                   : target + " was kicked out of the channel by " + by + ".";
    return target + (ban ? " has been banned by " : " has been kicked by ") + by +
           (reason.empty() ? "." : " (" + reason + ").");
}

bool Server::unban(Client& op, const std::string& name) {
    if (!isOperator(op)) return false;
    // Unbanning a name that was never banned still announces it.
    channels_[lower(op.channel)].banned.erase(lower(name));
    broadcast(op.channel, {ChatEvent::Info, 0, "", name + " was unbanned by " + op.name + "."});
    return true;
}

void Server::designate(Client& op, const std::string& name) {
    // A non-operator gets the same error as a missing name.
    if (!isOperator(op) || !findIn(op.channel, name)) {
        error(op, "That user is not in this channel.");
        return;
    }
    // Kept as typed; resign looks it up case-insensitively when it runs, so an heir who has left
    // by then gets nothing.
    channels_[lower(op.channel)].heir = name;
    info(op, name + " is your new designated heir.");
}

void Server::resign(Client& op) {
    if (!isOperator(op)) return;
    const std::string heir = channels_[lower(op.channel)].heir;
    // The operator bit is cleared and announced first; if no heir is found in the channel, it is
    // left without an operator.
    setFlags(op, op.flags & ~OperatorFlag);
    if (Client* next = findIn(op.channel, heir)) setFlags(*next, next->flags | OperatorFlag);
}

bool Server::handOver(Client& op, Client& heir) {
    // Handing over to oneself is refused, as it would only resign.
    if (!isOperator(op) || !sameChannel(op, heir) || &op == &heir) return false;
    channels_[lower(op.channel)].heir = heir.name;
    resign(op);
    return true;
}

}  // namespace testserver
