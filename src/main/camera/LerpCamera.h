// Cameras that glide from one pose to another over a given time: the lerp camera and the one that level scripts
// drive through point_camera and disable_camera.
#pragma once

#include "elem/kesh/util/WeakPtr.h"
#include "elem/vorn/world/Camera.h"

struct lua_State;

namespace game {

/// Moves linearly in time from its pose to a goal position, facing a goal orientation or a thing that it keeps
/// looking at. It puts itself on the world's camera stack and leaves it when destroyed.
class LerpCamera : public vorn::Camera {
public:
    LerpCamera();
    ~LerpCamera() override;

    /// Starts and ends at this pose, and becomes the active camera.
    void init(const kesh::Vec3f& position, const kesh::Quat4f& orientation, vorn::Cell* cell);
    /// `seconds` of 0 reaches the goal at the next update. With `destroyOnArrival` the camera then deletes itself.
    void setGoal(const kesh::Vec3f& position, vorn::Thing* lookAt, float seconds, bool destroyOnArrival);
    void setGoal(const kesh::Vec3f& position, const kesh::Quat4f& orientation, float seconds, bool destroyOnArrival);

    /// Every lerp camera; the level unload and the game loop's end call it.
    static void destroyAll();

    vorn::Thing* getFocus() const override { return nullptr; }
    /// May delete the camera.
    void update(float dt) override;
    bool isDefault() const override { return false; }
    bool suppressGUI() const override { return false; }

    const kesh::Vec3f& getGoalPosition() const { return goalPosition; }
    const kesh::Quat4f& getGoalOrientation() const { return goalOrientation; }

private:
    void startFromHere(float seconds, bool destroy);

    kesh::Vec3f goalPosition;
    kesh::Vec3f startPosition;
    kesh::Quat4f goalOrientation{0, 0, 0, 1};
    kesh::Quat4f startOrientation{0, 0, 0, 1};
    float duration = 0;  ///< seconds
    float elapsed = 0;   ///< seconds
    bool destroyOnArrival = false;
    /// A lost target leaves the last goal orientation.
    kesh::WeakPtr<vorn::Thing> lookAtThing;
};

/// The script camera, made at the active camera's pose (or the active child's) when there is none.
LerpCamera* getScriptCamera();
/// The script camera, or null.
LerpCamera* findScriptCamera();

/// point_camera(["direction [position]"], [character id], [seconds], [graph]).
int pointCamera(lua_State* state);
/// disable_camera(): the script camera goes and the default camera comes back.
int disableCamera(lua_State* state);

}  // namespace game
