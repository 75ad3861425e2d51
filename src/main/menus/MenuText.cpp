/*
 * Looks up menu texts and wraps the world's menu cell and screen fader so that callers need no
 * null checks. Absent tables, worlds or faders give a fallback value instead of an error.
 */
#include "main/menus/MenuText.h"

#include "elem/vorn/script/ConfigTable.h"
#include "elem/vorn/script/GameStateVar.h"
#include "elem/vorn/world/Fader.h"
#include "elem/vorn/world/Sim.h"
#include "main/framework/Globals.h"

namespace game {

std::string helpTextAt(const char* path, const char* fallback) {
    vorn::ConfigTable table;
    if (!path || !table.findTable(path))
        return fallback ? fallback : "";
    return table.getString("text", fallback ? fallback : "");
}

std::string genericHelpText(const char* key) {
    const std::string path = std::string("helptext.generic.") + (key ? key : "");
    // A missing entry shows its own path, such as `helptext.generic.mnu_back`.
    return helpTextAt(path.c_str(), path.c_str());
}

plim::CellID menuCellID() {
    if (!vorn::g_sim || !globals.menuCell)
        return plim::CellID::INVALID;
    return vorn::g_sim->getCellID(globals.menuCell);
}

void fadeScreen(bool out, float seconds) {
    vorn::Fader* fader = vorn::g_sim ? vorn::g_sim->fader : nullptr;
    if (!fader)
        return;
    if (out)
        fader->fadeOut(seconds, kesh::Color4f::BLACK);
    else
        fader->fadeIn(seconds, kesh::Color4f::BLACK);
}

bool screenFadeComplete() {
    // No fader counts as complete; otherwise menus that wait for a fade would never move on.
    return !vorn::g_sim || !vorn::g_sim->fader || vorn::g_sim->fader->fadeComplete();
}

bool controllerIgnoredByScript() {
    static vorn::GameStateVar variable("ignoreController");
    // A negative value does not block input here, whereas `isControllerIgnored` blocks on any
    // value but 0.
    return variable.get() > 0;
}

}  // namespace game
