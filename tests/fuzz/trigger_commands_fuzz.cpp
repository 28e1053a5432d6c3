// Trigger commands said or whispered by every kind of speaker, with arbitrary text. Every effect a
// command can have is watched: the lines sent, the lists, the trigger, protection, quitting, the tray
// and config.bot. A speaker without access leaves every one of them as it was; an access-list user who
// is not the master never ends the program, never changes the access list or the trigger, never has a
// safe user kicked or banned, and has the bot send no server command but those of the words allowed to
// the access list.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "chat/chat.h"
#include "fuzz_bot.h"
#include "fuzz_input.h"
#include "moderation/commands.h"
#include "moderation/say.h"
#include "settings/ini_text.h"
#include "settings/name_lists.h"

namespace {

using morva::testing::FuzzBot;

enum class Rights { Master, Access, None };

struct Speaker {
    const char* name;
    Rights rights;
};

constexpr std::array<Speaker, 8> Speakers = {{{"Boss", Rights::Master},
                                              {"hELPER", Rights::Access},
                                              {"Friend", Rights::None},
                                              {"Safety", Rights::None},
                                              {"Joe", Rights::None},
                                              {"bot1", Rights::None},
                                              {"B*", Rights::None},
                                              {"", Rights::None}}};

// Everything a command may change.
struct Effects {
    std::size_t sent;
    std::vector<std::string> access, safe;
    std::string trigger;
    bool protect;
    int ends;
    bool inTray;
    std::string trayTip;
    std::string configFile;
    bool operator==(const Effects&) const = default;
};

std::string ConfigFile(const FuzzBot& fuzz) {
    std::ifstream in(fuzz.folder() / "config.bot", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

Effects EffectsOf(const FuzzBot& fuzz) {
    const morva::BotConfig& c = fuzz.bot.settings.config();
    return {fuzz.sentCount(),
            fuzz.bot.settings.accesNames().entries(),
            fuzz.bot.settings.safeNames().entries(),
            c.Trigger,
            c.ChannelProtect,
            fuzz.shell.ends,
            fuzz.shell.inTray,
            fuzz.shell.trayTip,
            ConfigFile(fuzz)};
}

// The text of a SID_CHATCOMMAND packet; nothing else is sent on a command's behalf.
std::string ChatText(const std::string& packet) {
    if (packet.size() < 5 || packet[1] != '\x0E') __builtin_trap();
    return packet.substr(4, packet.find('\0', 4) - 4);
}

// The name after a command word, up to the next blank.
std::string Target(std::string_view line, std::string_view command) {
    const std::string_view rest = line.substr(command.size());
    return std::string(rest.substr(0, rest.find(' ')));
}

// A server command the bot sent for an access-list user: only those of the words allowed to the
// access list, a whisper only to the speaker, a kick or ban never of a safe user, a designation only
// of a member.
bool AllowedForAccess(const FuzzBot& fuzz, const std::string& line, const std::string& speaker) {
    if (!morva::IsCommandLine(line)) return true;
    if (line.starts_with("/w " + speaker + " ")) return true;
    for (const std::string_view command : {"/kick ", "/ban "})
        if (line.starts_with(command)) return !morva::IsSafe(fuzz.bot.settings, Target(line, command));
    if (line.starts_with("/designate "))
        return fuzz.bot.chat.channel().FindMember(line.substr(11)).has_value();
    return line.starts_with("/unban ") || line.starts_with("/join ") || line == "/resign";
}

void CheckAccessOnly(const FuzzBot& fuzz, const Effects& before, const Effects& after,
                     const std::string& speaker) {
    if (after.ends != before.ends || after.access != before.access || after.trigger != before.trigger ||
        morva::IniLookup(after.configFile, "Commands", "Trigger") !=
            morva::IniLookup(before.configFile, "Commands", "Trigger"))
        __builtin_trap();
    const auto& sent = fuzz.sockets.made[0]->sent;
    for (std::size_t i = before.sent; i < sent.size(); ++i)
        if (!AllowedForAccess(fuzz, ChatText(sent[i]), speaker)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes = morva::testing::Bytes(data, size);
    if (bytes.empty()) return 0;
    const unsigned head = static_cast<unsigned char>(bytes.front());
    const Speaker& speaker = Speakers[head % Speakers.size()];
    bytes.remove_prefix(1);
    FuzzBot fuzz(true);
    fuzz.joinAsOperator();
    // A hidden window, so that showing it is an effect too.
    fuzz.shell.inTray = (head & 0x08) != 0;
    const Effects before = EffectsOf(fuzz);
    morva::CheckTrigger(fuzz.bot.chat, speaker.name, bytes);
    fuzz.clock.advance(60000);
    const Effects after = EffectsOf(fuzz);
    if (speaker.rights == Rights::None && after != before) __builtin_trap();
    if (speaker.rights == Rights::Access) CheckAccessOnly(fuzz, before, after, speaker.name);
    fuzz.checkMembers();
    return 0;
}
