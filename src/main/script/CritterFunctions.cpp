// The script functions that find, make, teleport and delete characters and set what they are: solid, targetable,
// holding an invention, looking at something. A script knows a character by its unique id.
#include "main/script/CritterCommands.h"

#include "elem/vorn/graph/LocatorNode.h"
#include "elem/vorn/graph/Node.h"
#include "elem/vorn/graph/NodeGraph.h"
#include "elem/vorn/world/Sim.h"
#include "main/critter/Critter.h"
#include "main/critter/CritterInit.h"
#include "main/critter/Species.h"
#include "main/items/Invention.h"
#include "main/player/SquadController.h"
#include "main/script/ScriptBindings.h"
#include "main/script/ScriptFunctions.h"

#include <lua.hpp>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace game {
namespace {

/// The world cell of a locator's first cell; null when it has none.
vorn::Cell* cellOf(const vorn::LocatorNode& locator) {
    const plim::CellSet cells = locator.getCells();
    // A locator that lies in several cells is given the first one. Null also comes back while no
    // sim runs.
    return cells.empty() || !vorn::g_sim ? nullptr : vorn::g_sim->getCell(cells[0]);
}

/// A place `lift` above the locator, where the centre of a character of that species stands on it.
float standingLift(const Species& species) {
    // With a radius of 0.5 and an aspect ratio of 2 the centre is placed 1 above the locator.
    // makeCritter() and warpCritter() both add this to the locator's height, so the two must agree
    // on it.
    return species.baseCollisionRadius * species.collisionAspectRatio;
}

const char* mainCharacterName(int slot) {
    // The names complete the "find_%s()" of the warning in findMainCharacter(); the default keeps
    // that line printable for any other slot.
    switch (slot) {
    case kSlotTobrek: return "tobrek";
    case kSlotPim: return "pim";
    case kSlotMaren: return "maren";
    default: return "unknown_main_character";
    }
}

int findMainCharacter(lua_State* state, int slot) {
    const char* who = mainCharacterName(slot);
    SquadController* party = SquadController::getController();
    // A missing party and an empty slot end the same way: a warning and no result, which a script
    // sees as nil.
    if (Critter* child = party ? party->getPlayer(slot) : nullptr) {
        lua_pushnumber(state, child->getUniqueId());
        return 1;
    }
    luaScriptPrintf("Warning: find_%s() couldn't find your critter\n", who);
    return 0;
}

}  // namespace

int findTobrek(lua_State* state) {
    return findMainCharacter(state, kSlotTobrek);
}

int findPim(lua_State* state) {
    return findMainCharacter(state, kSlotPim);
}

int findMaren(lua_State* state) {
    return findMainCharacter(state, kSlotMaren);
}

int findPimPack(lua_State* state) {
    const SquadController* party = SquadController::getController();
    const CritterControl* pack = party ? party->getPackControl() : nullptr;
    // This check also protects the search below: with a null `pack`, a character without a
    // controller would match.
    if (!pack)
        return 0;
    const std::vector<Critter*>& critters = Critter::getCritterList();
    // The party knows the pack by its controller, so the character is found by asking each one in
    // the list who controls it.
    const auto carried = std::find_if(critters.begin(), critters.end(),
                                      [pack](const Critter* critter) { return critter->getControl() == pack; });
    if (carried == critters.end())
        return 0;
    lua_pushnumber(state, (*carried)->getUniqueId());
    return 1;
}

int findCritter(lua_State* state) {
    luaL_checktype(state, 1, LUA_TSTRING);
    // An explicit nil counts as no slot, so a script can pass on a variable that was not set. Any
    // other value must be a real number.
    const bool slotGiven = !lua_isnoneornil(state, 2);
    if (slotGiven)
        luaL_checktype(state, 2, LUA_TNUMBER);
    const char* generator = lua_tostring(state, 1);
    const int slot = slotGiven ? luaToInt(state, 2) : Critter::kAnySlot;
    if (Critter* critter = Critter::findByGenerator(generator, slot)) {
        lua_pushnumber(state, critter->getUniqueId());
        return 1;
    }
    if (slotGiven)
        luaScriptPrintf("Warning: find_critter(%s, %i) couldn't find your critter\n", generator, slot);
    else
        luaScriptPrintf("Warning: find_critter(%s) couldn't find your critter\n", generator);
    return 0;
}

int findPlayer(lua_State* state) {
    vorn::Thing* player = vorn::g_sim ? vorn::g_sim->activePlayer : nullptr;
    // The active player is a Thing and need not be a character; isCritter() does the conversion,
    // and its null ends in the same warning as having no player.
    if (Critter* critter = player ? player->isCritter() : nullptr) {
        lua_pushnumber(state, critter->getUniqueId());
        return 1;
    }
    luaScriptPrintf("Warning: find_player(): couldn't find your player critter\n");
    return 0;
}

int makeCritter(lua_State* state) {
    const char* speciesName = nullptr;
    // Both names point into strings owned by Lua. They stay valid because the arguments remain on
    // the stack until this function returns.
    const char* locatorName = nullptr;
    vorn::NodeGraph* graph = nullptr;
    for (int index = 1; index <= lua_gettop(state); ++index) {
        // lua_isstring() also accepts numbers, so a number takes the next free name. The first
        // such argument is the species, the second the locator, and further ones are ignored; the
        // graph may stand anywhere among them.
        if (lua_isstring(state, index)) {
            if (!speciesName)
                speciesName = lua_tostring(state, index);
            else if (!locatorName)
                locatorName = lua_tostring(state, index);
        } else if (!graph) {
            graph = extractLocalGraphFromStack(state, index);
        }
    }
    if (!speciesName)
        return luaL_error(state, "invalid species - name must be a string");
    Species* species = findSpecies(speciesName);
    if (!species)
        return luaL_error(state, "invalid species '%s'", speciesName);
    if (!locatorName)
        return luaL_error(state, "invalid locator - name must be a string");
    // The script object's own graph is searched first, so its locator wins over one of the same
    // name in the world.
    vorn::Node* node = graph ? graph->getShapeNodeByName(locatorName) : nullptr;
    if (!node && vorn::g_sim)
        node = vorn::g_sim->getShapeNodeByName(locatorName);
    if (!node)
        return luaL_error(state, "locator '%s' not found", locatorName);
    // The search by name returns nodes of other kinds too, hence the separate check and message.
    vorn::LocatorNode* locator = node->isLocatorNode();
    if (!locator)
        return luaL_error(state, "node '%s' is not a locator", locatorName);

    CritterInit init;
    init.species = species;
    init.cell = cellOf(*locator);
    // The locator marks the spot on the ground, while a character's position is its centre.
    init.position = locator->getWorldPosition() + kesh::Vec3f{0, 0, standingLift(*species)};
    init.orientation = locator->getWorldOrientation();
    init.maySleep = false;
    Critter* critter = newCritter(init);
    // Without a new character the script gets no result, which it sees as nil, and no message.
    if (!critter)
        return 0;
    lua_pushnumber(state, critter->getUniqueId());
    return 1;
}

int deleteCritter(lua_State* state) {
    // Nil is accepted quietly, so a script can pass on the result of a find function that found
    // nobody.
    if (lua_isnoneornil(state, 1))
        return 0;
    if (!lua_isnumber(state, 1))
        return luaL_error(state, "deleteCritter requires a critter id");
    Critter* critter = critterOfId(state, 1);
    if (!critter) {
        luaScriptPrintf("deleteCritter(%d) - critter does not exist\n", luaToInt(state, 1));
        return 0;
    }
    critter->destroyThing();
    return 0;
}

int warpCritter(lua_State* state) {
    luaL_checktype(state, 1, LUA_TNUMBER);
    luaL_checktype(state, 2, LUA_TSTRING);
    // The third argument is optional, and a value that is not userdata is ignored. Without a graph
    // findLocatorNode() is called with null.
    vorn::NodeGraph* graph =
        lua_gettop(state) > 2 && lua_isuserdata(state, 3) ? extractLocalGraphFromStack(state, 3) : nullptr;
    const char* locatorName = lua_tostring(state, 2);
    Critter* critter = critterOfId(state, 1);
    // A character that is gone costs a message and the script goes on, whereas a wrong locator
    // name below raises a script error.
    if (!critter) {
        luaScriptPrintf("warpCritter(%d,'%s') - critter does not exist\n", luaToInt(state, 1), locatorName);
        return 0;
    }
    vorn::LocatorNode* locator = findLocatorNode(graph, locatorName);
    if (!locator)
        return luaL_argerror(state, 2, "locator does not exist or node is not a locator");
    const kesh::Vec3f target = locator->getWorldPosition() + kesh::Vec3f{0, 0, standingLift(critter->getSpecies())};
    // A locator in no cell puts the critter in none.
    critter->warp(target, nullptr, target, locator->getWorldOrientation(), cellOf(*locator), nullptr);
    return 0;
}

int attachToCritter(lua_State* state) {
    if (!lua_isnumber(state, 1))
        return luaL_error(state, "attach_to_critter: first arg must be critter id");
    const char* joint = lua_isstring(state, 2) ? lua_tostring(state, 2) : nullptr;
    const char* effect = lua_isstring(state, 3) ? lua_tostring(state, 3) : nullptr;
    Critter* critter = critterOfId(state, 1);
    // Stays null on success, which is how the end of the function knows that there is nothing to
    // print.
    const char* problem = nullptr;
    if (!critter) {
        // The character is checked first, so it is the problem that is reported when the joint is
        // missing too.
        problem = "Critter does not exist";
    } else if (effect && !joint) {
        // An effect needs a place to sit, so this pair of arguments does not get as far as
        // attachThing().
        problem = "No bone or marker specified for effect";
    } else {
        switch (critter->attachThing(joint, effect)) {
        case Critter::ATTACH_RET::NoSuchJoint: problem = "No such bone or marker"; break;
        case Critter::ATTACH_RET::NoSuchEffect: problem = "Could not find the effect"; break;
        case Critter::ATTACH_RET::Attached: break;
        }
    }
    if (!problem)
        return 0;
    // Names are quoted and a missing argument is not, so the message tells a joint called 'nil'
    // from no joint at all.
    const std::string quotedJoint = joint ? "'" + std::string(joint) + "'" : "nil";
    const std::string quotedEffect = effect ? "'" + std::string(effect) + "'" : "nil";
    luaScriptPrintf("attach_to_critter(%d (%s), %s, %s) - %s\n", luaToInt(state, 1), speciesNameOf(critter),
                    quotedJoint.c_str(), quotedEffect.c_str(), problem);
    return 0;
}

int critterLookAt(lua_State* state) {
    if (!lua_isnumber(state, 1))
        return luaL_error(state, "critter_look_at: first arg must be critter id");
    const bool targetGiven = lua_isnumber(state, 2);
    Critter* critter = critterOfId(state, 1);
    if (!critter) {
        luaScriptPrintf("critter_look_at(%d %d) - 1st critter does not exist\n", luaToInt(state, 1),
                        targetGiven ? luaToInt(state, 2) : 0);
        return 0;
    }
    // No second argument and an id that names nobody both give null. It is stored all the same, so
    // critter_look_at(7) clears the target that an earlier call set.
    Critter* target = targetGiven ? critterOfId(state, 2) : nullptr;
    critter->scriptLookAtTarget = target;
    return 0;
}

int activateInvention(lua_State* state) {
    if (!lua_isnumber(state, 1))
        return luaL_error(state, "activate_invention: first arg must be critter id");
    if (!lua_isstring(state, 2))
        return luaL_error(state, "activate_invention: second arg must be string");
    Critter* critter = critterOfId(state, 1);
    if (!critter) {
        luaScriptPrintf("activate_invention: critter id %d invalid\n", luaToInt(state, 1));
        return 0;
    }
    critter->activateInvention(lua_tostring(state, 2));
    return 0;
}

int deactivateInvention(lua_State* state) {
    if (!lua_isnumber(state, 1))
        return luaL_error(state, "deactivate_invention: first arg must be critter id");
    Critter* critter = critterOfId(state, 1);
    if (!critter) {
        luaScriptPrintf("deactivate_invention: critter id %d invalid\n", luaToInt(state, 1));
        return 0;
    }
    critter->deactivateInvention();
    return 0;
}

int setSolid(lua_State* state) {
    // Tested before the type so that a call without arguments gets a message of its own.
    if (lua_gettop(state) == 0)
        return luaL_error(state, "set_solid: needs a critter as a parameter");
    if (!lua_isnumber(state, 1))
        return luaL_error(state, "set_solid: first arg must be critter id");
    Critter* critter = critterOfId(state, 1);
    if (!critter) {
        luaScriptPrintf("set_solid: critter id %d invalid\n", luaToInt(state, 1));
        return 0;
    }
    // Solid unless the script says otherwise: set_solid(7) turns it on, while (7, false) and (7,
    // 0) turn it off. Values of other types, nil and the string "0" among them, leave it on.
    bool solid = true;
    if (lua_isboolean(state, 2))
        solid = lua_toboolean(state, 2) != 0;
    else if (lua_type(state, 2) == LUA_TNUMBER)
        solid = lua_tonumber(state, 2) != 0;
    critter->solid = solid;
    // A character that is not solid can be neither hurt nor targeted; making it solid again
    // reverts both.
    critter->invulnerable = !solid;
    // Switched off in both directions, so making the character solid again does not bring the
    // flash back.
    critter->flashEnabled = false;
    // Overwrites what disableTarget() or enableTarget() set before, so a script that wants a solid
    // character without targeting must call disableTarget() after this.
    critter->targetable = solid;
    return 0;
}

int killAll(lua_State* state) {
    if (!lua_isstring(state, 1))
        return luaL_error(state, "kill_all: invalid species name - must be a string");
    const char* name = lua_tostring(state, 1);
    Species* species = findSpecies(name);
    // An unknown species is a message here and not a script error, unlike in makeCritter().
    if (!species) {
        luaScriptPrintf("kill_all: species %s not found\n", name);
        return 0;
    }
    species->genocide();
    return 0;
}

int isCritterLive(lua_State* state) {
    luaL_checktype(state, 1, LUA_TNUMBER);
    Critter* critter = critterOfId(state, 1);
    if (!critter)
        return 0;
    // There are three answers: no result for a character that does not exist, -1 for one with
    // `noTouchDamage` set, and 1 otherwise. Lua treats -1 as true, so a script has to compare the
    // number and not just test it.
    lua_pushnumber(state, critter->noTouchDamage ? -1 : 1);
    return 1;
}

namespace {

int setTargetable(lua_State* state, bool targetable, const char* missingLine) {
    luaL_checktype(state, 1, LUA_TNUMBER);
    Critter* critter = critterOfId(state, 1);
    if (!critter) {
        // The line is passed as an argument and not as the format, so a percent sign in it would
        // be printed as it is.
        luaScriptPrintf("%s", missingLine);
        return 0;
    }
    critter->targetable = targetable;
    // Hands the id back, so a script can pass the call's result straight to another function; a
    // missing character gives no result.
    lua_pushvalue(state, 1);
    return 1;
}

}  // namespace

int disableTarget(lua_State* state) {
    return setTargetable(state, false,
                         "Warning: could not disable targeting on critter because critter does not exist\n");
}

int enableTarget(lua_State* state) {
    return setTargetable(state, true,
                         "Warning: could not enable targeting on critter because critter does not exist\n");
}

int resetNavigation(lua_State* state) {
    Critter* critter = nullptr;
    const char* locatorName = nullptr;
    vorn::NodeGraph* graph = nullptr;
    for (int index = 1; index <= lua_gettop(state); ++index) {
        const int type = lua_type(state, index);
        // The arguments may come in any order because each is told by its type. A number that
        // names nobody leaves `critter` null, so a later number is tried as well.
        if (type == LUA_TNUMBER && !critter)
            critter = critterOfId(state, index);
        else if (type == LUA_TSTRING && !locatorName)
            locatorName = lua_tostring(state, index);
        else if (type == LUA_TUSERDATA && !graph)
            graph = extractLocalGraphFromStack(state, index);
    }
    // Covers both a call without a number and one whose ids name nobody.
    if (!critter)
        return luaL_error(state, "reset_navigation: needs a critter id");
    const char* speciesName = critter->getSpecies().name.c_str();
    // Without a locator the character looks for its navigation cell itself; with one, the
    // locator's position decides the cell.
    if (!locatorName) {
        luaScriptPrintf("Resetting navigation for %s...\n", speciesName);
        critter->findCurrentNavCell();
        return 0;
    }
    // Looked up before the second message is printed, so that line appears when there is a locator
    // to reset to.
    vorn::LocatorNode* locator = findLocatorNode(graph, locatorName);
    if (!locator)
        return luaL_error(state, "reset_navigation (%s, %s): Locator not found\n", speciesName, locatorName);
    luaScriptPrintf("Resetting navigation for %s to %s...\n", speciesName, locatorName);
    critter->findAndSetNavCell(locator->getWorldPosition());
    return 0;
}

}  // namespace game
