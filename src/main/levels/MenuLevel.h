// The title level: a 3D scene behind the title front end, which either runs the front end or the extras menu that the
// front end has pushed, and starts a saved game, a chosen level or a new game once the front end has finished.
#pragma once

#include "main/levels/GameLevel.h"

#include <memory>

namespace game {

class FrontEnd;
class PlayerCamera;

class MenuLevel : public GameLevel {
public:
    static std::unique_ptr<BaseLevel> factory(const char* name);

    /// Applies the title options' volumes at once.
    explicit MenuLevel(const char* name);
    ~MenuLevel() override;

    /// The world without navigation, party, interface or targeter.
    void load(kesh::BitUnpacker* state) override;
    void start(const char* locator, bool keep) override;
    /// A menu level keeps no state of its own.
    void save(kesh::BitPacker* state) override { BaseLevel::save(state); }
    void unload() override;
    void updateTask() override;
    void render(float dt) override;

    FrontEnd* getFrontEnd() const { return frontEnd.get(); }

private:
    void actOnFrontEnd(int result);
    void resumeSavedGame();
    void startNewGame();

    PlayerCamera* menuCamera = nullptr;
    std::unique_ptr<FrontEnd> frontEnd;
};

}  // namespace game
