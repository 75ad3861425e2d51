// The whole game, started in process on the sample disc.
#pragma once

#include "elem/kesh/gamecube/Controller.h"
#include "platform/Image.h"
#include "support/Card.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace game {
class Application;
class BaseLevel;
}  // namespace game

namespace support {

/// Goes through the program's own start-up and main loop: off screen, on the virtual clock, with a blank card and a
/// scripted pad. It makes the world, the Lua state and the caches, so it goes with no other fixture that does.
///
///     support::Game game;
///     game.loadLevel("levels/act1/yard");
///     game.press(kesh::Button::Start);
///     EXPECT_TRUE(game.level().isMenuPresent());
class Game {
public:
    /// No level runs until `loadLevel`, so a test can first add files and change Lua tables.
    Game();
    ~Game();

    /// Switches to the level, or starts the first one, and runs one frame of it.
    void loadLevel(const char* name, const char* locator = nullptr);
    game::BaseLevel& level() const;
    std::string levelName() const;

    /// Passes of the main loop: a tick and a frame each.
    void tick(int count = 1);
    /// Ticks until the condition holds; false when it still does not after `limit` ticks.
    [[nodiscard]] bool tickUntil(const std::function<bool()>& condition, int limit = 600);
    /// Ticks until the screen's fade is complete. A game level holds the pad until then.
    void finishFade();

    void hold(kesh::Button button);
    void release(kesh::Button button);
    /// Holds the button for that many ticks, and then runs one with it released.
    void press(kesh::Button button, int ticks = 1);
    /// From -1 to 1, right and up; it stays until it is changed.
    void mainStick(float x, float y);
    void cStick(float x, float y);

    /// Runs a chunk in the game's Lua state. An error fails the test.
    void lua(std::string_view chunk);
    /// The value of a Lua expression, as `tostring` gives it.
    std::string evaluate(std::string_view expression);

    /// Runs a description, and puts the files that it makes on this test's copy of the disc. It can `require` the
    /// sample disc's modules.
    void describe(std::string_view description);
    /// Loads, for the rest of the test, a new resource file that `records` fills as `file`.
    void loadRecords(std::string_view records);

    /// Only these frames reach OpenGL: runs three, and returns the last. With a path, also writes it there as a PNG.
    platform::Image screenshot(const std::string& path = {});

    Card card;

private:
    struct Host;

    std::unique_ptr<Host> host;
    std::unique_ptr<game::Application> application;
};

/// A test that runs in a freshly started game.
class GameTest : public testing::Test, public Game {};

}  // namespace support
