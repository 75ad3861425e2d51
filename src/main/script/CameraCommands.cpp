// The script functions that point the script camera and switch it off.
#include "elem/vorn/graph/LocatorNode.h"
#include "elem/vorn/world/CameraStack.h"
#include "elem/vorn/world/Coords.h"
#include "elem/vorn/world/Sim.h"
#include "main/camera/LerpCamera.h"
#include "main/critter/Critter.h"
#include "main/critter/Species.h"
#include "main/script/ScriptBindings.h"
#include "main/script/ScriptFunctions.h"

#include <lua.hpp>

#include <string>

namespace game {

namespace {

/// What the arguments of point_camera name.
struct CameraRequest {
    std::string direction;
    std::string position;
    // Set from a number that names a character. The camera is then aimed at that character, and
    // `direction` holds its species name for the messages instead of a locator's name.
    Critter* target = nullptr;
    // True once a word or a character has filled the direction, which makes the next word the
    // position.
    bool directionGiven = false;
    float seconds = 0;
    vorn::NodeGraph* graph = nullptr;
};

void printError(const CameraRequest& request, const char* error) {
    luaScriptPrintf("point_camera(%s %s) - %s\n", request.position.empty() ? "<nil>" : request.position.c_str(),
                    request.direction.empty() ? "<nil>" : request.direction.c_str(), error);
}

void readWords(CameraRequest& request, std::string_view text) {
    if (text == "wait")
        return;
    // "door window" gives the direction "door" and the position "window"; a further word would
    // replace the position.
    forEachWord(text, [&request](std::string_view word) {
        if (word.empty() || word == "wait")
            return;
        if (!request.directionGiven) {
            request.direction = word;
            request.directionGiven = true;
        } else {
            request.position = word;
        }
    });
}

/// False when a character id names nobody, which ends the call.
bool readArguments(lua_State* state, CameraRequest& request) {
    const int count = lua_gettop(state);
    for (int i = 1; i <= count; ++i) {
        if (lua_type(state, i) == LUA_TSTRING) {
            readWords(request, lua_tostring(state, i));
        } else if (lua_type(state, i) == LUA_TNUMBER) {
            // A number is a character id while no direction is known, and the seconds afterwards:
            // (12, 3) aims at character 12 with 3 seconds, and ("door", 3) aims at the locator
            // "door" with 3 seconds.
            if (!request.directionGiven && !request.target) {
                request.target = Critter::findCritter(static_cast<std::uint32_t>(luaToInt(state, i)));
                if (!request.target) {
                    printError(request, "No direction locator given");
                    return false;
                }
                request.direction = request.target->getSpecies().name.c_str();
                request.directionGiven = true;
            } else {
                request.seconds = static_cast<float>(lua_tonumber(state, i));
            }
        } else if (lua_type(state, i) == LUA_TUSERDATA && !request.graph) {
            request.graph = extractLocalGraphFromStack(state, i);
        }
    }
    return true;
}

}  // namespace

int pointCamera(lua_State* state) {
    CameraRequest request;
    if (!readArguments(state, request))
        return 0;
    if (!request.directionGiven) {
        printError(request, "No direction locator given");
        return 0;
    }
    const vorn::LocatorNode* direction = nullptr;
    if (!request.target) {
        // Both locators are looked up before the script camera is fetched, so a name that is not
        // found leaves the camera as it was.
        direction = findLocatorNode(request.graph, request.direction.c_str());
        if (!direction) {
            printError(request, "Could not find direction locator");
            return 0;
        }
    }
    const vorn::LocatorNode* position = nullptr;
    if (!request.position.empty()) {
        position = findLocatorNode(request.graph, request.position.c_str());
        if (!position) {
            printError(request, "Could not find position locator");
            return 0;
        }
    }
    // Asked before getScriptCamera() is called, so that it tells what the script found. With no
    // active camera there is no view to blend from, and the seconds are dropped.
    const bool noCamera = !vorn::activeCamera();
    if (noCamera)
        request.seconds = 0;
    LerpCamera* camera = getScriptCamera();
    // The script camera starts at the player, in the player's cell, before the goal position is
    // read from it below.
    if (noCamera && vorn::g_sim && vorn::g_sim->activePlayer) {
        const vorn::Thing& child = *vorn::g_sim->activePlayer;
        camera->warp(child.getPos(), camera->getOrient(), child.getCell());
    }
    // Without a position locator the camera keeps the goal position that it has.
    const kesh::Vec3f goal = position ? position->getWorldPosition() : camera->getGoalPosition();
    // This branch has to return: with a character as the target no direction locator was looked
    // up, and `direction` is still null.
    if (request.target) {
        camera->setGoal(goal, request.target, request.seconds, false);
        return 0;
    }
    // A locator exactly at the goal position gives a zero vector, which has no direction to
    // normalize, so the camera then keeps its goal orientation.
    const kesh::Vec3f look = direction->getWorldPosition() - goal;
    const kesh::Quat4f facing =
        look == kesh::Vec3f::zero ? camera->getGoalOrientation() : vorn::coords::orient(look.normalized(), 0.0f);
    camera->setGoal(goal, facing, request.seconds, false);
    return 0;
}

int disableCamera(lua_State*) {
    // Deleting null does nothing, so a null result from findScriptCamera() needs no check here.
    delete findScriptCamera();
    return 0;
}

}  // namespace game
