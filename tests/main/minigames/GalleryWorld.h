// The shooting gallery's stage for the tests of its performers.
#pragma once

#include "main/minigames/ShootingGallery.h"
#include "support/game/GuardWorld.h"

namespace game {

/// A floor, and the camera in the viewer's seat: 6 in front of the origin and 1.5 above the floor. The gallery's
/// controller goes with the test.
class GalleryWorldTest : public GuardWorldTest {
protected:
    static constexpr kesh::Vec3f kViewerSeat{0, -6, 1.5f};

    /// Defines the species of the chunk and lays out the stage.
    void openStage(const char* species) {
        defineSpecies(species);
        addFloor(0);
        placeCamera(kViewerSeat);
    }
    void TearDown() override {
        removeCritters();
        ShootingGalleryController::clean();
    }
};

}  // namespace game
