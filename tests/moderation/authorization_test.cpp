// Who may command the bot, through the events a server delivers: every word of every channel command
// in the registry, said in the channel and whispered, by every kind of speaker, with and without
// operator status, runs exactly when the registry allows it; and "!help" lists exactly those.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "chat/chat.h"
#include "chat/event_processor.h"
#include "moderation/command_registry.h"
#include "sessions/chat_event.h"
#include "support/moderation_fixture.h"
#include "support/preset_list.h"

namespace morva {
namespace {

using testing::Preset;

// For each command an argument chosen so that an obeyed command leaves a mark: a line sent, the
// window shown or hidden, the program ended, a list or a setting changed.
const std::map<std::string_view, std::string> Arguments = {
    {"bancount", ""},       {"show", ""},           {"hide", ""},       {"protect", " on"},
    {"unban", " Jim"},      {"join", " Elsewhere"}, {"op", " Jim"},     {"designate", " Jim"},
    {"resign", ""},         {"say", " hello"},      {"add", " Newbie"}, {"remove", " Helper"},
    {"safeadd", " Newbie"}, {"saferem", " Friend"}, {"end", ""},        {"settrigger", " #"},
    {"kick", " Jim"},       {"ban", " Jim"},        {"ver", ""},        {"help", ""},
};

struct Speaking {
    const char* name;
    Speaker kind;
};

const Speaking Speakers[] = {
    {"Boss", Speaker::Master},         {"bOSS", Speaker::Master},  // the master in other letter case
    {"Helper", Speaker::AccessList},   {"HELPER", Speaker::AccessList},
    {"Friend", Speaker::SafeListOnly}, {"MorvaBot", Speaker::TheBot},
    {"Joe", Speaker::Stranger},        {"B*", Speaker::Stranger},  // pattern characters match no one
    {"?oss", Speaker::Stranger},       {"*", Speaker::Stranger},
    {"Help%", Speaker::Stranger},      {"Boss ", Speaker::Stranger},
    {"", Speaker::Stranger},  // a broken event without a speaker
};

// Every word of every channel command, with the argument that shows it ran.
struct Probe {
    const CommandEntry* entry;
    std::string message;
};

std::vector<Probe> Probes() {
    std::vector<Probe> probes;
    for (const CommandEntry& entry : CoreCommands().entries())
        if (entry.source == Source::Channel)
            for (const std::string_view word : entry.words)
                probes.push_back({&entry, "!" + std::string(word) + Arguments.at(entry.words.front())});
    return probes;
}

std::string Describe(EventId id, const Speaking& speaker, bool op) {
    return std::string(" from \"") + speaker.name + "\"" +
           (id == EventId::Talk ? " in the channel" : " whispered") + (op ? ", op" : ", no op");
}

class Authorization : public testing::ModerationFixture {
protected:
    struct Marks {
        std::size_t sent;
        int ends;
        bool inTray;
        std::vector<std::string> access, safe;
        std::string trigger;
        bool protect;
        bool operator==(const Marks&) const = default;
    };
    Marks marks() const {
        return {sent().size(),
                shell.ends,
                shell.inTray,
                bot.settings.accesNames().entries(),
                bot.settings.safeNames().entries(),
                config.Trigger,
                config.ChannelProtect};
    }
    // The lists, settings and window as a fresh fixture has them; "show" needs a hidden window to show.
    void reset(const std::string& message) {
        Preset(bot.settings.accesNames(), {"Helper"});
        Preset(bot.settings.safeNames(), {"Friend"});
        config.Trigger = "!";
        config.ChannelProtect = false;
        shell.inTray = message == "!show";
        shell.ends = 0;
    }
    void speak(EventId id, const std::string& name, const std::string& message) {
        ChatEvent event;
        event.id = id;
        event.name = name;
        event.flags = UserFlags{};
        event.text = message;
        ProcessEventLine(bot.chat, event);
    }
    bool obeys(EventId id, const Speaking& speaker, const std::string& message) {
        reset(message);
        const Marks before = marks();
        speak(id, speaker.name, message);
        return marks() != before;
    }
    // The command words of the speaker's "!help", or nothing when no answer came.
    std::set<std::string> help(EventId id, const Speaking& speaker) {
        reset("!help");
        const std::size_t before = sent().size();
        speak(id, speaker.name, "!help");
        if (sent().size() == before) return {};
        EXPECT_EQ(sent().size(), before + 1);
        const std::string lead = "/w " + std::string(speaker.name) + " Bot: Commands:";
        const std::string& line = sent().back();
        EXPECT_TRUE(line.starts_with(lead) && line.ends_with("\r\n")) << line;
        std::istringstream words(line.substr(lead.size(), line.size() - lead.size() - 2));
        std::set<std::string> listed;
        for (std::string word; words >> word;) listed.insert(word);
        return listed;
    }
};

TEST_F(Authorization, EveryWordRunsExactlyWhenTheRegistryAllowsAndHelpListsIt) {
    const std::vector<Probe> probes = Probes();
    ASSERT_FALSE(probes.empty());
    int obeyed = 0;
    for (const bool op : {false, true}) {
        bot.chat.channel().ClearChannel();
        fillChannel(op);
        for (const EventId id : {EventId::Talk, EventId::Whisper})
            for (const Speaking& speaker : Speakers) {
                const std::set<std::string> listed = help(id, speaker);
                for (const Probe& probe : probes) {
                    const bool allowed = MayGive(*probe.entry, speaker.kind, op);
                    const bool ran = obeys(id, speaker, probe.message);
                    const bool inHelp = listed.contains("!" + std::string(probe.entry->words.front()));
                    EXPECT_EQ(ran, allowed) << '"' << probe.message << '"' << Describe(id, speaker, op);
                    EXPECT_EQ(inHelp, allowed) << "!help" << Describe(id, speaker, op);
                    obeyed += ran;
                }
            }
    }
    EXPECT_GT(obeyed, 0);
}

TEST_F(Authorization, TheTriggerIsToldToTheMasterAndTheAccessListOnly) {
    fillChannel(false);
    for (const EventId id : {EventId::Talk, EventId::Whisper})
        for (const Speaking& speaker : Speakers) {
            const bool heard = speaker.kind == Speaker::Master || speaker.kind == Speaker::AccessList;
            EXPECT_EQ(obeys(id, speaker, "?trigger"), heard) << "?trigger" << Describe(id, speaker, false);
        }
}

TEST_F(Authorization, StrangersNeverMakeTheBotSendAnything) {
    fillChannel(true);
    config.ChannelProtect = false;
    for (const EventId id : {EventId::Talk, EventId::Whisper, EventId::Emote})
        for (const Speaking& speaker : Speakers)
            if (speaker.kind == Speaker::Stranger)
                for (const Probe& probe : Probes()) speak(id, speaker.name, probe.message);
    EXPECT_EQ(sent(), std::vector<std::string>{});
    EXPECT_EQ(shell.ends, 0);
}

// The longest list, for the master while the bot holds ops, is one line even for a master of the
// longest name an account may have (15 letters), within the starter file's MaxLine of 200.
TEST_F(Authorization, TheMastersHelpIsOneWhisperedLine) {
    fillChannel(true);
    config.Master = "Boss_Of_Morvas_";
    speak(EventId::Whisper, "Boss_Of_Morvas_", "!help");
    const std::string help =
        "/w Boss_Of_Morvas_ Bot: Commands: !bancount !show !hide !protect !unban !join !op !designate "
        "!resign !say !add !remove !safeadd !saferem !end !settrigger !kick !ban !ver !help\r\n";
    EXPECT_EQ(sent(), std::vector<std::string>{help});
    EXPECT_LE(help.size() - 2, 200u);
}

}  // namespace
}  // namespace morva
