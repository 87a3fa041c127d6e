#include "support/lua51_loader.h"

#include <lua.hpp>
#include <memory>

namespace morvane::test {
namespace {

// Visits every key and value of the table on the top of the stack, and of the tables in it.
// Returns false for a value a preset never holds (a function, say).
bool Walk(lua_State* lua, int depth) {
    if (depth > 1000 || !lua_checkstack(lua, 4)) {
        return false;
    }
    lua_pushnil(lua);
    while (lua_next(lua, -2) != 0) {
        const int type = lua_type(lua, -1);
        const bool fine = type == LUA_TTABLE
                              ? Walk(lua, depth + 1)
                              : type == LUA_TSTRING || type == LUA_TNUMBER || type == LUA_TBOOLEAN;
        lua_pop(lua, 1);
        if (!fine) {
            lua_pop(lua, 1);
            return false;
        }
    }
    return true;
}

} // namespace

std::string Lua51LoadProblem(std::string_view presetText) {
    const std::unique_ptr<lua_State, void (*)(lua_State*)> state(luaL_newstate(), lua_close);
    lua_State* lua = state.get();
    if (luaL_loadbuffer(lua, presetText.data(), presetText.size(), "=preset") != 0) {
        return lua_tostring(lua, -1);
    }
    // An empty environment: the file can reach nothing, and its globals land here.
    lua_newtable(lua);
    lua_pushvalue(lua, -1);
    lua_setfenv(lua, -3);
    lua_insert(lua, -2);
    if (lua_pcall(lua, 0, 0, 0) != 0) {
        return lua_tostring(lua, -1);
    }
    lua_getfield(lua, -1, "s");
    if (!lua_istable(lua, -1)) {
        return "s is no table";
    }
    return Walk(lua, 0) ? std::string() : "s holds a value no preset holds";
}

} // namespace morvane::test
