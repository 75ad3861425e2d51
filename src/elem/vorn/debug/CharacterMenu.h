// The character preview tool of the debug menus: stand a figure in the level and loop any of its animations.
#pragma once

#include "elem/kesh/util/FString.h"
#include "elem/kesh/util/WeakPtr.h"
#include "elem/vorn/debug/Menu.h"

#include <memory>
#include <vector>

namespace vorn {

class AdvancedMenu;
class CharacterMenu;
class PreviewThing;
struct PreviewThingInfo;

/// A resource by name, with the places in the playlist at which it was chosen: "walk [1, 3]".
class OrderedItem : public MenuItem {
public:
    explicit OrderedItem(const char* name);

    void appendOrder(int n);
    void clearOrder();
    const char* getName() const { return name.c_str(); }
    bool isOrdered() const { return !order.empty(); }

private:
    kesh::FString<100> name;
    kesh::FString<100> order;
};

/// One body of the catalogue; expanding it lists the body's animations.
class AnimMenu : public OrderedItem {
public:
    AnimMenu(const char* bodyName, CharacterMenu* owner);

    /// Stays open while any animation of its own is in the playlist.
    bool onExpandCollapse(bool expand) override;
    void buildAnimList();

    static void addBodyCallback(MenuItem* item, void* bodyItem);
    static void addAnimCallback(MenuItem* item, void* bodyItem);

private:
    CharacterMenu* owner;
};

/// "Character preview...": expanding it stands a figure before the camera and lists the catalogue's bodies.
class CharacterMenu : public MenuItem {
public:
    CharacterMenu();
    ~CharacterMenu() override;

    bool onExpandCollapse(bool expand) override;
    /// In front of the active camera's focus, on the ground; the figure stays put without a camera.
    void resetPosition();
    /// Replaces the body shown.
    void addBody(OrderedItem* item);
    /// To the playlist of every body.
    void addAnim(OrderedItem* item);
    void clearAnims();
    void clearBodies();
    /// Pushes the advanced page over this item's page.
    void popupAdvancedMenu();
    /// Starts a test effect on the first body.
    void doDebugThing();

    PreviewThing* getPreviewThing() const { return previewThing.get(); }
    AdvancedMenu* getAdvancedMenu() const { return advancedMenu.get(); }
    PreviewThingInfo* getInfo() const { return info.get(); }
    bool hasBody() const { return !bodies.empty(); }

    static void clearAnimsCallback(MenuItem* item, void* menu);
    static void toggleBlendingCallback(MenuItem* item, void* flag);

private:
    void destroyPreview();

    kesh::WeakPtr<PreviewThing> previewThing;  ///< the world deletes it with the level, whoever is first
    kesh::ref<AdvancedMenu> advancedMenu;
    std::unique_ptr<PreviewThingInfo> info;
    std::vector<kesh::ref<OrderedItem>> animations;  ///< in playlist order
    std::vector<kesh::ref<OrderedItem>> bodies;
    int blend = 0;
};

}  // namespace vorn
