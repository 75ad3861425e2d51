#include "main/framework/DriveScript.h"

#include "elem/gorel/Device.h"
#include "elem/kesh/math/Scalar.h"
#include "elem/vorn/debug/Menu.h"
#include "elem/vorn/script/Lua.h"
#include "elem/vorn/script/LuaHost.h"
#include "elem/vorn/world/Camera.h"
#include "elem/vorn/world/CameraStack.h"
#include "main/critter/Critter.h"
#include "main/critter/Species.h"
#include "main/devtools/CheatHandler.h"
#include "main/devtools/DebugMenu.h"
#include "main/framework/Globals.h"
#include "main/frontend/FrontEnd.h"
#include "main/hud/HudMissionPanels.h"
#include "main/hud/InGameHUD.h"
#include "main/levels/BaseLevel.h"
#include "main/levels/MenuLevel.h"
#include "main/menus/MenuTask.h"
#include "main/script/CritterCommands.h"
#include "platform/Card.h"
#include "platform/Dvd.h"
#include "platform/HostSettings.h"
#include "platform/Os.h"
#include "platform/Video.h"
#include "platform/Window.h"
#include "platform/gx/Graphics.h"

#include <lua.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <utility>

namespace game {
namespace {

/// Screenshots take this many drawn frames, so that what carries over between frames is right again.
constexpr int kShotFrames = 3;
constexpr int kDefaultPressFrames = 1;
/// Frames that `devmenu seek` presses and releases for at most: a hundred lines.
constexpr int kSeekFrames = 200;
/// Nearer to the eye than this along its view, a point is taken to be behind it.
constexpr float kNearestSeen = 0.1f;

struct ButtonName {
    std::string_view name;
    bool platform::PadReport::*button;
};
constexpr std::array kButtonNames{
    ButtonName{"A", &platform::PadReport::a},           ButtonName{"B", &platform::PadReport::b},
    ButtonName{"X", &platform::PadReport::x},           ButtonName{"Y", &platform::PadReport::y},
    ButtonName{"Z", &platform::PadReport::z},           ButtonName{"Start", &platform::PadReport::start},
    ButtonName{"DpadUp", &platform::PadReport::up},     ButtonName{"DpadDown", &platform::PadReport::down},
    ButtonName{"DpadLeft", &platform::PadReport::left}, ButtonName{"DpadRight", &platform::PadReport::right},
};

struct CardConditionName {
    std::string_view name;
    platform::CardCondition condition;
};
constexpr std::array kCardConditions{
    CardConditionName{"present", platform::CardCondition::Present},
    CardConditionName{"absent", platform::CardCondition::Absent},
    CardConditionName{"full", platform::CardCondition::Full},
    CardConditionName{"broken", platform::CardCondition::Broken},
    CardConditionName{"foreign", platform::CardCondition::Foreign},
    CardConditionName{"failing", platform::CardCondition::Failing},
};

std::string restOf(std::istringstream& words) {
    std::string rest;
    std::getline(words >> std::ws, rest);
    return rest;
}

bool readCount(std::istringstream& words, int& count) {
    return static_cast<bool>(words >> count) && count >= 0;
}

bool drawsNeeded() {
    return !platform::hostSettings().statsFile.empty();
}

/// `menu_title()` in the script's Lua: the title of the page on top, the level's menu when it is one of pages, else
/// the front end's; nil when no such page shows.
int menuTitle(lua_State* state) {
    const PageMenu* menu = nullptr;
    if (BaseLevel* level = BaseLevel::activeLevel()) {
        menu = dynamic_cast<const PageMenu*>(level->getActiveMenu());
        if (const auto* menuLevel = dynamic_cast<const MenuLevel*>(level); !menu && menuLevel)
            menu = menuLevel->getFrontEnd();
    }
    const Page* page = menu ? menu->getPage(menu->getCurrentPage()) : nullptr;
    if (page)
        lua_pushstring(state, page->getTitle());
    else
        lua_pushnil(state);
    return 1;
}

/// `critter_in_picture(id)` in the script's Lua: where the active camera draws a character's feet and the top of its
/// head, as x and y in pixels of the picture (four numbers, which may lie outside it), and then how far in front of
/// the eye the character stands, in metres along the view; nothing when the character or the camera is missing or
/// either point is behind the eye. The two points lie along the character's own up axis, so a character that is
/// upright in the world but leans in the picture is the camera's doing.
int critterInPicture(lua_State* state) {
    const Critter* critter = critterOfId(state, 1);
    const vorn::Camera* camera = vorn::activeCamera();
    if (!critter || !camera)
        return 0;
    const kesh::Vec2f& size = gorel::getRenderBufferSize();
    const kesh::Vec2f& aspect = gorel::getRenderPixelAspect();
    const float tanX = std::tan(kesh::degToRad(camera->getFOV()) / 2.0f);
    const float tanY = tanX * (size.y / size.x) * (aspect.y / aspect.x);
    const kesh::Vec3f up = critter->getOrient().transformZAxis() * critter->bodyZRadius();
    for (const kesh::Vec3f& point : {critter->getPos() - up, critter->getPos() + up}) {
        // The camera looks along its y axis with z up.
        const kesh::Vec3f seen = camera->worldToLocal(point);
        if (seen.y < kNearestSeen)
            return 0;
        lua_pushnumber(state, size.x * 0.5f * (1.0f + seen.x / (seen.y * tanX)));
        lua_pushnumber(state, size.y * 0.5f * (1.0f - seen.z / (seen.y * tanY)));
    }
    lua_pushnumber(state, camera->worldToLocal(critter->getPos()).y);
    return 5;
}

/// `eye_inside(id)` in the script's Lua: whether the active camera's eye lies inside a character, within the upright
/// ellipsoid of its collision radius and half its height about its position; false without the character or a camera.
int eyeInside(lua_State* state) {
    const Critter* critter = critterOfId(state, 1);
    const vorn::Camera* camera = vorn::activeCamera();
    bool inside = false;
    if (critter && camera) {
        const kesh::Vec3f from = camera->getEyePos() - critter->getPos();
        const float across = critter->getCollisionRadius();
        const float up = critter->bodyZRadius();
        inside = (from.x * from.x + from.y * from.y) / (across * across) + from.z * from.z / (up * up) < 1.0f;
    }
    lua_pushboolean(state, inside);
    return 1;
}

/// `critters_of(species)` in the script's Lua: the ids of the living critters of that species, as many numbers as
/// there are, so that a fight with a pair of bosses or one whom no generator of its own makes can be watched.
int crittersOf(lua_State* state) {
    const std::string_view species = luaL_checkstring(state, 1);
    int found = 0;
    for (const Critter* critter : Critter::getCritterList()) {
        if (critter->getHealth() > 0 && species == critter->getSpecies().name.c_str()) {
            luaL_checkstack(state, 1, "too many critters of one species");
            lua_pushnumber(state, critter->getUniqueId());
            ++found;
        }
    }
    return found;
}

/// `critter_position(id)` in the script's Lua: a character's position in the world, as x, y and z; nothing when the
/// character is missing.
int critterPosition(lua_State* state) {
    const Critter* critter = critterOfId(state, 1);
    if (!critter)
        return 0;
    const kesh::Vec3f& at = critter->getPos();
    for (const float coordinate : {at.x, at.y, at.z})
        lua_pushnumber(state, coordinate);
    return 3;
}

/// `critter_playing(id, name)` in the script's Lua: whether the character's species has the animation `name` and
/// that is the one it plays now, which is what a player watches for; false when the character is missing.
int critterPlaying(lua_State* state) {
    const Critter* critter = critterOfId(state, 1);
    const char* name = luaL_checkstring(state, 2);
    const int anim = critter ? critter->getSpecies().findAnim(name) : critteranim::None;
    lua_pushboolean(state, anim != critteranim::None && critter->getAnimId() == anim);
    return 1;
}

/// `critter_health(id)` in the script's Lua: a character's own health, which a boss's meter shows; nothing when the
/// character is missing.
int critterHealth(lua_State* state) {
    const Critter* critter = critterOfId(state, 1);
    if (!critter)
        return 0;
    lua_pushnumber(state, critter->getHealth());
    return 1;
}

/// `party_health()` in the script's Lua: the health that the children share, and its most.
int partyHealth(lua_State* state) {
    lua_pushnumber(state, globals.getGroupHealth());
    lua_pushnumber(state, globals.maxGroupHealth);
    return 2;
}

/// The count still to go on the HUD's item counter, or nil while the HUD has none.
int hudCount(lua_State* state) {
    const InGame_HUD* hud = InGame_HUD::getGlobalInGameHUD();
    if (const HUD_ItemCounter* counter = hud ? hud->getItemCounter() : nullptr)
        lua_pushinteger(state, counter->getRemaining());
    else
        lua_pushnil(state);
    return 1;
}

/// The most Lua instructions that one line may run, so that a line that loops for ever ends the run: some seconds on
/// a slow machine, far more than any line needs.
constexpr int kInstructionsPerLine = 20'000'000;
constexpr int kInstructionsPerHook = 10'000;
int s_instructionsLeft = 0;

/// Once the line has used up its instructions, raises an error at each instruction that follows, so that a `pcall`
/// in the line cannot keep it going.
void countInstructions(lua_State* state, lua_Debug*) {
    s_instructionsLeft -= kInstructionsPerHook;
    if (s_instructionsLeft > 0)
        return;
    lua_sethook(state, countInstructions, LUA_MASKCOUNT, 1);
    luaL_error(state, "the line ran away");
}

/// What the script's Lua can see beyond the game's own bindings.
void addScriptBindings(lua_State* state) {
    lua_pushcfunction(state, critterPosition);
    lua_setfield(state, LUA_GLOBALSINDEX, "critter_position");
    lua_pushcfunction(state, critterHealth);
    lua_setfield(state, LUA_GLOBALSINDEX, "critter_health");
    lua_pushcfunction(state, critterPlaying);
    lua_setfield(state, LUA_GLOBALSINDEX, "critter_playing");
    lua_pushcfunction(state, partyHealth);
    lua_setfield(state, LUA_GLOBALSINDEX, "party_health");
    lua_pushcfunction(state, menuTitle);
    lua_setfield(state, LUA_GLOBALSINDEX, "menu_title");
    lua_pushcfunction(state, hudCount);
    lua_setfield(state, LUA_GLOBALSINDEX, "hud_count");
    lua_pushcfunction(state, critterInPicture);
    lua_setfield(state, LUA_GLOBALSINDEX, "critter_in_picture");
    lua_pushcfunction(state, eyeInside);
    lua_setfield(state, LUA_GLOBALSINDEX, "eye_inside");
    lua_pushcfunction(state, crittersOf);
    lua_setfield(state, LUA_GLOBALSINDEX, "critters_of");
}

}  // namespace

DriveScript::DriveScript(const std::string& path) : path(path) {
    std::error_code notAFile;
    std::ifstream file;
    if (std::filesystem::is_regular_file(path, notAFile))
        file.open(path, std::ios::binary);
    // One more byte than a script may hold tells a script that is too long.
    std::string text(kMaxBytes + 1, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(file.gcount()));
    if (!file.is_open() || file.bad()) {
        std::fprintf(stderr, "Cannot read the drive script %s; OSTRAVEL_DRIVE must name a readable file.\n",
                     path.c_str());
        std::exit(kFailedStatus);
    }
    if (text.size() > kMaxBytes) {
        std::fprintf(stderr, "The drive script %s is larger than %zu MB, the most that a drive script may be.\n",
                     path.c_str(), kMaxBytes >> 20);
        std::exit(kFailedStatus);
    }
    std::istringstream script(text);
    for (int number = 1; std::getline(script, text); ++number) {
        const std::size_t start = text.find_first_not_of(" \t\r");
        if (start == std::string::npos || text[start] == '#')
            continue;
        const std::size_t end = text.find_last_not_of(" \t\r");
        lines.push_back({number, text.substr(start, end - start + 1)});
    }
}

DriveScript::~DriveScript() {
    if (gameStream)
        kesh::setDefaultRandomStream(gameStream);
}

void DriveScript::beforeFrame() {
    while (!done) {
        if (wait != Wait::None && continueWaiting())
            return;
        if (done)
            return;
        if (next == lines.size()) {
            done = true;
            return;
        }
        if (!runCommand(lines[next++]))
            return;
    }
}

void DriveScript::afterFrame() {
    if (wait == Wait::Shot && --framesLeft == 0)
        finishShot();
}

bool DriveScript::continueWaiting() {
    platform::PadReport& pad = platform::scriptedPad();
    switch (wait) {
    case Wait::None: return false;
    case Wait::Frames:
        if (framesLeft-- > 0)
            return true;
        break;
    case Wait::Press:
        if (--framesLeft > 0)
            return true;
        if (framesLeft == 0) {
            setButton(waitArgument, false, lines[next - 1]);
            return true;
        }
        break;
    case Wait::Random:
        if (framesLeft-- > 0) {
            randomInput();
            return true;
        }
        pad = {};
        break;
    case Wait::Until: {
        bool result = false;
        if (!evaluate(waitArgument, result, lines[next - 1]))
            return true;
        if (result)
            break;
        if (framesLeft-- > 0)
            return true;
        fail(lines[next - 1], "still false after the frames given");
        return true;
    }
    case Wait::Shot: return framesLeft > 0;
    case Wait::Reset:
        if (framesLeft-- > 0)
            return true;
        platform::setResetButton(false);
        break;
    case Wait::Seek: {
        // Down for a frame and up for a frame, as a hand would, until the highlight reaches the line. The line is
        // read with the button up, so that the menu is ready for the next command's press.
        const bool down = framesLeft % 2 == 1;
        if (down) {
            setButton("DpadDown", false, lines[next - 1]);
            --framesLeft;
            return true;
        }
        const char* text = devMenuText(false);
        if (text && std::string_view(text).find(waitArgument) != std::string_view::npos)
            break;
        if (framesLeft-- > 0) {
            setButton("DpadDown", true, lines[next - 1]);
            return true;
        }
        fail(lines[next - 1], "no line below the highlight holds the text");
        return true;
    }
    }
    wait = Wait::None;
    return false;
}

bool DriveScript::runCommand(const Line& line) {
    std::istringstream words(line.text);
    std::string command;
    words >> command;
    if (command == "wait") {
        if (!readCount(words, framesLeft)) {
            fail(line, "wait needs a number of frames");
            return false;
        }
        wait = Wait::Frames;
        return true;
    }
    if (command == "press")
        return press(words, line);
    if (command == "hold" || command == "release") {
        std::string name;
        words >> name;
        return setButton(name, command == "hold", line);
    }
    if (command == "stick")
        return stick(words, line);
    if (command == "random") {
        unsigned seed = 0;
        if (!(words >> seed) || !readCount(words, framesLeft)) {
            fail(line, "random needs a seed and a number of frames");
            return false;
        }
        random.seed(seed);
        wait = Wait::Random;
        return true;
    }
    if (command == "seed")
        return seed(words, line);
    if (command == "lua")
        return runLua(restOf(words), line);
    if (command == "expect") {
        bool result = false;
        if (!evaluate(restOf(words), result, line))
            return false;
        if (!result)
            fail(line, "the expression is false");
        return result;
    }
    if (command == "until") {
        if (!readCount(words, framesLeft)) {
            fail(line, "until needs a number of frames and an expression");
            return false;
        }
        waitArgument = restOf(words);
        wait = Wait::Until;
        return true;
    }
    if (command == "shot") {
        words >> waitArgument;
        if (waitArgument.empty()) {
            fail(line, "shot needs a file name");
            return false;
        }
        platform::gx::setDrawsWithheld(false);
        framesLeft = kShotFrames;
        wait = Wait::Shot;
        return true;
    }
    if (command == "cover") {
        std::string state;
        words >> state;
        if (state != "open" && state != "closed") {
            fail(line, "cover is open or closed");
            return false;
        }
        return cover(state == "open", words, line);
    }
    if (command == "card") {
        std::string state;
        words >> state;
        for (const CardConditionName& condition : kCardConditions) {
            if (condition.name == state) {
                platform::setCardCondition(condition.condition);
                return true;
            }
        }
        fail(line, "card is present, absent, full, broken, foreign or failing");
        return false;
    }
    if (command == "close")
        return close(words, line);
    if (command == "devmenu")
        return devMenu(words, line);
    if (command == "reset") {
        platform::setResetButton(true);
        framesLeft = 1;
        wait = Wait::Reset;
        return true;
    }
    fail(line, "unknown command");
    return false;
}

/// The developer menus, which no control opens: "open" shows them over the level; "page TEXT" and "line TEXT" check
/// that the title of the page on top, or its highlighted line, holds the text.
const char* DriveScript::devMenuText(bool page) {
    BaseLevel* level = BaseLevel::activeLevel();
    if (!level || !level->cheatHandler->inMenu())
        return nullptr;
    vorn::Menu* top = level->cheatHandler->getMenuStack().top();
    vorn::MenuItem* item = !top ? nullptr : page ? top : top->getSelection();
    return item ? item->getText() : "";
}

bool DriveScript::devMenu(std::istringstream& words, const Line& line) {
    std::string what;
    words >> what;
    BaseLevel* level = BaseLevel::activeLevel();
    if (!level) {
        fail(line, "devmenu needs a running level");
        return false;
    }
    if (what == "open") {
        openDebugMenu(*level->cheatHandler);
        return true;
    }
    if (what == "seek") {
        waitArgument = restOf(words);
        framesLeft = kSeekFrames;
        wait = Wait::Seek;
        return true;
    }
    if (what != "page" && what != "line") {
        fail(line, "devmenu is open, seek TEXT, page TEXT or line TEXT");
        return false;
    }
    const std::string expected = restOf(words);
    const char* text = devMenuText(what == "page");
    const std::string_view shown = text ? text : "";
    if (!text || shown.find(expected) == std::string_view::npos) {
        fail(line, "the " + what + " reads \"" + std::string(shown) + "\"");
        return false;
    }
    return true;
}

bool DriveScript::close(std::istringstream& words, const Line& line) {
    closeRetracesLeft = 0;
    if (!(words >> std::ws).eof() && !readCount(words, closeRetracesLeft)) {
        fail(line, "close takes a number of retraces");
        return false;
    }
    if (closeRetracesLeft == 0) {
        platform::window::requestClose();
        return true;
    }
    closeTimer = std::make_unique<platform::RetraceListener>([this] {
        if (--closeRetracesLeft == 0)
            platform::window::requestClose();
    });
    return true;
}

bool DriveScript::cover(bool open, std::istringstream& words, const Line& line) {
    coverRetracesLeft = 0;
    coverTimer.reset();
    if (open && !(words >> std::ws).eof() && !readCount(words, coverRetracesLeft)) {
        fail(line, "cover open takes a number of retraces");
        return false;
    }
    platform::setDiscCoverOpen(open);
    if (coverRetracesLeft > 0)
        coverTimer = std::make_unique<platform::RetraceListener>([this] {
            if (--coverRetracesLeft == 0)
                platform::setDiscCoverOpen(false);
        });
    return true;
}

bool DriveScript::press(std::istringstream& words, const Line& line) {
    words >> waitArgument;
    framesLeft = kDefaultPressFrames;
    if (!(words >> std::ws).eof() && !readCount(words, framesLeft)) {
        fail(line, "press takes a button and a number of frames");
        return false;
    }
    if (!setButton(waitArgument, true, line))
        return false;
    ++framesLeft;  // and one frame with the button up
    wait = Wait::Press;
    return true;
}

bool DriveScript::setButton(const std::string& name, bool down, const Line& line) {
    platform::PadReport& pad = platform::scriptedPad();
    if (name == "L" || name == "R") {
        (name == "L" ? pad.leftTrigger : pad.rightTrigger) = down ? platform::PadReport::kTriggerReach : 0;
        return true;
    }
    for (const ButtonName& button : kButtonNames) {
        if (button.name == name) {
            pad.*button.button = down;
            return true;
        }
    }
    fail(line, "unknown button");
    return false;
}

bool DriveScript::stick(std::istringstream& words, const Line& line) {
    std::string which;
    float x = 0, y = 0;
    words >> which >> x >> y;
    if (!words || (which != "main" && which != "c") || x < -1 || x > 1 || y < -1 || y > 1) {
        fail(line, "stick is main or c, then x and y from -1 to 1");
        return false;
    }
    platform::PadReport& pad = platform::scriptedPad();
    (which == "main" ? pad.mainStick : pad.cStick) = platform::PadStick::fromUnit(x, y);
    return true;
}

bool DriveScript::seed(std::istringstream& words, const Line& line) {
    std::uint32_t value = 0;
    if (!(words >> value)) {
        fail(line, "seed needs a number");
        return false;
    }
    std::array<std::uint32_t, kesh::RandomStream::kWordCount> seedWords;
    std::ranges::generate(seedWords, std::mt19937(value));
    auto stream = std::make_unique<kesh::RandomStream>(seedWords);
    kesh::RandomStream* replaced = kesh::setDefaultRandomStream(stream.get());
    if (!gameStream)
        gameStream = replaced;
    seededStream = std::move(stream);
    return true;
}

void DriveScript::randomInput() {
    platform::PadReport& pad = platform::scriptedPad();
    std::uniform_real_distribution<float> axis(-1.0f, 1.0f);
    std::bernoulli_distribution down(0.2);
    pad.mainStick = platform::PadStick::fromUnit(axis(random), axis(random));
    pad.cStick = platform::PadStick::fromUnit(axis(random), axis(random));
    for (const ButtonName& button : kButtonNames)
        pad.*button.button = down(random);
    pad.leftTrigger = down(random) ? platform::PadReport::kTriggerReach : 0;
    pad.rightTrigger = down(random) ? platform::PadReport::kTriggerReach : 0;
}

lua_State* DriveScript::luaState(const Line& line) {
    lua_State* state = vorn::g_LuaState;
    if (!state) {
        fail(line, "the game has no Lua state yet");
        return nullptr;
    }
    if (std::exchange(boundStateSerial, vorn::luaStateSerial()) != vorn::luaStateSerial())
        addScriptBindings(state);
    return state;
}

bool DriveScript::runLua(const std::string& chunk, const Line& line) {
    lua_State* state = luaState(line);
    if (!state)
        return false;
    const int top = lua_gettop(state);
    const bool ran = callChunk(state, chunk, 0, line);
    lua_settop(state, top);
    return ran;
}

bool DriveScript::evaluate(const std::string& expression, bool& result, const Line& line) {
    lua_State* state = luaState(line);
    if (!state)
        return false;
    const int top = lua_gettop(state);
    const bool ran = callChunk(state, "return (" + expression + ")", 1, line);
    if (ran)
        result = lua_toboolean(state, -1);
    lua_settop(state, top);
    return ran;
}

bool DriveScript::callChunk(lua_State* state, const std::string& chunk, int resultCount, const Line& line) {
    if (luaL_loadbuffer(state, chunk.data(), chunk.size(), "drive") != 0) {
        const char* message = lua_tostring(state, -1);
        fail(line, message ? message : "Lua error");
        return false;
    }
    s_instructionsLeft = kInstructionsPerLine;
    lua_sethook(state, countInstructions, LUA_MASKCOUNT, kInstructionsPerHook);
    const int called = vorn::lua_checked_call(state, 0, resultCount);
    lua_sethook(state, nullptr, 0, 0);
    if (s_instructionsLeft <= 0) {
        fail(line, "it ran for more than " + std::to_string(kInstructionsPerLine) + " Lua instructions");
        return false;
    }
    if (called == 0)
        return true;
    const char* message = lua_tostring(state, -1);
    fail(line, message ? message : "Lua error");
    return false;
}

void DriveScript::finishShot() {
    wait = Wait::None;
    if (!platform::video::saveScreenshot(waitArgument))
        fail(lines[next - 1], "the screenshot could not be written");
    if (!drawsNeeded())
        platform::gx::setDrawsWithheld(true);
}

void DriveScript::fail(const Line& line, const std::string& reason) {
    std::fprintf(stderr, "%s:%d: %s: %s\n", path.c_str(), line.number, line.text.c_str(), reason.c_str());
    status = kFailedStatus;
    done = true;
    wait = Wait::None;
}

}  // namespace game
