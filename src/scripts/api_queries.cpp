// bot.members, bot.is_operator, bot.is_access, bot.is_safe, bot.matches and bot.setting: what a script
// may learn of the channel, the lists and config.bot.
#include <string>

#include "chat/chat.h"
#include "scripts/api_support.h"
#include "scripts/script.h"
#include "settings/config_file.h"
#include "settings/like_match.h"
#include "settings/name_lists.h"
#include "settings/secret_settings.h"
#include "settings/settings.h"

namespace morva {

namespace {

// Pushing with the length keeps any NUL bytes in the text; the field goes into the table just
// below the pushed value.
void setField(lua_State* L, const char* key, const std::string& text) {
    lua_pushlstring(L, text.data(), text.size());
    lua_setfield(L, -2, key);
}

int members(lua_State* L) {
    const ChannelMembers& list = ScriptOf(L).world.chat.channel().ChannelUsers();
    // The array part is sized for every member and each member table for four fields, so filling
    // them needs no resizing.
    lua_createtable(L, static_cast<int>(list.size()), 0);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Member& member = list[i];
        lua_createtable(L, 0, 4);
        setField(L, "name", member.name);
        setField(L, "flags", FlagsText(member.flags));
        setField(L, "product", member.product.tag());
        lua_pushinteger(L, member.ping);
        lua_setfield(L, -2, "ping");
        // Lua arrays start at 1: the member at index 0 is stored under key 1.
        lua_rawseti(L, -2, static_cast<lua_Integer>(i + 1));
    }
    return 1;
}

int isOperator(lua_State* L) {
    const Chat& chat = ScriptOf(L).world.chat;
    lua_pushboolean(L, Native([&] { return chat.IsBotOp(); }));
    return 1;
}

int isAccess(lua_State* L) {
    const Settings& settings = ScriptOf(L).world.chat.settings();
    const std::string_view name = TextArg(L, 1);
    // The name is passed to IsAcces as the script gave it; the answer comes back as a boolean.
    lua_pushboolean(L, Native([&] { return IsAcces(settings, name); }));
    return 1;
}

int isSafe(lua_State* L) {
    const Settings& settings = ScriptOf(L).world.chat.settings();
    const std::string_view name = TextArg(L, 1);
    lua_pushboolean(L, Native([&] { return IsSafe(settings, name); }));
    return 1;
}

int matches(lua_State* L) {
    const std::string_view name = TextArg(L, 1);
    const std::string_view pattern = TextArg(L, 2);
    // The name comes first and the pattern second, in the order the script passes them.
    lua_pushboolean(L, Native([&] { return NameMatches(name, pattern); }));
    return 1;
}

// The account's password and the bot API's key stay with the bot.
bool readSetting(Script& script, std::string_view section, std::string_view key) {
    // A secret key is refused before any lookup, so the script sees it exactly as it sees a key
    // that is not set.
    if (IsSecretSetting(section, key)) return false;
    auto value =
        script.world.chat.settings().file().snapshot().lookup(std::string(section), std::string(key));
    if (!value) return false;
    script.reply = std::move(*value);
    return true;
}

int setting(lua_State* L) {
    Script& script = ScriptOf(L);
    const std::string_view section = TextArg(L, 1);
    const std::string_view key = TextArg(L, 2);
    // nil covers both a secret key and a missing one.
    if (!Native([&] { return readSetting(script, section, key); })) {
        lua_pushnil(L);
    } else {
        lua_pushlstring(L, script.reply.data(), script.reply.size());
    }
    return 1;
}

}  // namespace

// The first string of each pair is the name a script calls; the null pair ends the list.
const luaL_Reg QueryFunctions[] = {
    {"members", members}, {"is_operator", isOperator}, {"is_access", isAccess}, {"is_safe", isSafe},
    {"matches", matches}, {"setting", setting},        {nullptr, nullptr},
};

}  // namespace morva
