/*
 * Checks which factory makes a platform, how its meshes follow its matrix and its effect driver,
 * and what is left of it when memory runs out. The factories write a number into radialPush, so a
 * test can read back which one ran. The factory table is reached through free functions and
 * outlives a single call, so the order of registrations matters.
 */
#include "elem/vorn/world/Platform.h"

#include "elem/kesh/memory/VAllocator.h"
#include "elem/vorn/graph/EffectDriver.h"
#include "elem/vorn/scene/RenderMeshInstance.h"
#include "support/World.h"

#include <set>

namespace vorn {
namespace {

using PlatformTest = support::WorldTest;

/// Marks what it makes with `Mark` as the radial push.
template <int Mark>
Platform* makeMarked(const PlatformInit& init) {
    auto* platform = kesh::newObj<Platform>(*init.allocator, init);
    platform->radialPush = Mark;
    return platform;
}

TEST_F(PlatformTest, TheFirstWordOfTheNameChoosesTheFactory) {
    const auto markOf = [&](const char* name) {
        return std::unique_ptr<Platform>(makePlatform({.name = name, .allocator = sim.highPriAllocator}))->radialPush;
    };
    registerPlatformFactory("crate", makeMarked<1>);
    // Registering a name again replaces its factory, so the mark read below is 2 and not 1.
    registerPlatformFactory("crate", makeMarked<2>);
    EXPECT_EQ(markOf("crate heavy"), 2);
    // The first word has to match as a whole. With no default factory yet, a plain platform comes
    // back, whose radialPush is 0.
    EXPECT_EQ(markOf("crates"), 0);

    // A null name sets the default factory, used for names whose first word is unknown and for a
    // null name.
    registerPlatformFactory(nullptr, makeMarked<3>);
    EXPECT_EQ(markOf("crate"), 2);
    EXPECT_EQ(markOf("heavy crate"), 3);
    EXPECT_EQ(markOf(nullptr), 3);
    // Takes the default back out, so that it does not make the platforms of later tests.
    registerPlatformFactory(nullptr, nullptr);
}

struct Driver : EffectDriver {
    void getEffectCells(plim::CellSet*) const override {}
    void registerEffectRenderable(Renderable* drawable) override { drawables.insert(drawable); }
    void deregisterEffectRenderable(Renderable* drawable) override { drawables.erase(drawable); }

    std::set<Renderable*> drawables;
};

TEST_F(PlatformTest, ItsMeshesMoveWithItAndAreKnownToItsDriverWhileBothLive) {
    const plim::RenderMeshData meshes[2] = {};
    const PlatformInit init{.meshCount = 2, .meshes = meshes, .inEffectGraph = true, .allocator = sim.highPriAllocator};
    Driver first, last;
    auto platform = std::make_unique<Platform>(init);
    platform->setMatrix(kesh::Mat4f::fromTranslation({1, 2, 3}));
    EXPECT_EQ(platform->getMeshes()[1].getWorldMatrix().translation(), kesh::Vec3f(1, 2, 3));

    platform->setEffectDriver(&first);
    EXPECT_EQ(first.drawables.size(), 2u);
    // This driver dies at the end of the statement, so the next setEffectDriver must cope with a
    // previous driver that is gone.
    platform->setEffectDriver(std::make_unique<Driver>().get());
    EXPECT_TRUE(first.drawables.empty());

    platform->setEffectDriver(&last);
    // The platform dies before the driver here and must take both its meshes out of the driver's
    // set.
    platform.reset();
    EXPECT_TRUE(last.drawables.empty());
}

TEST_F(PlatformTest, WithoutMemoryItHasNoMeshesOrIsNotMade) {
    // A platform built in place only loses its meshes, but makePlatform needs the allocator for
    // the platform itself and so returns null.
    kesh::LimitedAllocator exhausted(0);
    const plim::RenderMeshData mesh = {};
    const PlatformInit init{.meshCount = 1, .meshes = &mesh, .allocator = &exhausted};
    EXPECT_TRUE(Platform(init).getMeshes().empty());
    EXPECT_EQ(makePlatform(init), nullptr);
}

}  // namespace
}  // namespace vorn
