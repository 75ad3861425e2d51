// The level that shows one help text full screen, such as the page between two chapters, and then moves on.
#pragma once

#include "main/levels/BaseLevel.h"

#include <string>

namespace game {

class TextLevel final : public BaseLevel {
public:
    /// Starts loading the next level's children, and raises the save request that "saveAfterMovie" asks for.
    explicit TextLevel(const char* name);
    ~TextLevel() override;

    void updateTask() override;
    bool hasNodegraph() override { return false; }
    void render(float dt) override;
    bool shouldCheckControllerState() override { return false; }

private:
    bool fadingOut = false;
    bool showPending = true;
    std::string helpText;  ///< "helpText" of the entry; empty for none
};

}  // namespace game
