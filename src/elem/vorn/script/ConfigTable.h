// Typed access to the Lua tables that hold the game's tuning.
#pragma once

#include "elem/vorn/script/LuaHost.h"

#include <string_view>

namespace vorn {

/// A handle that keeps one table of `g_LuaState` alive and reads it. No getter fails: a field that is missing or of
/// another kind gives the caller's default. Every operation leaves the Lua stack as it was.
///
/// Paths are names joined by dots. A walk that meets something other than a table stops on the last table it reached,
/// so a handle on a missing table reads from the nearest one that encloses it, down to the globals.
class ConfigTable {
public:
    enum class ElementType {
        Other = 0,
        String = 1,
        Number = 2,  ///< also a string that reads as a number
        Boolean = 3,
        Table = 4,
        Userdata = 5,  ///< light userdata only
    };

    /// The globals.
    ConfigTable();
    /// The table at `path` from the globals.
    explicit ConfigTable(const char* path);
    /// The table at `path` from `parent`; the same table for a null path.
    ConfigTable(const ConfigTable& parent, const char* path);
    /// Pops the table on top of the stack of `state`. Raises a Lua error unless `lock` is set.
    ConfigTable(lua_State* state, bool lock);
    ConfigTable(const ConfigTable& other);
    ConfigTable& operator=(const ConfigTable& other);
    ~ConfigTable();

    void findGlobals();
    /// Walks `path` from the globals; true when all of it led through tables.
    bool findTable(const char* path);
    /// Walks `path` from the present table; true when all of it led through tables.
    bool findSubTable(const char* path);
    /// Points the handle at a new empty table, which becomes the global `name`.
    void makeTable(const char* name);

    // Fields by name. Inherited fields are found, and a string that reads as a number counts as one.

    /// A boolean, or whether a number is non-zero.
    bool getBool(const char* key, bool fallback) const;
    float getFloat(const char* key, float fallback) const;
    /// A number, truncated toward zero.
    int getInt(const char* key, int fallback) const;
    /// A string, valid while the table holds it, or a number written with "%.8g", valid as long as the state.
    const char* getString(const char* key, const char* fallback) const;
    /// A light userdata.
    void* getUserdata(const char* key, void* fallback) const;

    // Array elements, counted from 0. Metatables are not consulted.

    /// The number of all entries, named ones included.
    int getElementCount() const;
    ElementType getElementType(int index) const;
    /// Only a boolean counts here.
    bool getElementAsBool(int index, bool fallback) const;
    float getElementAsFloat(int index, float fallback) const;
    const char* getElementAsString(int index, const char* fallback) const;

    void setFloat(const char* key, float value);
    void setUserdata(const char* key, void* pointer);

    /// Pushes the table on the stack of `g_LuaState`, for code that has to walk its entries.
    void push() const;

private:
    bool descend(std::string_view name);
    void pushField(const char* key) const;
    void pushElement(int index) const;
    void adoptTop(lua_State* state);
    void release();

    int reference = kNoLuaRef;
    unsigned stateSerial = 0;  ///< of the state that gave out the reference
};

}  // namespace vorn
