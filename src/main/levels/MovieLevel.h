// The level that plays one full-screen movie with its subtitles, and then goes on to the next level.
#pragma once

#include "main/levels/BaseLevel.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kesh {
class PackablePool;
class Scheduler;
}  // namespace kesh

namespace vorn {
class BinkWrapper;
}

namespace game {

class TextWidget;

/// The subtitle track of a movie: from `cutscene_text.<movie>`, a flat array of a time in milliseconds and a help-text
/// name, over and over, ending with a last time. Each text shows from its time until the next one's.
class BinkTextManager {
public:
    /// A time that never comes.
    static constexpr std::uint32_t kNever = 0x70000000;

    /// Times count from now on `scheduler`'s millisecond clock. Only the part of `movieName` after its last "/" counts.
    BinkTextManager(kesh::Scheduler* scheduler, const char* movieName);
    ~BinkTextManager();
    BinkTextManager(const BinkTextManager&) = delete;
    BinkTextManager& operator=(const BinkTextManager&) = delete;

    /// Moves on to the next text once its time has come.
    void update();
    /// Moves on to the next text now.
    void advance();
    void render();

    /// The text on screen, or null.
    const TextWidget* getCurrent() const { return current; }

private:
    kesh::Scheduler* scheduler;
    std::vector<std::unique_ptr<TextWidget>> widgets;  ///< null where a text could not be opened; ends with null
    std::vector<std::uint32_t> times;
    std::size_t next = 0;
    TextWidget* current = nullptr;
    std::uint32_t startTime;
};

class MovieLevel final : public BaseLevel {
public:
    explicit MovieLevel(const char* name);
    ~MovieLevel() override;

    void updateTask() override;
    bool hasNodegraph() override { return false; }
    void onCoverOpen() override;
    void load(kesh::BitUnpacker* state) override;
    void start(const char* locator, bool keepState) override;
    void render(float dt) override;
    bool shouldCheckControllerState() override { return false; }

    /// Over, or to be left: also when there is no movie, the cover opened, or a reset or closing fade began.
    bool isMovieDone() const;

private:
    /// Whether a skip button was newly pressed; a pause or menu press sets `skippedByMenu` instead.
    bool readSkipButtons();
    void leave();

    kesh::PackablePool* moviePool;
    std::unique_ptr<vorn::BinkWrapper> movie;
    std::unique_ptr<BinkTextManager> subtitles;
    bool skippedByMenu = false;
    bool fadingOut = false;
};

}  // namespace game
