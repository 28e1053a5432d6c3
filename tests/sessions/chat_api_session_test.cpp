// The bot API's session on its own: JSON messages in, typed outputs and JSON requests out.
#include "sessions/chat_api_session.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "sessions/session_samples.h"

namespace morva::testing {
namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::SizeIs;
using Json = nlohmann::json;

// The API key. The tests below check that it never appears in an output and is shown as <key>
// instead.
constexpr const char* Key = "KEY-0123456789abcdef";

// Parameters for an API chat connection with the key set, as start() takes them.
ConnectionParameters Parameters() {
    ConnectionParameters parameters;
    parameters.protocol = Protocol::ChatApi;
    parameters.ApiKey = Key;
    return parameters;
}

// Wraps a payload as an event whose command is "Botapichat." + name + "EventRequest".
std::string Event(const std::string& name, const Json& payload) {
    return Json{{"command", "Botapichat." + name + "EventRequest"}, {"payload", payload}}.dump();
}

// Builds a response to request id. idKey lets a test use the "requestId" spelling. The status
// object is added only when one is given, and a response without one is handled as a success.
std::string Response(const std::string& command, std::uint64_t id, std::optional<ApiStatus> status = {},
                     const char* idKey = "request_id") {
    Json message{{"command", command}, {idKey, id}, {"payload", Json::object()}};
    if (status) message["status"] = {{"area", status->area}, {"code", status->code}};
    return message.dump();
}

// A UserUpdate in the "flag" and "attribute" spellings, with the product as a list of one
// key/value pair. The tests write other spellings out by hand.
std::string UserUpdate(std::uint64_t id, const std::string& name, const Json& flags = Json::array(),
                       const std::string& product = "W3XP") {
    return Event("UserUpdate", {{"user_id", id},
                                {"toon_name", name},
                                {"flag", flags},
                                {"attribute", {{{"key", "ProgramId"}, {"value", product}}}}});
}

// A Message event whose type picks the kind: Channel, Whisper, Emote, ServerInfo or ServerError in
// these tests.
std::string Said(const std::string& type, std::uint64_t id, const std::string& text) {
    return Event("Message", {{"user_id", id}, {"message", text}, {"type", type}});
}

// The JSON of an output described as "send {...}".
Json SentJson(const std::string& described) {
    // A failed check here lets the test go on, so the parse below still runs on whatever follows
    // the first five bytes.
    EXPECT_TRUE(described.starts_with("send ")) << described;
    // With exceptions off, parse returns a discarded value instead of throwing, so malformed JSON
    // fails the comparison instead of ending the test.
    return Json::parse(described.substr(5), nullptr, false);
}

Json RequestJson(const std::variant<Outgoing, Refusal>& made) {
    // A refusal gives null JSON, which tests check with is_null or compare against.
    const auto* outgoing = std::get_if<Outgoing>(&made);
    if (!outgoing) return nullptr;
    // The requests these tests build carry no announce.
    EXPECT_EQ(outgoing->announce, std::nullopt);
    return Json::parse(outgoing->bytes, nullptr, false);
}

class ChatApi : public ::testing::Test {
protected:
    // Every test begins with the authenticate request already sent as request 1 and the start
    // outputs taken.
    void SetUp() override {
        session.start(Parameters());
        Drain(session);
    }

    // Feeds one message and returns every output it produces.
    std::vector<std::string> feed(const std::string& message) { return Feed(session, message); }

    // Logged on as [B]bot (id 1, the channel's moderator) in "Op Test" with Ann (id 7) there; the
    // listing of the members there is over.
    void logOn() {
        // These two responses answer request ids 1 and 2, so the first request a test makes after
        // logOn gets id 3.
        feed(Response("Botapiauth.AuthenticateResponse", 1));
        feed(Response("Botapichat.ConnectResponse", 2));
        // The bot's own update comes before the channel event.
        feed(UserUpdate(1, "[B]bot", {"Moderator"}, "CHAT"));
        feed(Event("Connect", {{"channel", "Op Test"}}));
        feed(UserUpdate(7, "Ann", {"Speaker"}, "STAR"));
        // Any other event ends the listing of members, so later updates of new ids read as joins.
        feed(Said("ServerInfo", 0, "Welcome"));
    }

    // The request's JSON; null when it was refused.
    Json sent(const ChatRequest& request) { return RequestJson(session.bytesOf(request)); }

    // Tests that need a clean connection call start() on this session again instead of making a
    // new one.
    ChatApiSession session;
};

TEST_F(ChatApi, TheLogonGoesInTheOrderOfTheApi) {
    // A separate session, so its start outputs can be checked instead of being taken by SetUp.
    ChatApiSession fresh;
    fresh.start(Parameters());
    const std::vector<std::string> started = Drain(fresh);
    // Exactly three outputs: a step, the authenticate request, and a note that the logon goes with
    // the join.
    ASSERT_THAT(started, SizeIs(3));
    EXPECT_EQ(started[0], "step sending api key");
    EXPECT_EQ(SentJson(started[1]), (Json{{"command", "Botapiauth.AuthenticateRequest"},
                                          {"request_id", 1},
                                          {"payload", {{"api_key", Key}}}}));
    EXPECT_EQ(started[2], "logon sent with join");

    // The response carries id 1, matching the waiting authenticate request.
    const std::vector<std::string> authenticated =
        Feed(fresh, Response("Botapiauth.AuthenticateResponse", 1));
    ASSERT_THAT(authenticated, SizeIs(2));
    EXPECT_EQ(authenticated[0], "step entering chat");
    EXPECT_EQ(
        SentJson(authenticated[1]),
        (Json{{"command", "Botapichat.ConnectRequest"}, {"request_id", 2}, {"payload", Json::object()}}));

    // The connect response gives no output of its own.
    EXPECT_THAT(Feed(fresh, Response("Botapichat.ConnectResponse", 2)), IsEmpty());
    // The bot's update before the channel is taken as the bot's own name.
    EXPECT_THAT(Feed(fresh, UserUpdate(1, "[B]bot", {"Moderator"}, "CHAT")), ElementsAre("accepted [B]bot"));
    // The channel event gives the channel line, then the members known so far as 1001 listings.
    // Moderator reads as flags 0002.
    EXPECT_THAT(
        Feed(fresh, Event("Connect", {{"channel", "Op Test"}})),
        ElementsAre("1007 ping=0 text=Op Test", "1001 name=[B]bot flags=0002 product=[CHAT] ping=0 text="));
    // Speaker reads as 0004, and the product is taken from ProgramId.
    EXPECT_THAT(Feed(fresh, UserUpdate(7, "Ann", {"Speaker"}, "STAR")),
                ElementsAre("1001 name=Ann flags=0004 product=[STAR] ping=0 text="));
    // No flags give 0000, with the helper's default product W3XP.
    EXPECT_THAT(Feed(fresh, UserUpdate(8, "Cy")),
                ElementsAre("1001 name=Cy flags=0000 product=[W3XP] ping=0 text="));
    // Talk is shown with the speaker's flags as they were last set.
    EXPECT_THAT(Feed(fresh, Said("Channel", 7, "hi")),
                ElementsAre("1005 name=Ann flags=0004 ping=0 text=hi"));
    // The talk ended the listing, so Dee is a join (1002), not a listed member.
    EXPECT_THAT(Feed(fresh, UserUpdate(9, "Dee")),
                ElementsAre("1002 name=Dee flags=0000 product=[W3XP] ping=0 text="))
        << "the listing ended with the first other event";
}

// Members the server names before the channel's event are shown with the channel; an update of a
// member before it changes what is shown then.
TEST_F(ChatApi, MembersNamedBeforeTheChannelAreShownWithIt) {
    // No connect response here: updates and the channel event are read without it.
    feed(Response("Botapiauth.AuthenticateResponse", 1));
    EXPECT_THAT(feed(UserUpdate(1, "[B]bot")), ElementsAre("accepted [B]bot"));
    // Ann is held until the channel is known, so nothing is shown yet.
    EXPECT_THAT(feed(UserUpdate(7, "Ann")), IsEmpty());
    // A flags-only update of a held member changes what will be shown, without output of its own.
    EXPECT_THAT(feed(Event("UserUpdate", {{"user_id", 7}, {"flag", {"Moderator"}}})), IsEmpty());
    // Ann is listed with the Moderator flag from the later update.
    EXPECT_THAT(
        feed(Event("Connect", {{"channel", "Home"}})),
        ElementsAre("1007 ping=0 text=Home", "1001 name=[B]bot flags=0000 product=[W3XP] ping=0 text=",
                    "1001 name=Ann flags=0002 product=[W3XP] ping=0 text="));
}

// Only timing tells the members already there from those who join: the listing follows the channel's
// event at once, and a new member after a pause (or after any other event) has joined.
TEST_F(ChatApi, TheListingEndsAtAPauseOrAnotherEvent) {
    // Sets the session's clock in milliseconds before each message.
    const auto at = [this](long long ms, const std::string& message) {
        session.timeIs(ms);
        return feed(message);
    };
    at(0, Response("Botapiauth.AuthenticateResponse", 1));
    at(0, Response("Botapichat.ConnectResponse", 2));
    at(10, UserUpdate(1, "[B]bot"));
    at(20, Event("Connect", {{"channel", "Op Test"}}));
    // 880 ms after the channel event, Ann is still part of the listing.
    EXPECT_THAT(at(900, UserUpdate(7, "Ann")), ElementsAre(::testing::StartsWith("1001 name=Ann")));
    // Bea comes 1000 ms after Ann and is still listed.
    EXPECT_THAT(at(1900, UserUpdate(8, "Bea")), ElementsAre(::testing::StartsWith("1001 name=Bea")))
        << "each pause of the listing counts from its last member";
    // Cid comes 1001 ms after Bea, past the pause, so the listing is over and Cid joins.
    EXPECT_THAT(at(2901, UserUpdate(9, "Cid")), ElementsAre(::testing::StartsWith("1002 name=Cid")));
    EXPECT_THAT(at(2902, UserUpdate(10, "Dee")), ElementsAre(::testing::StartsWith("1002 name=Dee")))
        << "a listing that ended does not begin again";

    // A new start on the same session, so a new listing can be ended another way.
    session.start(Parameters());
    Drain(session);
    at(5000, Response("Botapiauth.AuthenticateResponse", 1));
    at(5000, UserUpdate(1, "[B]bot"));
    at(5000, Event("Connect", {{"channel", "Op Test"}}));
    // The ServerInfo message follows the channel event at the same instant.
    at(5000, Said("ServerInfo", 0, "Welcome"));
    // Only 1 ms later, Ann is a join, because the message had already ended the listing.
    EXPECT_THAT(at(5001, UserUpdate(7, "Ann")), ElementsAre(::testing::StartsWith("1002 name=Ann")))
        << "another event ends the listing at once";
}

TEST_F(ChatApi, EachAnswerToTheLogonComesOutTyped) {
    // BadRequest and 3/9 both refuse the key, while 6/5 and 6/8 end the logon with their area and
    // code. A status of 0/0 counts as success and moves on to the chat.
    const struct {
        const char* what;
        std::vector<std::string> answers;
        std::vector<std::string> outputs;
    } cases[] = {
        {"a refused key", {Response("Botapiauth.AuthenticateResponse", 1, BadRequest)}, {"refused api key"}},
        {"a key refused with another status",
         {Response("Botapiauth.AuthenticateResponse", 1, ApiStatus{3, 9})},
         {"refused api key"}},
        {"a time-out says nothing against the key",
         {Response("Botapiauth.AuthenticateResponse", 1, RequestTimedOut)},
         {"failed 6/5"}},
        {"nor does a rate limit",
         {Response("Botapiauth.AuthenticateResponse", 1, HitRateLimit)},
         {"failed 6/8"}},
        {"a status of 0/0 is success",
         {Response("Botapiauth.AuthenticateResponse", 1, ApiStatus{0, 0})},
         {"step entering chat", "send "}},
        {"the chat refused",
         {Response("Botapiauth.AuthenticateResponse", 1),
          Response("Botapichat.ConnectResponse", 2, NotConnectedToChat)},
         {"failed 8/1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case restarts, so authenticate request 1 is waiting again.
        session.start(Parameters());
        Drain(session);
        std::vector<std::string> outputs;
        // Keeps only the outputs of the last answer; earlier ones are overwritten.
        for (const std::string& answer : c.answers) outputs = feed(answer);
        // The connect request's JSON is checked in another test, so here only its "send " prefix
        // is compared.
        if (!outputs.empty() && outputs.back().starts_with("send ")) outputs.back() = "send ";
        EXPECT_EQ(outputs, c.outputs);
    }
}

// Every kind of event, in each spelling the API is known to use, once the bot is in its channel.
TEST_F(ChatApi, EachEventBecomesTheChatEventOfEveryProtocol) {
    // Flags come as "flag" or "flags", attributes as a list, an object or a lone pair, and ids as
    // numbers or digit strings. A known member's update keeps what it leaves out, and no ProgramId
    // shows as [].
    const struct {
        const char* what;
        std::string message;
        std::vector<std::string> outputs;
    } cases[] = {
        {"a join with flags and a list of attributes",
         UserUpdate(9, "Dee", {"Moderator", "Speaker"}, "W3XP"),
         {"1002 name=Dee flags=0006 product=[W3XP] ping=0 text="}},
        {"flags, attributes as one object, the id as digits",
         Event("UserUpdate", {{"user_id", "9"},
                              {"toon_name", "Dee"},
                              {"flags", {"Admin"}},
                              {"attributes", {{"ProgramId", "D2DV"}, {"Rate", 5}}}}),
         {"1002 name=Dee flags=0001 product=[D2DV] ping=0 text="}},
        {"one key and value pair outside a list",
         Event("UserUpdate", {{"user_id", 9},
                              {"toon_name", "Dee"},
                              {"attribute", {{"key", "ProgramId"}, {"value", "STAR"}}}}),
         {"1002 name=Dee flags=0000 product=[STAR] ping=0 text="}},
        {"unknown flags hold no bit",
         UserUpdate(9, "Dee", {"MuteWhisper", "Bogus", "MuteGlobal"}),
         {"1002 name=Dee flags=0020 product=[W3XP] ping=0 text="}},
        {"a join without flags or attributes",
         Event("UserUpdate", {{"user_id", 9}, {"toon_name", "Dee"}}),
         {"1002 name=Dee flags=0000 product=[] ping=0 text="}},
        {"a known member's new flags keep the product",
         Event("UserUpdate", {{"user_id", 7}, {"flag", {"Moderator"}}}),
         {"1009 name=Ann flags=0002 product=[STAR] ping=0 text="}},
        {"a known member's new product keeps the flags",
         Event("UserUpdate", {{"user_id", 7}, {"attribute", {{"ProgramId", "SEXP"}}}}),
         {"1009 name=Ann flags=0004 product=[SEXP] ping=0 text="}},
        {"a leave", Event("UserLeave", {{"user_id", 7}}), {"1003 name=Ann ping=0 text="}},
        {"a leave with the id as digits",
         Event("UserLeave", {{"user_id", "7"}}),
         {"1003 name=Ann ping=0 text="}},
        {"talk carries the speaker's flags",
         Said("Channel", 7, "hi all"),
         {"1005 name=Ann flags=0004 ping=0 text=hi all"}},
        {"a whisper", Said("Whisper", 7, "psst"), {"1004 name=Ann ping=0 text=psst"}},
        {"an emote", Said("Emote", 7, "waves"), {"1023 name=Ann ping=0 text=waves"}},
        {"the server's information",
         Said("ServerInfo", 0, "Maintenance soon"),
         {"1018 ping=0 text=Maintenance soon"}},
        {"the server's error without a speaker",
         Event("Message", {{"message", "No such user"}, {"type", "ServerError"}}),
         {"1019 ping=0 text=No such user"}},
        {"taken out of the chat", Event("Disconnect", Json::object()), {"removed from chat"}},
        {"taken out, without a payload",
         R"({"command":"Botapichat.DisconnectEventRequest"})",
         {"removed from chat"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Restarts and logs on for each case, so Ann (id 7) is there with Speaker and STAR, and id
        // 9 is new, so its updates are joins.
        session.start(Parameters());
        Drain(session);
        logOn();
        // The whole output list must match, so no extra output may follow an event.
        EXPECT_EQ(feed(c.message), c.outputs);
    }
}

// A member found by a name in another letter case is the same member; one named as a member already
// there is refused, so that a name always finds one id.
TEST_F(ChatApi, NamesFollowTheOneRuleOfNames) {
    logOn();
    // Names are matched regardless of letter case, so "ANN" finds Ann's id 7.
    EXPECT_EQ(sent(requests::Kick{"ANN", ""})["payload"], (Json{{"user_id", 7}}));
    // A new id named like Ann in another case is refused with a bad message rather than added.
    const std::vector<std::string> twin = feed(UserUpdate(12, "aNN"));
    ASSERT_THAT(twin, SizeIs(1));
    EXPECT_THAT(twin[0], HasSubstr("a second member named \"aNN\""));
    // Ann's leave frees the name.
    EXPECT_THAT(feed(Event("UserLeave", {{"user_id", 7}})), ElementsAre("1003 name=Ann ping=0 text="));
    // The same id 12 with that name now joins.
    EXPECT_THAT(feed(UserUpdate(12, "aNN")),
                ElementsAre("1002 name=aNN flags=0000 product=[W3XP] ping=0 text="));
    // "ann" now finds id 12.
    EXPECT_EQ(sent(requests::Ban{"ann", ""})["payload"], (Json{{"user_id", 12}}));
}

// Whatever a message lacks or holds wrong gives one BadMessage, no other output and no exception, and
// the session reads the next message as before.
TEST_F(ChatApi, AMessageThatCannotBeUsedIsToldAndTheSessionGoesOn) {
    // 100000 opening brackets, then 100000 closing ones. The expected reason shows this is
    // reported as not an object, with no exception.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // The reasons show the bounds. A twenty-digit id string is refused though its value fits 64
    // bits. A 65-byte name and a nine-byte product are too long. A status code of 2^63 does not
    // fit a signed 64-bit number.
    const struct {
        const char* what;
        std::string message;
        const char* told;
    } cases[] = {
        {"no JSON", "hello", "not JSON"},
        {"half a message", R"({"command":"Botapichat.UserLeaveEventRequest","payload":{"user_id":)",
         "not JSON"},
        {"bytes that are not UTF-8", "{\"command\":\"\xFF\xFE\"}", "not JSON"},
        {"empty", "", "not JSON"},
        {"a list", "[1,2]", "not a JSON object"},
        {"nested a hundred thousand deep", deep, "not a JSON object"},
        {"no command", R"({"payload":{}})", "no \"command\""},
        {"a command that is a number", R"({"command":5})", "\"command\" is not a string"},
        {"an unknown event", Event("Party", Json::object()),
         "unknown command \"Botapichat.PartyEventRequest\""},
        {"an unknown kind of command", R"({"command":"Botapichat.Hello"})", "unknown command"},
        {"a payload that is a list", R"({"command":"Botapichat.UserLeaveEventRequest","payload":[7]})",
         "\"payload\" is not an object"},
        {"a leave without an id", Event("UserLeave", Json::object()), "no \"user_id\""},
        {"a negative id", Event("UserLeave", {{"user_id", -7}}), "\"user_id\" is not an id"},
        {"a fraction", Event("UserLeave", {{"user_id", 7.5}}), "\"user_id\" is not an id"},
        {"an id past 64 bits",
         R"({"command":"Botapichat.UserLeaveEventRequest","payload":{"user_id":18446744073709551616}})",
         "\"user_id\" is not an id"},
        {"a huge number", R"({"command":"Botapichat.UserLeaveEventRequest","payload":{"user_id":1e300}})",
         "\"user_id\" is not an id"},
        {"an id of letters", Event("UserLeave", {{"user_id", "7a"}}), "\"user_id\" is not an id"},
        {"an id of twenty digits", Event("UserLeave", {{"user_id", "12345678901234567890"}}),
         "\"user_id\" is not an id"},
        {"an id that is empty text", Event("UserLeave", {{"user_id", ""}}), "\"user_id\" is not an id"},
        {"a leave of nobody", Event("UserLeave", {{"user_id", 99}}),
         "a leave of user id 99, who is not in the channel"},
        {"a new member without a name", Event("UserUpdate", {{"user_id", 99}}),
         "no \"toon_name\" for the new user id 99"},
        {"a name that is a number", Event("UserUpdate", {{"user_id", 99}, {"toon_name", 5}}),
         "\"toon_name\" is not a string"},
        {"an empty name", Event("UserUpdate", {{"user_id", 99}, {"toon_name", ""}}),
         "\"toon_name\" is empty or too long"},
        {"a name of 65 bytes", UserUpdate(99, std::string(65, 'n')), "\"toon_name\" is empty or too long"},
        {"a name with a blank", UserUpdate(99, "Ann Bob"),
         "\"toon_name\" holds a blank or a control character"},
        {"a name with a control character", UserUpdate(99, "Ann\x1b[2J"),
         "\"toon_name\" holds a blank or a control character"},
        {"flags that are text", Event("UserUpdate", {{"user_id", 7}, {"flag", "Moderator"}}),
         "\"flag\" is not a list"},
        {"a flag that is a number", Event("UserUpdate", {{"user_id", 7}, {"flags", {1}}}),
         "\"flag\" is not a string"},
        {"attributes that are a number", Event("UserUpdate", {{"user_id", 7}, {"attribute", 3}}),
         "\"attribute\" is neither a list nor an object"},
        {"an attribute that is text", Event("UserUpdate", {{"user_id", 7}, {"attribute", {"ProgramId"}}}),
         "an attribute is not an object"},
        {"an attribute without a key",
         Event("UserUpdate", {{"user_id", 7}, {"attribute", {{{"value", "W3XP"}}}}}), "no \"key\""},
        {"a product that is a number",
         Event("UserUpdate", {{"user_id", 7}, {"attributes", {{"ProgramId", 3}}}}),
         "\"ProgramId\" is not a string"},
        {"a product of nine bytes", UserUpdate(7, "Ann", Json::array(), "W3XPW3XPW"),
         "\"ProgramId\" is too long"},
        {"a message of an unknown type", Said("Shout", 7, "hi"), "unknown message type \"Shout\""},
        {"a message without its text", Event("Message", {{"user_id", 7}, {"type", "Channel"}}),
         "no \"message\""},
        {"a message whose type is a number",
         Event("Message", {{"user_id", 7}, {"message", "x"}, {"type", 1}}), "\"type\" is not a string"},
        {"talk of a stranger", Said("Channel", 99, "hi"),
         "a message of user id 99, who is not in the channel"},
        {"a whisper without a speaker", Event("Message", {{"message", "hi"}, {"type", "Whisper"}}),
         "no \"user_id\""},
        {"a channel without its name", Event("Connect", Json::object()), "no \"channel\""},
        {"a response without an id", R"({"command":"Botapichat.SendMessageResponse"})", "no \"request_id\""},
        {"a response to nothing waiting", Response("Botapichat.SendMessageResponse", 77),
         "a response to no waiting request (77)"},
        {"a status that is text",
         R"({"command":"Botapichat.SendMessageResponse","request_id":3,"status":"ok"})",
         "\"status\" is not an object"},
        {"a status without its code",
         R"({"command":"Botapichat.SendMessageResponse","request_id":3,"status":{"area":8}})", "no \"code\""},
        {"a status area of text",
         R"({"command":"Botapichat.SendMessageResponse","request_id":3,"status":{"area":"8","code":1}})",
         "the status area is not a whole number"},
        {"a status code past 63 bits",
         R"({"command":"Botapichat.SendMessageResponse","request_id":3,"status":{"area":8,"code":9223372036854775808}})",
         "the status code is not a whole number"},
        {"a status of a fraction",
         R"({"command":"Botapichat.SendMessageResponse","request_id":3,"status":{"area":8,"code":1e40}})",
         "the status code is not a whole number"},
        {"the response of another request", Response("Botapichat.KickUserResponse", 3),
         "a response of another command than request 3's"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        session.start(Parameters());
        Drain(session);
        logOn();
        ASSERT_FALSE(sent(requests::Say{"hello"}).is_null());  // request 3, waiting
        // Each bad message is fed while request 3 is waiting.
        const std::vector<std::string> outputs = feed(c.message);
        // Exactly one output: the bad message and nothing else.
        ASSERT_THAT(outputs, SizeIs(1));
        // The reason appears in parentheses after "bad message".
        EXPECT_THAT(outputs[0], HasSubstr("bad message (" + std::string(c.told)));
        // The session still reads talk after the bad message.
        EXPECT_THAT(feed(Said("Channel", 7, "still here")),
                    ElementsAre("1005 name=Ann flags=0004 ping=0 text=still here"));
        // The bad message neither answered nor dropped request 3, even in the cases that gave id 3
        // a bad status or a response of another command.
        EXPECT_THAT(feed(Response("Botapichat.SendMessageResponse", 3)), IsEmpty())
            << "request 3 still waited";
    }
}

// What a pane shows of a message: a bounded start of it, control bytes made harmless, never the key.
TEST_F(ChatApi, ABadMessageShowsABoundedHarmlessStartWithoutTheKey) {
    // Holds the key, raw \x01, ESC and DEL bytes, a long run of y and a two-byte é. Raw control
    // bytes inside a JSON string make the message fail to parse.
    const std::string message = std::string("{\"echo\":\"") + Key + "\",\"x\":\"\x01\x1b[2J\x7f" +
                                std::string(200, 'y') + "\xC3\xA9\"}";
    const std::vector<std::string> outputs = feed(message);
    ASSERT_THAT(outputs, SizeIs(1));
    EXPECT_THAT(outputs[0], Not(HasSubstr(Key)));
    // Each control byte becomes ? while printable bytes like "[2J" stay, so the escape sequence
    // shows only as text.
    EXPECT_THAT(outputs[0], HasSubstr("{\"echo\":\"<key>\",\"x\":\"??[2J?yyy"));
    // The excerpt runs from the message's start to the end of the output.
    const std::size_t excerpt = outputs[0].find("{\"echo\"");
    // The excerpt is cut at exactly ExcerptBytes, because the message is longer than that.
    EXPECT_EQ(outputs[0].size() - excerpt, ChatApiSession::ExcerptBytes);
    // A cut never splits a character.
    const std::string accented = R"({"command":")" + std::string(67, 'a') + "\xC3\xA9\"}";
    // The excerpt ends after the a's: the two bytes of é are left out together, never split.
    const std::vector<std::string> cut = feed(accented);
    ASSERT_THAT(cut, SizeIs(1));
    EXPECT_TRUE(cut[0].ends_with(std::string(67, 'a'))) << cut[0];
    // Nor is the key shown when it comes in another spelling, or in what a member says.
    EXPECT_THAT(feed(R"({"command":"\u004bEY-0123456789abcdef"})"),
                ElementsAre(AllOf(HasSubstr("unknown command \"<key>\""), Not(HasSubstr(Key)))));
    // logOn is needed here so that Ann's talk is read as a chat event.
    logOn();
    // The key is masked in what a member says too.
    EXPECT_THAT(feed(Said("Channel", 7, std::string("the key is ") + Key)),
                ElementsAre("1005 name=Ann flags=0004 ping=0 text=the key is <key>"));
}

TEST_F(ChatApi, EachRequestBecomesTheApisJson) {
    logOn();
    // Whispers, kicks, bans and designations go by member id. Unban goes by name, so the member
    // need not be there. A kick or ban reason is not sent. CR and LF are removed from talk. Typed
    // slash commands match in any letter case and after leading blanks.
    const struct {
        const char* what;
        ChatRequest request;
        Json json;  // command and payload
    } cases[] = {
        {"talk", requests::Say{"hello"}, {"Botapichat.SendMessageRequest", {{"message", "hello"}}}},
        {"talk without its line ends",
         requests::Say{"one\r\ntwo"},
         {"Botapichat.SendMessageRequest", {{"message", "onetwo"}}}},
        {"an emote", requests::Emote{"waves"}, {"Botapichat.SendEmoteRequest", {{"message", "waves"}}}},
        {"a whisper by the member's id",
         requests::Whisper{"Ann", "hi"},
         {"Botapichat.SendWhisperRequest", {{"user_id", 7}, {"message", "hi"}}}},
        {"a kick without its reason",
         requests::Kick{"Ann", "spam"},
         {"Botapichat.KickUserRequest", {{"user_id", 7}}}},
        {"a ban", requests::Ban{"Ann", "bye"}, {"Botapichat.BanUserRequest", {{"user_id", 7}}}},
        {"an unban by name, of someone not there",
         requests::Unban{"Joe"},
         {"Botapichat.UnbanUserRequest", {{"toon_name", "Joe"}}}},
        {"a designation",
         requests::Designate{"Ann"},
         {"Botapichat.SendSetModeratorRequest", {{"user_id", 7}}}},
        {"typed talk",
         requests::Raw{"good day"},
         {"Botapichat.SendMessageRequest", {{"message", "good day"}}}},
        {"/me", requests::Raw{"/me waves"}, {"Botapichat.SendEmoteRequest", {{"message", "waves"}}}},
        {"/emote",
         requests::Raw{"/EMOTE waves back"},
         {"Botapichat.SendEmoteRequest", {{"message", "waves back"}}}},
        {"/w",
         requests::Raw{"/w Ann hi there"},
         {"Botapichat.SendWhisperRequest", {{"user_id", 7}, {"message", "hi there"}}}},
        {"/whisper",
         requests::Raw{"/whisper ann hi"},
         {"Botapichat.SendWhisperRequest", {{"user_id", 7}, {"message", "hi"}}}},
        {"/m",
         requests::Raw{"/m Ann hi"},
         {"Botapichat.SendWhisperRequest", {{"user_id", 7}, {"message", "hi"}}}},
        {"/msg after blanks",
         requests::Raw{"  /msg Ann hi"},
         {"Botapichat.SendWhisperRequest", {{"user_id", 7}, {"message", "hi"}}}},
        {"/kick with a reason",
         requests::Raw{"/kick Ann go away"},
         {"Botapichat.KickUserRequest", {{"user_id", 7}}}},
        {"/ban", requests::Raw{"/ban Ann"}, {"Botapichat.BanUserRequest", {{"user_id", 7}}}},
        {"/unban", requests::Raw{"/unban Joe"}, {"Botapichat.UnbanUserRequest", {{"toon_name", "Joe"}}}},
        {"/designate",
         requests::Raw{"/designate Ann"},
         {"Botapichat.SendSetModeratorRequest", {{"user_id", 7}}}},
    };
    // Incremented before use, so the first case expects id 3 and each case takes the next one.
    std::uint64_t id = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(sent(c.request),
                  (Json{{"command", c.json[0]}, {"request_id", ++id}, {"payload", c.json[1]}}));
    }
}

TEST_F(ChatApi, WhatTheApiCannotDoIsRefusedWithItsReason) {
    logOn();
    // SaidCommand is for talk that starts with a slash after blanks. NotOffered is for what the
    // API has no request for, and for typed commands missing a part. NotInChannel is for a name
    // that finds no member.
    const struct {
        const char* what;
        ChatRequest request;
        Refusal why;
    } cases[] = {
        {"talk that reads as a command", requests::Say{" /kick Ann"}, Refusal::SaidCommand},
        {"a join", requests::Join{"Elsewhere"}, Refusal::NotOffered},
        {"the bot's rejoin", requests::Rejoin{"Op Test"}, Refusal::NotOffered},
        {"a who", requests::Who{"Op Test"}, Refusal::NotOffered},
        {"a friend added", requests::AddFriend{"Ann"}, Refusal::NotOffered},
        {"a friend removed", requests::RemoveFriend{"Ann"}, Refusal::NotOffered},
        {"a resignation", requests::Resign{}, Refusal::NotOffered},
        {"another server command", requests::Raw{"/join Elsewhere"}, Refusal::NotOffered},
        {"a bare slash", requests::Raw{"/"}, Refusal::NotOffered},
        {"an emote without its text", requests::Raw{"/me"}, Refusal::NotOffered},
        {"a whisper without its text", requests::Raw{"/w Ann"}, Refusal::NotOffered},
        {"a kick without a name", requests::Raw{"/kick"}, Refusal::NotOffered},
        {"a whisper to someone not there", requests::Whisper{"Joe", "hi"}, Refusal::NotInChannel},
        {"a typed kick of someone not there", requests::Raw{"/kick Joe"}, Refusal::NotInChannel},
        {"a ban of someone not there", requests::Ban{"Joe", ""}, Refusal::NotInChannel},
        {"a designation of someone not there", requests::Designate{"Joe"}, Refusal::NotInChannel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The refusal comes back in place of the bytes.
        EXPECT_EQ(session.bytesOf(c.request), (std::variant<Outgoing, Refusal>(c.why)));
    }
    // All sixteen refusals above left the id counter at 3.
    EXPECT_EQ(sent(requests::Say{"next"})["request_id"], 3) << "a refusal takes no request id";
}

TEST_F(ChatApi, ResponsesAreMatchedToTheirRequestsById) {
    logOn();
    // Three requests take ids 3, 4 and 5 in order.
    ASSERT_EQ(sent(requests::Whisper{"Ann", "psst"})["request_id"], 3);
    ASSERT_EQ(sent(requests::Say{"hello"})["request_id"], 4);
    ASSERT_EQ(sent(requests::Kick{"Ann", ""})["request_id"], 5);
    // A failure names the request's command, the text it was made from and the status area/code.
    EXPECT_THAT(feed(Response("Botapichat.SendMessageResponse", 4, NotConnectedToChat)),
                ElementsAre("request failed Botapichat.SendMessageRequest hello 8/1"));
    // The "requestId" spelling of the id is accepted too.
    EXPECT_THAT(feed(Response("Botapichat.KickUserResponse", 5, ApiStatus{2, 3}, "requestId")),
                ElementsAre("request failed Botapichat.KickUserRequest /kick Ann  2/3"));
    // Request 3 is answered last, after 4 and 5, so responses are matched by id, not by order.
    EXPECT_THAT(feed(Response("Botapichat.SendWhisperResponse", 3)),
                ElementsAre("1010 name=Ann ping=0 text=psst"))
        << "the whisper the server carried out is shown as the other protocols' echo";
    // Once answered, request 3 is no longer waiting, so a second response to it is a bad message.
    const std::vector<std::string> again = feed(Response("Botapichat.SendWhisperResponse", 3));
    ASSERT_THAT(again, SizeIs(1));
    EXPECT_THAT(again[0], HasSubstr("a response to no waiting request (3)"));
}

// A rate limit sends the same bytes once more; a second one gives the request up.
TEST_F(ChatApi, ARateLimitedRequestIsSentOnceMore) {
    logOn();
    // Request 3, whose bytes the first rate limit must give back.
    const auto outgoing = std::get<Outgoing>(session.bytesOf(requests::Raw{"/w Ann hi"}));
    // The first rate limit returns the same bytes after "again", for the caller to send.
    EXPECT_THAT(feed(Response("Botapichat.SendWhisperResponse", 3, HitRateLimit)),
                ElementsAre("rate limited Botapichat.SendWhisperRequest /w Ann hi again " + outgoing.bytes));
    // The second rate limit gives the request up.
    EXPECT_THAT(feed(Response("Botapichat.SendWhisperResponse", 3, HitRateLimit)),
                ElementsAre("rate limited Botapichat.SendWhisperRequest /w Ann hi given up"));
    // A request given up is no longer waiting.
    EXPECT_THAT(feed(Response("Botapichat.SendWhisperResponse", 3)),
                ElementsAre(HasSubstr("no waiting request")));

    // Request 4.
    session.bytesOf(requests::Say{"hello"});
    // One rate limit, then a success that answers the request without output.
    feed(Response("Botapichat.SendMessageResponse", 4, HitRateLimit));
    EXPECT_THAT(feed(Response("Botapichat.SendMessageResponse", 4)), IsEmpty())
        << "the second try went through";
}

// A hostile server cannot make the session keep more than its bounds.
TEST_F(ChatApi, TheMemberAndRequestTablesAreBounded) {
    logOn();
    // logOn left two members, so this loop fills the table to MaxMembers.
    for (std::uint64_t id = 100; id < 100 + api::Members::MaxMembers - 2; ++id)
        feed(UserUpdate(id, "m" + std::to_string(id)));
    // One more new member is refused with a bad message.
    const std::vector<std::string> over = feed(UserUpdate(99999, "Over"));
    ASSERT_THAT(over, SizeIs(1));
    EXPECT_THAT(over[0], HasSubstr("more members than the bot keeps"));
    // A leave frees one place in the table.
    EXPECT_THAT(feed(Event("UserLeave", {{"user_id", 100}})), ElementsAre("1003 name=m100 ping=0 text="));
    EXPECT_THAT(feed(UserUpdate(99999, "Over")), ElementsAre(HasSubstr("1002 name=Over")));

    // MaxWaiting + 1 requests, ids 3 upward: one more than the table keeps.
    for (std::size_t i = 0; i <= api::WaitingRequests::MaxWaiting; ++i) session.bytesOf(requests::Say{"x"});
    // The table was full, so id 3 was dropped when the last request was added.
    EXPECT_THAT(feed(Response("Botapichat.SendMessageResponse", 3)),
                ElementsAre(HasSubstr("no waiting request")))
        << "the oldest request was forgotten";
    // Request 4, now the oldest, is still waiting, and its success gives no output.
    EXPECT_THAT(feed(Response("Botapichat.SendMessageResponse", 4)), IsEmpty());
}

// Messages queue behind the outputs not yet taken; a new start forgets them, the members and the
// waiting requests, and counts request ids from 1 again.
TEST_F(ChatApi, StartingAgainForgetsTheOldConnection) {
    logOn();
    // Fed messages are queued, not read, until next() is called.
    session.feed(Said("Channel", 7, "one"));
    session.feed(Said("Channel", 7, "two"));
    // unhandled() counts the bytes of queued messages not yet read.
    EXPECT_EQ(session.unhandled(), Said("Channel", 7, "one").size() + Said("Channel", 7, "two").size());
    // next() reads the first message and returns its output.
    ASSERT_TRUE(session.next().has_value());
    EXPECT_EQ(session.unhandled(), Said("Channel", 7, "two").size());
    // Leaves request 3 waiting, for start to forget.
    session.bytesOf(requests::Say{"hello"});
    session.start(Parameters());
    // start drops the second message, which was still queued.
    EXPECT_EQ(session.unhandled(), 0u);
    const std::vector<std::string> started = Drain(session);
    ASSERT_THAT(started, SizeIs(3));
    // Request ids count from 1 again.
    EXPECT_EQ(SentJson(started[1])["request_id"], 1);
    // Ann is no longer a known member.
    EXPECT_EQ(session.bytesOf(requests::Kick{"Ann", ""}),
              (std::variant<Outgoing, Refusal>(Refusal::NotInChannel)));
    // Request 3, made before the start, is gone.
    EXPECT_THAT(feed(Response("Botapichat.SendMessageResponse", 3)),
                ElementsAre(HasSubstr("no waiting request")));
}

}  // namespace
}  // namespace morva::testing
