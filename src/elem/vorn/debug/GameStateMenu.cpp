#include "elem/vorn/debug/GameStateMenu.h"

#include "elem/kesh/memory/StackMem.h"
#include "elem/kesh/util/FString.h"
#include "elem/records/LevelResource.h"
#include "elem/records/MetaInfoResource.h"
#include "elem/vorn/audio/DynamicMusic.h"
#include "elem/vorn/graph/EffectGraph.h"
#include "elem/vorn/graph/NodeGraph.h"
#include "elem/vorn/nodes/SharedValueNodes.h"
#include "elem/vorn/resource/FindResource.h"
#include "elem/vorn/resource/ResourceCaches.h"
#include "elem/vorn/script/SharedValue.h"
#include "elem/vorn/world/Sim.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace vorn {
namespace {

constexpr float kStepsPerSecond = 5;
constexpr int kMinExponent = -3, kMaxExponent = 3;
constexpr std::string_view kCutScenePrefix = "movies/scenes/";

/// A shared value shown live, and edited with the stick: sideways steps it, up and down change the step tenfold.
class SharedValueItem : public MenuItem, public SharedValueListener {
public:
    explicit SharedValueItem(const char* valueName) : name(valueName), value(SharedValue::findOrCreate(valueName)) {
        if (value)
            value->addListener(this);
        selectCallback = svSelect;
        sharedValueChanged();
    }

    ~SharedValueItem() override {
        if (value)
            value->removeListener(this);
    }

    void sharedValueChanged() override { setText("%s: %f", name.c_str(), static_cast<double>(current())); }
    void sharedDisconnect() override { value = nullptr; }

    static void svSelect(MenuItem* item, void*) {
        auto* self = static_cast<SharedValueItem*>(item);
        Menu* page = self->getTopMenu();
        if (!page)
            return;
        self->editValue = self->current();
        self->xRest = self->yRest = 0;
        page->grabInput(svInput, self);
        self->colorIndex = MenuRenderAttr::kEditing;
    }

    static void svInput(const MenuInput* input, void* item) {
        auto* self = static_cast<SharedValueItem*>(item);
        const kesh::ref<MenuItem> hold(self);
        if (input->cancel)
            self->editValue = self->current();
        else if (!input->ok && !input->okNeg)
            return self->step(*input);
        self->finish();
    }

private:
    float current() const { return value ? value->value : 0.0f; }

    void step(const MenuInput& input) {
        xRest += input.x * input.dt * kStepsPerSecond;
        yRest += input.y * input.dt * kStepsPerSecond;
        const float n = std::trunc(xRest), m = std::trunc(yRest);
        xRest -= n;
        yRest -= m;
        exponent = std::clamp(exponent + static_cast<int>(m), kMinExponent, kMaxExponent);
        const float stepSize = std::pow(10.0f, static_cast<float>(exponent));
        editValue += stepSize * n;
        setText("%s: %f (x%g)", name.c_str(), static_cast<double>(editValue), static_cast<double>(stepSize));
    }

    void finish() {
        if (Menu* page = getTopMenu()) {
            page->releaseInput();
            onHighlight(page->getSelection() == this);
        }
        if (value)
            value->set(editValue);
        else
            sharedValueChanged();
    }

    kesh::FString<100> name;
    SharedValue* value;
    float editValue = 0;
    int exponent = 0;
    float xRest = 0, yRest = 0;
};

class GameStateVarList : public MenuItem {
public:
    explicit GameStateVarList(bool referencedOnly)
        : MenuItem(referencedOnly ? "Referenced in current level..." : "All variables..."),
          referencedOnly(referencedOnly) {
        selectCallback = subMenuCallback;
    }

    bool onExpandCollapse(bool expand) override {
        clearChildren();
        if (!expand)
            return false;
        if (referencedOnly)
            listReferenced();
        else
            listAll();
        return true;
    }

private:
    void listAll() {
        kesh::StackArray<const char*> names;
        SharedValue::getSharedNames(&names);
        for (const char* name : names)
            addChild(new SharedValueItem(name));
        if (children.empty())
            lineItem("None defined");
        else
            sortChildren();
    }

    void listReferenced() {
        std::set<SharedValue*> values;
        getSharedFromNodeGraph(g_sim->levelGraph, values);
        for (const EffectGraph* effect : g_sim->effectGraphs)
            getSharedFromNodeGraph(effect, values);
        values.erase(nullptr);
        for (const SharedValue* value : values)
            addChild(new SharedValueItem(value->getName()));
        if (children.empty())
            lineItem("None referenced");
        else
            sortChildren();
    }

    bool referencedOnly;
};

/// The request outlives the menu that posts it.
LevelSwitchRequest& switchRequest() {
    static LevelSwitchRequest s_request;
    return s_request;
}

}  // namespace

void getSharedFromNodeGraph(const NodeGraph* graph, std::set<SharedValue*>& values) {
    if (!graph)
        return;
    for (Node* node : graph->getNodes()) {
        if (!node)
            continue;
        if (const LatchNode* latch = node->isLatchNode()) {
            values.insert(latch->getSharedValue());
        } else if (const GameStateNode* state = node->isGameStateNode()) {
            for (int slot = 0; slot < GameStateNode::kSlotCount; ++slot)
                values.insert(state->getSharedValue(slot));
        }
    }
}

GameStateMenu::GameStateMenu() : MenuItem("GameState variables...") {
    selectCallback = subMenuCallback;
}

bool GameStateMenu::onExpandCollapse(bool expand) {
    clearChildren();
    if (!expand)
        return false;
    addChild(new GameStateVarList(true));
    addChild(new GameStateVarList(false));
    return true;
}

LevelMenu::LevelMenu() : MenuItem("Change level...") {
    selectCallback = subMenuCallback;
    dbgLoadResourceFile("levellist.res");
    const auto* catalogue = findResource<plim::MetaInfoResource>("levellist");
    if (!catalogue)
        return;
    tree = std::make_unique<LevelTree>();
    tree->name = "levels";
    for (const plim::MetaInfoResource::ResourceInfo& entry : catalogue->resources()) {
        if (entry.type != plim::LevelResource::kTypeCode)
            continue;
        const std::string_view fullName = entry.name.get();
        const std::size_t lastSlash = fullName.rfind('/');
        LevelTree* folder = tree.get();
        std::string_view path =
            lastSlash == std::string_view::npos ? std::string_view() : fullName.substr(0, lastSlash);
        while (!path.empty()) {
            const std::size_t slash = path.find('/');
            const std::string part(path.substr(0, slash));
            path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
            if (part == "levels")
                continue;
            std::unique_ptr<LevelTree>& sub = folder->subFolders[part];
            if (!sub) {
                sub = std::make_unique<LevelTree>();
                sub->name = part;
            }
            folder = sub.get();
        }
        const std::string_view display =
            lastSlash == std::string_view::npos ? fullName : fullName.substr(lastSlash + 1);
        folder->levels.emplace(std::string(display), std::string(fullName));
    }
}

LevelMenu::~LevelMenu() {
    clearChildren();
}

void LevelMenu::addFolderContents(MenuItem* item, LevelTree& folder) {
    for (auto& [name, sub] : folder.subFolders) {
        MenuItem* line = item->lineItem("+%s", name.c_str());
        line->colorIndex = line->fixedColor = MenuRenderAttr::kParent;
        line->selectCallback = subDirCallback;
        line->selectData = sub.get();
    }
    for (const auto& level : folder.levels) {
        MenuItem* line = item->lineItem("%s", level.first.c_str());
        line->selectCallback = changeLevelCallback;
        line->selectData = const_cast<char*>(level.second.c_str());
    }
}

bool LevelMenu::onExpandCollapse(bool expand) {
    clearChildren();
    if (!expand) {
        setText("Change level...");
        return false;
    }
    if (tree)
        addFolderContents(this, *tree);
    else
        lineItem("Couldn't get level list resource.");
    return true;
}

void LevelMenu::subDirCallback(MenuItem* item, void* data) {
    auto& folder = *static_cast<LevelTree*>(data);
    if (!item->getChildren().empty()) {
        item->clearChildren();
        item->setText("+%s", folder.name.c_str());
        return;
    }
    addFolderContents(item, folder);
    item->setText("-%s", folder.name.c_str());
}

void LevelMenu::changeLevelCallback(MenuItem* item, void* resourceName) {
    const std::string_view name = static_cast<const char*>(resourceName);
    LevelSwitchRequest& request = switchRequest();
    const bool cutScene = name.starts_with(kCutScenePrefix);
    request.cutScene = cutScene ? kesh::PathString(name) : kesh::PathString();
    request.level = cutScene ? kesh::PathString() : kesh::PathString(name);
    request.location = kesh::PathString();
    g_sim->signals.pendingLevelSwitch = &request;
    DynamicMusic::stopMusic(0);
    if (Menu* page = item->getTopMenu()) {
        const kesh::ref<Menu> hold(page);
        page->getStack()->removeMenu(hold);
    }
}

}  // namespace vorn
