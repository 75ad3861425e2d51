// A ring of menu items turned round fixed positions that an artist placed as markers in a marker effect: the current
// item in the centre, its neighbours beside it, two more at the outer places and the rest parked out of sight.
#pragma once

#include "elem/kesh/math/Mat4f.h"
#include "elem/kesh/task/Task.h"
#include "main/menus/MenuItem.h"

#include <memory>
#include <string>
#include <vector>

namespace vorn {
class Node;
}

namespace game {

struct CarouselObject {
    std::string name;  ///< the last part of the effect's name
    int flag = 1;      ///< for ring items, whether the item starts active
};

/// Marker n is the node "markposn<n>" of the marker effect.
enum class CarouselAnimMarker : int {
    Parked = 0,
    OuterLeft = 1,
    Left = 2,
    Centre = 3,
    Right = 4,
    OuterRight = 5,
    FirstExtra = 6,
    SecondExtra = 7,
    Light = 8,
};

class MenuItemCarousel : public MenuItem {
public:
    static constexpr int kUnbound = -1;

    MenuItemCarousel(const char* effectName, plim::CellID cell, bool startsActive);

    void setOrigin(const kesh::Mat4f& origin) { effect.setEffectOrigin(origin); }

    int marker = kUnbound;
};

/// The item of the marker effect, which plays the turns of the ring.
class MenuItemCarouselMarkers : public MenuItem {
public:
    using MenuItem::MenuItem;

    /// Left, right, or in place to stop.
    void rotate(MenuItemDirection direction);
    bool isRotating() const { return outputs[1] == 0.0f; }
    bool isSnapping() const { return outputs[2] == 0.0f; }
    /// Null without a running effect or such a node.
    vorn::Node* getCarouselMarker(const char* name) const;
    bool unloadFinished() const { return effect.empty(); }
};

/// A task of the world's game scheduler that keeps the ring's items on their markers every frame.
class MenuCarousel : public kesh::Task {
public:
    enum class State { Rotating = 0, Snapping = 1, FlyingOn = 2, FlyingOff = 3, Unloading = 4, Finished = 5, Idle = 6 };

    /// Object 0 names the markers, objects 1 and 2 the extra items, the rest the ring, each effect
    /// "menus/<menu>/fx_<menu>_<name>". A ring of four or fewer gets a second copy of each item for the outer places.
    MenuCarousel(const std::vector<CarouselObject>& objects, plim::CellID cell, int startIndex,
                 MenuItemDirection direction, const char* menuName, bool markersSelectable);
    ~MenuCarousel() override;

    void updateTask() override;

    /// Taken only while idle.
    void rotate(MenuItemDirection direction);
    void flyOff(MenuItemDirection direction);
    void lock(int who, bool flag1, bool flag2);
    void unlock(int who, bool flag1, bool flag2);
    bool isIdle() const;
    bool isActive(int item) const;

    vorn::Node* getMarker(CarouselAnimMarker marker) const;
    /// The node's world transform, or the identity when it is no transform node.
    static void getMarkerOrigin(vorn::Node* node, kesh::Mat4f* origin);
    /// The marker's "LODAlpha_Menu", or -1 without one.
    static float getMarkerAlpha(const vorn::Node* node);
    /// The marker's "dynalight_intensity_gc" times 1,000,000, or -1 without one.
    static float getMarkerIntensity(const vorn::Node* node);

    int getIndex() const { return index; }
    State getState() const { return state; }
    int ringSize() const { return static_cast<int>(ring.size()); }
    MenuItemCarousel& ringItem(int i) const { return *ring[i]; }
    /// The second copy of ring item i; only when the ring has doubles.
    MenuItemCarousel& doubleItem(int i) const { return *doubles[i]; }
    bool hasDoubles() const { return !doubles.empty(); }
    MenuItemCarouselMarkers& getMarkers() const { return *markers; }
    MenuItemCarousel& extra(int which) const { return which == 0 ? *firstExtra : *secondExtra; }

private:
    int wrapped(int i) const;
    void startRotation(MenuItemDirection direction);
    void bindMarkers();
    void unbindMarkers();
    /// Gives ring item i the marker, or its double when the item already has one.
    void bindOuter(int i, CarouselAnimMarker marker);
    void selectCurrent();
    void transferMarkerInfo();
    void placeOnMarker(MenuItemCarousel& item, bool takeAlpha);

    int index = 0;
    int previousIndex = 0;
    State state = State::FlyingOn;
    std::vector<std::unique_ptr<MenuItemCarousel>> ring;
    std::vector<std::unique_ptr<MenuItemCarousel>> doubles;
    std::unique_ptr<MenuItemCarouselMarkers> markers;
    std::unique_ptr<MenuItemCarousel> firstExtra;
    std::unique_ptr<MenuItemCarousel> secondExtra;
    MenuItemDirection pendingRotation = MenuItemDirection::InPlace;
    plim::CellID cell;
};

}  // namespace game
