/*
 * Builds the developer page with its expandable lines and carries out what they select. The
 * expandable lines make their children on expanding and drop them on collapsing, while the page
 * itself is made once by openDebugMenu and kept on the handler's stack. Callbacks are static
 * functions that receive the selected line, so they reach the handler by walking up from that line
 * or through its menu. Leaving the menu is a change of the handler's mode, and a reload is a
 * request left with vorn::g_sim, which must exist when the page is built.
 */
#include "main/devtools/DebugMenu.h"

#include "elem/kesh/util/DebugOption.h"
#include "elem/records/SoundDataResource.h"
#include "elem/vorn/audio/Sound.h"
#include "elem/vorn/debug/CharacterMenu.h"
#include "elem/vorn/debug/GameStateMenu.h"
#include "elem/vorn/debug/NodeGraphMenu.h"
#include "elem/vorn/graph/NodeGraph.h"
#include "elem/vorn/resource/FindResource.h"
#include "elem/vorn/world/CameraStack.h"
#include "elem/vorn/world/Sim.h"
#include "main/devtools/CheatHandler.h"
#include "main/framework/Game.h"

#include <cstdint>

namespace game {
namespace {

// The null ends the list for the loop in SoundMenu. Each name serves both as the line's text and
// as the key by which playSoundCallback finds the resource.
constexpr const char* kTestSounds[] = {"special/scottish", nullptr};

/// Closing the menus: back to the free camera when there is one, else to watching for the sequence.
void leaveMenuMode(CheatHandler* handler) {
    if (handler)
        handler->mode = handler->freeCamera ? CheatHandler::Mode::FreeCamera : CheatHandler::Mode::Watching;
}

// Climbs the parents until one of them is a DebugMenu. The result is null for a line outside such
// a page, which leaveMenuMode accepts.
CheatHandler* handlerOf(vorn::MenuItem* item) {
    for (vorn::MenuItem* at = item; at; at = at->getParent())
        if (auto* page = dynamic_cast<DebugMenu*>(at))
            return page->getHandler();
    return nullptr;
}

void writeOptionLine(vorn::MenuItem* item, const kesh::DebugOptionShared& option) {
    // The names are stored from the option's minimum upwards: with a minimum of -1, the value 1
    // has the name at index 2.
    const int index = option.value - option.minimum;
    if (option.valueNames)
        item->setText("%.60s: %s", option.name, option.valueNames[index]);
    else
        item->setText("%.60s: %d", option.name, option.value);
}

/// A player location of one level graph. A new level's graph may take the address of the old one, so the line knows
/// its graph by a weak pointer.
class TeleportItem : public vorn::MenuItem {
public:
    TeleportItem(const char* name, vorn::NodeGraph* graph) : MenuItem(name), graph(graph) {
        selectCallback = TeleportMenu::teleportCallback;
        selectData = graph;
    }

    // A null level graph is turned down first, because an emptied weak pointer would otherwise
    // compare equal to it.
    bool isOf(const vorn::NodeGraph* levelGraph) const { return levelGraph && graph.get() == levelGraph; }

private:
    kesh::WeakPtr<vorn::NodeGraph> graph;
};

// The simulation is handed the address of this request, so it has to outlive the callback that
// fills it in. Every reload overwrites the same object.
vorn::LevelSwitchRequest& reloadRequest() {
    static vorn::LevelSwitchRequest s_request;
    return s_request;
}

}  // namespace

const char* getBuildString() {
    return "Wendle build #442 (41108 Release)";
}

bool SubMenu::onExpandCollapse(bool expand) {
    if (expand)
        buildSubMenu();
    else
        clearSubMenu();
    // The result is the line's new expanded state; DebugMenu::cancelCallback stores it in just
    // that way.
    return expand;
}

TeleportMenu::TeleportMenu() : SubMenu("Teleport player...") {
    selectCallback = subMenuCallback;
}

void TeleportMenu::buildSubMenu() {
    vorn::NodeGraph* graph = vorn::g_sim->levelGraph;
    // Without a level graph the line expands to nothing at all; the text about missing nodes is
    // for a graph that has none.
    if (!graph)
        return;
    for (vorn::Node* node : graph->getNodes())
        if (node && node->isPlayerLocationNode())
            addChild(new TeleportItem(node->name(), graph));
    if (getChildren().empty())
        lineItem("No PlayerLocation nodes in level");
    else
        sortChildren();
}

void TeleportMenu::teleportCallback(vorn::MenuItem* item, void*) {
    // The cast holds because this callback is set in the constructor of TeleportItem. The graph is
    // checked before the jump, since a line can outlast the level it was listed for.
    if (!static_cast<TeleportItem*>(item)->isOf(vorn::g_sim->levelGraph))
        return;
    vorn::g_sim->triggerNamedTeleport(item->getText());
    leaveMenuMode(handlerOf(item));
    if (vorn::g_sim->cameraStack)
        vorn::g_sim->cameraStack->reactivateDefaultCamera();
}

SoundMenu::SoundMenu() : SubMenu("Test Sound...") {
    selectCallback = subMenuCallback;
}

void SoundMenu::buildSubMenu() {
    for (const char* const* name = kTestSounds; *name; ++name)
        lineItem("%s", *name)->selectCallback = playSoundCallback;
    sortChildren();
}

void SoundMenu::playSoundCallback(vorn::MenuItem* item, void*) {
    if (const auto* sound = vorn::findResource<plim::GameCubeSoundDataResource>(item->getText()))
        vorn::Sound::playAndRelease(sound, 0, nullptr, kesh::Vec3f::zero);
}

DebugOptionsMenu::DebugOptionsMenu() : SubMenu("Debug options...") {
    selectCallback = subMenuCallback;
}

void DebugOptionsMenu::buildSubMenu() {
    for (int i = 0; i < kesh::DebugOption::getSharedCount(); ++i) {
        kesh::DebugOptionShared* option = kesh::DebugOption::getShared(i);
        if (!option || option->hidden)
            continue;
        auto* line = new MenuItem();
        line->selectCallback = selectOption;
        line->selectNegCallback = selectNegOption;
        // Both directions get the same shared option, so the two callbacks change one value and
        // then rewrite the line they were called with.
        line->selectData = line->selectNegData = option;
        writeOptionLine(line, *option);
        addChild(line);
    }
    sortChildren();
}

void DebugOptionsMenu::selectOption(vorn::MenuItem* item, void* option) {
    auto& shared = *static_cast<kesh::DebugOptionShared*>(option);
    // The step has to come before the text is written, or the line would show the old value.
    ++shared;
    writeOptionLine(item, shared);
}

void DebugOptionsMenu::selectNegOption(vorn::MenuItem* item, void* option) {
    auto& shared = *static_cast<kesh::DebugOptionShared*>(option);
    --shared;
    writeOptionLine(item, shared);
}

DebugMenu::DebugMenu(CheatHandler* handler) : handler(handler) {
    setTitle(getBuildString());
    // The qualifier is needed: inside this class the plain name means the static function, which
    // hides the base member of that name.
    Menu::cancelCallback = &DebugMenu::cancelCallback;
    addChild(new vorn::LevelMenu());
    kesh::FString<100> reload;
    // The name in this line is fixed when the page is made, whereas reloadCurrentLevel reads the
    // level's name at the moment of selection.
    reload.printf("Reload level: %s", vorn::g_sim->levelName.c_str());
    MenuItem* plainReload = lineItem("%s", reload.c_str());
    plainReload->selectCallback = reloadCurrentLevel;
    MenuItem* resetReload = lineItem("Reset all gamestates and reload current level");
    resetReload->selectCallback = reloadCurrentLevel;
    // The number 1 travels inside the pointer itself and is never followed as an address;
    // reloadCurrentLevel compares it with exactly 1.
    resetReload->selectData = reinterpret_cast<void*>(std::intptr_t{1});
    addChild(new TeleportMenu());
    addChild(new vorn::CharacterMenu());
    addChild(new SoundMenu());
    addChild(new DebugOptionsMenu());
    addChild(new vorn::GameStateMenu());
    addChild(new vorn::NodeGraphMenu(vorn::g_sim->levelGraph, kesh::FString<100>("Level NodeGraph debug...")));
    // The pointer is kept because cancelCallback has to collapse this one line by hand.
    dynGraphs = new vorn::DynGraphMenu();
    addChild(dynGraphs);
    lineItem("Memory allocation report")->selectCallback = dumpMemoryReport;
}

void DebugMenu::cancelCallback(vorn::MenuItem* item, void*) {
    auto* page = dynamic_cast<DebugMenu*>(item->getMenu());
    if (!page)
        return;
    vorn::DynGraphMenu* dynamic = page->dynGraphs;
    // The page stays on the stack after a cancel, so the dynamic graph list is collapsed now and
    // would otherwise keep its old children until the next visit. Its highlight is then set again
    // to match whether it is the selected line.
    dynamic->expanded = dynamic->onExpandCollapse(false);
    dynamic->onHighlight(page->getSelection() == dynamic);
    leaveMenuMode(page->handler);
}

void reloadCurrentLevel(vorn::MenuItem*, void* data) {
    vorn::LevelSwitchRequest& request = reloadRequest();
    request.cutScene = kesh::PathString();
    request.level = vorn::g_sim->levelName.c_str();
    request.location = kesh::PathString();
    // The clearing is done before the request is posted, so the reload starts from cleared states.
    if (reinterpret_cast<std::intptr_t>(data) == 1) {
        clearGameStates();
        clearAllPersistentData();
    }
    vorn::g_sim->signals.pendingLevelSwitch = &request;
}

void dumpMemoryReport(vorn::MenuItem*, void*) {}

void openDebugMenu(CheatHandler& handler) {
    vorn::MenuStack& stack = handler.getMenuStack();
    if (stack.empty())
        stack.pushMenu(kesh::ref<vorn::Menu>(new DebugMenu(&handler)));
    // The mode is set even when the page already exists, since cancelling changes the mode and
    // leaves the stack filled.
    handler.mode = CheatHandler::Mode::Menu;
}

}  // namespace game
