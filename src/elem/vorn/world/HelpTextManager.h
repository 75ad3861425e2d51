// What the world asks of the game's help texts.
#pragma once

namespace vorn {

class HelpTextManager {
public:
    /// For `enable`: the button that the text's own entry names.
    static constexpr int kDefaultButton = -1;

    virtual ~HelpTextManager() = default;

    /// Opens the named text. `button` is the controller button that turns its pages.
    virtual void enable(const char* /*name*/, int /*button*/) {}
    virtual void disable(const char* /*name*/) {}
    virtual bool wantGamePaused() { return false; }
    virtual bool wantControllerPaused() { return false; }
};

}  // namespace vorn
