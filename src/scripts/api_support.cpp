/*
 * Helpers for the bot's Lua API functions. They find the Script bound as the function's first
 * upvalue, raise errors named after the calling API function, and read string arguments with
 * checks for chat lines and names.
 */
#include "scripts/api_support.h"

#include "moderation/kick_ban.h"
#include "scripts/script.h"

namespace morva {

Script& ScriptOf(lua_State* L) {
    auto& script = *static_cast<Script*>(lua_touserdata(L, lua_upvalueindex(1)));
    // Finalizers may call in while the state closes.
    if (!script.running()) luaL_error(L, "the script is being switched off");
    return script;
}

int Fail(lua_State* L, const char* function, const char* reason) {
    // Level 1 is the Lua function that called the API, so the message reads like "file.lua:12:
    // bot.say: reason". lua_error never returns; the int only fits the C function form.
    luaL_where(L, 1);
    lua_pushfstring(L, "bot.%s: %s", function, reason);
    lua_concat(L, 2);
    return lua_error(L);
}

std::string_view TextArg(lua_State* L, int index) {
    std::size_t length = 0;
    const char* text = luaL_checklstring(L, index, &length);
    return {text, length};
}

std::string_view LineArg(lua_State* L, int index, const char* function) {
    const std::string_view text = TextArg(L, index);
    // The explicit length 3 keeps the NUL in the set; a plain literal would end before it.
    if (text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos)
        Fail(L, function, "a chat line cannot hold a line break or a NUL");
    return text;
}

std::string_view NameArg(lua_State* L, int index, const char* function) {
    const std::string_view name = TextArg(L, index);
    if (!StandsAlone(name)) Fail(L, function, "a name cannot be empty nor hold a blank");
    return name;
}

}  // namespace morva
