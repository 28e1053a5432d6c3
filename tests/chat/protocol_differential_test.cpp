// One channel history, told once as neutral steps, played to a bot on the binary protocol and to a bot
// on the vendor's bot API. What the two show (chat pane, whispers pane, member list) and what they ask
// of the server must agree, but for a short table of what the API cannot say.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "bot/bot.h"
#include "moderation/input_enter.h"
#include "sessions/overloaded.h"
#include "sessions/user_flags.h"
#include "support/bot_on_doubles.h"
#include "support/packets.h"
#include "support/runs_text.h"

namespace morva::testing {
namespace {

using Json = nlohmann::json;

// Where a step names the bot, each protocol puts the bot's own name.
const std::string BotMark = "{bot}";

// A member as both protocols can tell of it: the API's id, the name, the flags the API has names for
// and the product.
struct Someone {
    std::uint64_t id = 0;
    std::string name;
    std::uint32_t flags = 0;
    std::string product;
};

namespace step {
// The bot enters the channel, with these flags.
struct Enter {
    std::string channel;
    std::uint32_t botFlags = 0;
};
// A member already in the channel as the bot enters.
struct Present {
    Someone who;
};
struct Join {
    Someone who;
};
struct Talk {
    std::string name, text;
};
struct Emote {
    std::string name, text;
};
// A member whispers to the bot.
struct Whisper {
    std::string name, text;
};
// A member's flags change.
struct Flags {
    std::string name;
    std::uint32_t flags = 0;
};
struct Leave {
    std::string name;
};
struct Info {
    std::string text;
};
struct Error {
    std::string text;
};
// The operator types a line and presses Enter.
struct Type {
    std::string line;
};
}  // namespace step

using Step = std::variant<step::Enter, step::Present, step::Join, step::Talk, step::Emote, step::Whisper,
                          step::Flags, step::Leave, step::Info, step::Error, step::Type>;

constexpr std::uint32_t Moderator = Bits(UserFlag::Operator);
constexpr std::uint32_t Admin = Bits(UserFlag::Blizzard);

const Someone Ann{7, "Ann", 0, "W3XP"};
const Someone Boss{8, "Boss", Moderator, "D2DV"};
const Someone Rep{9, "Rep", Admin, "SEXP"};
const Someone Joe{12, "Joe", 0, "STAR"};

// The channel's history: the bot enters, three members are there, Joe joins, talks, emotes, whispers
// the bot, is made operator and unmade, Ann leaves, the server says something and refuses something,
// the operator talks and whispers, the master has the bot talk and kicks Joe.
const std::vector<Step> History = {
    step::Enter{"Op Test", Moderator},
    step::Present{Ann},
    step::Present{Boss},
    step::Present{Rep},
    step::Join{Joe},
    step::Talk{"Joe", "hello all"},
    step::Emote{"Joe", "waves"},
    step::Whisper{"Joe", "psst, " + BotMark},
    step::Flags{"Joe", Moderator},
    step::Flags{"Joe", 0},
    step::Leave{"Ann"},
    step::Info{"Welcome to Op Test."},
    step::Error{"That user is not logged on."},
    step::Type{"hello channel"},
    step::Type{"/w Joe see you"},
    step::Whisper{"Boss", "!say hi"},
    step::Talk{"Boss", "!say hi there"},
    step::Whisper{"Boss", "!kick Joe"},
    step::Info{"Joe was kicked out of the channel by " + BotMark + "."},
    step::Leave{"Joe"},
};

std::string Replaced(std::string text, const std::string& what, const std::string& by) {
    for (std::size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += by.size())
        text.replace(at, what.size(), by);
    return text;
}

// What a chat line sent to the binary server asks for, in the words ApiRoad reads its requests in.
std::string LineMeaning(const std::string& line) {
    if (line.empty() || line[0] != '/') return "say " + line;
    const std::size_t blank = line.find(' ');
    const std::string word = line.substr(1, blank == std::string::npos ? blank : blank - 1);
    const std::string rest = blank == std::string::npos ? "" : line.substr(blank + 1);
    const std::size_t nameEnd = rest.find(' ');
    const std::string name = rest.substr(0, nameEnd);
    const std::string tail = nameEnd == std::string::npos ? "" : rest.substr(nameEnd + 1);
    if (word == "w" || word == "whisper" || word == "m" || word == "msg")
        return "whisper " + name + ": " + tail;
    if (word == "me" || word == "emote") return "emote " + rest;
    if (word == "kick" || word == "ban") return word + " " + name + " (reason \"" + tail + "\")";
    if (word == "unban" || word == "designate") return word + " " + rest;
    return "command " + line;
}

// A bot of one protocol on the test doubles, logged on and not yet in a channel. It plays each step
// as its server would send it, and answers what the bot asks as its server would.
class Road {
public:
    explicit Road(const std::string& ownName) : ownName_(ownName) {
        BotConfig& c = doubles_.bot.settings.editConfig();
        c.Username = "morvabot";
        c.Master = "Boss";
        c.Trigger = "!";
        c.Channel = "Op Test";
        c.BinaryClient = "STAR";
        c.JoinNotifications = c.LeaveNotifications = c.EmotesEnabled = true;
    }
    virtual ~Road() = default;
    Road(const Road&) = delete;
    Road& operator=(const Road&) = delete;

    void play(const Step& step) {
        // The members already there come with the channel in one burst, as servers send them; time
        // passes before and after any other step.
        const bool burst =
            std::holds_alternative<step::Enter>(step) || std::holds_alternative<step::Present>(step);
        if (!burst) doubles_.clock.advance(10000);
        if (const auto* typed = std::get_if<step::Type>(&step)) {
            std::string line = typed->line;
            EnterTypedLine(doubles_.bot.chat, line);
        } else {
            for (const std::string& message : messagesOf(step)) wire().receive(message);
        }
        if (burst)
            doubles_.clock.advance(0);
        else
            serve();
        lists_.push_back("list after step " + std::to_string(lists_.size() + 1) + ":" + memberList());
    }

    // What the operator sees and what the bot asked for, one entry per line, member list or request.
    std::vector<std::string> shown() const {
        std::vector<std::string> seen;
        for (const PaneLine& line : doubles_.chat.paneLines()) seen.push_back("chat " + Colored(line.runs));
        for (const PaneLine& line : doubles_.whispers.paneLines())
            seen.push_back("whispers " + Colored(line.runs));
        seen.insert(seen.end(), lists_.begin(), lists_.end());
        for (const std::string& request : requests_) seen.push_back("sent " + Printable(request));
        seen.push_back("caption " + Printable(doubles_.shell.captionText));
        seen.push_back("label " + Printable(doubles_.shell.channelLabel));
        return seen;
    }

protected:
    BotConfig& config() { return doubles_.bot.settings.editConfig(); }
    FakeSocket& wire() { return *doubles_.sockets.made.back(); }
    void connect() {
        doubles_.bot.connection.Bot_Connect();
        wire().acceptConnect();
    }
    // Once logged on: a clean socket and clean panes.
    void cleared() {
        wire().sent.clear();
        doubles_.chat.clear();
        doubles_.whispers.clear();
    }
    std::string named(const std::string& text) const { return Replaced(text, BotMark, ownName_); }
    // A member the history named before.
    const Someone& member(const std::string& name) const { return known_.at(name); }
    void know(const Someone& who) { known_[who.name] = who; }
    void setFlags(const std::string& name, std::uint32_t flags) { known_.at(name).flags = flags; }
    const Someone* memberById(std::uint64_t id) const {
        for (const auto& [name, who] : known_)
            if (who.id == id) return &who;
        return nullptr;
    }

    // What the server sends for a step of the channel.
    virtual std::vector<std::string> messagesOf(const Step& step) = 0;
    // What one request the bot sent means, and what the server answers to it.
    virtual std::string meaning(const std::string& bytes) const = 0;
    virtual std::vector<std::string> answer(const std::string& bytes) const = 0;

private:
    // Lets the send queue go, and answers every request until the bot asks nothing more.
    void serve() {
        for (int round = 0; round < 10; ++round) {
            doubles_.clock.advance(10000);
            const std::vector<std::string> sent = std::exchange(wire().sent, {});
            if (sent.empty()) return;
            for (const std::string& bytes : sent) {
                requests_.push_back(meaning(bytes));
                for (const std::string& message : answer(bytes)) wire().receive(message);
            }
        }
        ADD_FAILURE() << "the bot does not stop sending";
    }

    BotOnDoubles doubles_;
    std::string ownName_;
    std::map<std::string, Someone> known_;
    // The member list, its rows in order.
    std::string memberList() const {
        std::string list;
        for (const MemberRow& row : doubles_.members.rows()) {
            list += "\n      row " + Printable(row.name) + " icon " + std::to_string(row.icon) + " tip \"" +
                    Printable(row.toolTip) + "\"" + (row.color ? " " + ColorText(*row.color) : "") +
                    (row.bold ? " bold" : "");
        }
        return list;
    }

    std::vector<std::string> lists_;
    std::vector<std::string> requests_;
};

// The binary protocol: SID_CHATEVENT packets; the bot's requests are chat lines, and the server echoes
// a whisper the bot sent.
class BinaryRoad : public Road {
public:
    static constexpr std::int32_t Ping = 32;

    BinaryRoad() : Road("morvabot") {
        config().Binary = true;
        connect();
        wire().receive(AuthInfoReply(7) + LogonReply(0));
        cleared();
    }

private:
    static std::string statistics(const std::string& product) { return {product.rbegin(), product.rend()}; }

    std::vector<std::string> messagesOf(const Step& step) override {
        return std::visit(
            Overloaded{
                [&](const step::Enter& s) -> std::vector<std::string> {
                    know({1, "morvabot", s.botFlags, "STAR"});
                    return {ChatEventPacket(0x07, s.botFlags, 0, "morvabot", s.channel),
                            ChatEventPacket(0x01, s.botFlags, Ping, "morvabot", statistics("STAR"))};
                },
                [&](const step::Present& s) -> std::vector<std::string> {
                    know(s.who);
                    return {ChatEventPacket(0x01, s.who.flags, Ping, s.who.name, statistics(s.who.product))};
                },
                [&](const step::Join& s) -> std::vector<std::string> {
                    know(s.who);
                    return {ChatEventPacket(0x02, s.who.flags, Ping, s.who.name, statistics(s.who.product))};
                },
                [&](const step::Talk& s) -> std::vector<std::string> {
                    return {spoken(0x05, s.name, s.text)};
                },
                [&](const step::Emote& s) -> std::vector<std::string> {
                    return {spoken(0x17, s.name, s.text)};
                },
                [&](const step::Whisper& s) -> std::vector<std::string> {
                    return {spoken(0x04, s.name, s.text)};
                },
                [&](const step::Flags& s) -> std::vector<std::string> {
                    setFlags(s.name, s.flags);
                    return {ChatEventPacket(0x09, s.flags, Ping, s.name, "")};
                },
                [&](const step::Leave& s) -> std::vector<std::string> {
                    return {ChatEventPacket(0x03, member(s.name).flags, Ping, s.name, "")};
                },
                [&](const step::Info& s) -> std::vector<std::string> {
                    return {ChatEventPacket(0x12, 0, 0, "", named(s.text))};
                },
                [&](const step::Error& s) -> std::vector<std::string> {
                    return {ChatEventPacket(0x13, 0, 0, "", named(s.text))};
                },
                [](const step::Type&) -> std::vector<std::string> { return {}; },
            },
            step);
    }

    std::string spoken(std::uint32_t event, const std::string& name, const std::string& text) const {
        return ChatEventPacket(event, member(name).flags, Ping, name, named(text));
    }

    // SID_CHATCOMMAND carries a chat line; any other packet is named by its id.
    static std::optional<std::string> chatLine(const std::string& packet) {
        if (packet.size() < 5 || packet[1] != '\x0E') return std::nullopt;
        return packet.substr(4, packet.find('\0', 4) - 4);
    }

    std::string meaning(const std::string& packet) const override {
        if (const auto line = chatLine(packet)) return LineMeaning(*line);
        return "packet " + Printable(packet.substr(0, 2));
    }

    std::vector<std::string> answer(const std::string& packet) const override {
        const auto line = chatLine(packet);
        if (!line) return {};
        const std::string asked = LineMeaning(*line);
        if (!asked.starts_with("whisper ")) return {};
        const std::size_t colon = asked.find(": ");
        const std::string name = asked.substr(8, colon - 8);
        return {ChatEventPacket(0x0A, 0, 0, name, asked.substr(colon + 2))};
    }
};

// The bot API: JSON messages; members are named by their ids, and every request is answered by its
// response.
class ApiRoad : public Road {
public:
    static constexpr std::uint64_t BotId = 1;

    ApiRoad() : Road("[B]morvabot") {
        config().ChatApiEnabled = true;
        config().ApiKey = "the key";
        config().ApiUrl = "wss://chat.test/v1/rpc/chat";
        connect();
        wire().receive(Json{{"command", "Botapiauth.AuthenticateResponse"}, {"request_id", 1}}.dump());
        wire().receive(Json{{"command", "Botapichat.ConnectResponse"}, {"request_id", 2}}.dump());
        cleared();
    }

private:
    static std::string event(const std::string& name, const Json& payload) {
        return Json{{"command", "Botapichat." + name + "EventRequest"}, {"payload", payload}}.dump();
    }

    static Json flagNames(std::uint32_t flags) {
        Json names = Json::array();
        if (flags & Admin) names.push_back("Admin");
        if (flags & Moderator) names.push_back("Moderator");
        return names;
    }

    static std::string userUpdate(const Someone& who) {
        Json payload{{"user_id", who.id}, {"toon_name", who.name}, {"flag", flagNames(who.flags)}};
        if (!who.product.empty())
            payload["attribute"] = Json::array({{{"key", "ProgramId"}, {"value", who.product}}});
        return event("UserUpdate", payload);
    }

    std::string spoken(const std::string& type, const std::string& name, const std::string& text) const {
        return event("Message", {{"user_id", member(name).id}, {"message", named(text)}, {"type", type}});
    }

    std::vector<std::string> messagesOf(const Step& step) override {
        return std::visit(
            Overloaded{
                [&](const step::Enter& s) -> std::vector<std::string> {
                    const Someone self{BotId, "[B]morvabot", s.botFlags, ""};
                    know(self);
                    return {userUpdate(self), event("Connect", {{"channel", s.channel}})};
                },
                [&](const step::Present& s) -> std::vector<std::string> {
                    know(s.who);
                    return {userUpdate(s.who)};
                },
                [&](const step::Join& s) -> std::vector<std::string> {
                    know(s.who);
                    return {userUpdate(s.who)};
                },
                [&](const step::Talk& s) -> std::vector<std::string> {
                    return {spoken("Channel", s.name, s.text)};
                },
                [&](const step::Emote& s) -> std::vector<std::string> {
                    return {spoken("Emote", s.name, s.text)};
                },
                [&](const step::Whisper& s) -> std::vector<std::string> {
                    return {spoken("Whisper", s.name, s.text)};
                },
                [&](const step::Flags& s) -> std::vector<std::string> {
                    setFlags(s.name, s.flags);
                    return {
                        event("UserUpdate", {{"user_id", member(s.name).id}, {"flag", flagNames(s.flags)}})};
                },
                [&](const step::Leave& s) -> std::vector<std::string> {
                    return {event("UserLeave", {{"user_id", member(s.name).id}})};
                },
                [&](const step::Info& s) -> std::vector<std::string> {
                    return {event("Message", {{"message", named(s.text)}, {"type", "ServerInfo"}})};
                },
                [&](const step::Error& s) -> std::vector<std::string> {
                    return {event("Message", {{"message", named(s.text)}, {"type", "ServerError"}})};
                },
                [](const step::Type&) -> std::vector<std::string> { return {}; },
            },
            step);
    }

    std::string nameOf(const Json& payload) const {
        const Someone* who = memberById(payload.value("user_id", std::uint64_t{0}));
        return who ? who->name : "(unknown id)";
    }

    std::string meaning(const std::string& bytes) const override {
        const Json message = Json::parse(bytes, nullptr, false);
        const Json payload = message.value("payload", Json::object());
        const std::string command = message.value("command", "");
        const std::string text = payload.value("message", "");
        if (command == "Botapichat.SendMessageRequest") return "say " + text;
        if (command == "Botapichat.SendEmoteRequest") return "emote " + text;
        if (command == "Botapichat.SendWhisperRequest") return "whisper " + nameOf(payload) + ": " + text;
        if (command == "Botapichat.KickUserRequest") return "kick " + nameOf(payload);
        if (command == "Botapichat.BanUserRequest") return "ban " + nameOf(payload);
        if (command == "Botapichat.UnbanUserRequest") return "unban " + payload.value("toon_name", "");
        if (command == "Botapichat.SendSetModeratorRequest") return "designate " + nameOf(payload);
        return "message " + bytes;
    }

    std::vector<std::string> answer(const std::string& bytes) const override {
        const Json message = Json::parse(bytes, nullptr, false);
        std::string command = message.value("command", "");
        if (!command.ends_with("Request")) return {};
        command.replace(command.size() - 7, 7, "Response");
        return {Json{{"command", command}, {"request_id", message.value("request_id", 0)}}.dump()};
    }
};

// A difference the API forces, with its reason. A pair of texts is a part of an entry that the binary
// bot shows one way and the API's bot the other; an empty text stands for a whole entry that only the
// other bot has.
struct Expected {
    std::string binary, api, reason;
};

// The bot's own name differs everywhere: the API's side is read with the binary name in its place.
const std::string ApiOwnName = "[B]morvabot", BinaryOwnName = "morvabot";

const std::vector<Expected> Differences = {
    {"", "chat {C0C0C0}Bot: Logged on as: {00FFFF}morvabot",
     "the API names the bot only in its first user update, as the bot enters the channel"},
    {"tip \"morvabot 0002 [STAR]\"", "tip \"morvabot 0002 \"", "the API names no product for the bot itself"},
    {"sent kick Joe (reason \" - Morva Kick -\")", "sent kick Joe", "the API's kick takes no reason"},
};

// The API's side with the bot's own name as the binary bot has it, and the binary side with each
// expected difference made. Every difference must be seen, so that the table keeps nothing that no
// longer happens.
std::vector<std::string> Reconciled(std::vector<std::string> binary, std::vector<std::string>& api) {
    for (std::string& entry : api) entry = Replaced(entry, ApiOwnName, BinaryOwnName);
    for (const Expected& e : Differences) {
        std::size_t seen = 0;
        if (e.binary.empty()) {
            seen = std::erase(api, e.api);
        } else if (e.api.empty()) {
            seen = std::erase(binary, e.binary);
        } else {
            for (std::string& entry : binary) {
                const std::string made = Replaced(entry, e.binary, e.api);
                seen += made != entry;
                entry = made;
            }
        }
        EXPECT_GT(seen, 0u) << "an expected difference that did not happen (" << e.reason
                            << ")\n  binary: " << e.binary << "\n  api: " << e.api;
    }
    return binary;
}

std::string Listed(const std::vector<std::string>& entries, const std::vector<std::string>& other) {
    std::string text;
    for (std::size_t i = 0; i < entries.size(); ++i)
        text += (i < other.size() && other[i] == entries[i] ? "\n    " : "\n  * ") + entries[i];
    return text;
}

TEST(ProtocolDifferential, TheBinaryProtocolAndTheBotApiShowAndAskTheSameButForWhatTheApiCannotSay) {
    BinaryRoad binary;
    ApiRoad api;
    for (const Step& step : History) {
        binary.play(step);
        api.play(step);
    }
    std::vector<std::string> apiShown = api.shown();
    const std::vector<std::string> binaryShown = Reconciled(binary.shown(), apiShown);
    EXPECT_EQ(binaryShown, apiShown) << "binary (expected differences made):" << Listed(binaryShown, apiShown)
                                     << "\napi (own name made binary):" << Listed(apiShown, binaryShown);
}

}  // namespace
}  // namespace morva::testing
