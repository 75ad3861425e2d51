// The prompt page that the start of the game shows for a memory-card problem, and the answer chosen on it.
#pragma once

#include "main/frontend/PageMenu.h"

#include <cstdint>

namespace game {

/// The answer on the prompt page; `None` while there is none. Set to `None` when a page is made or destroyed.
enum class HWMenuSelection { None = 0, Retry = 1, Format = 2, ContinueWithoutSaving = 3, Yes = 5, No = 6, Ok = 7,
                             Delete = 8 };
extern HWMenuSelection gHWMenuSelection;

class RetryFormatMenu : public PageMenu {
public:
    /// The bits of `buttons` choose the buttons, in the order of `ButtonBit`'s values below.
    enum ButtonBit : int {
        kRetry = 0x2,
        kFormat = 0x4,
        kNoSave = 0x8,
        kNoLoad = 0x10,
        kYes = 0x20,
        kNo = 0x40,
        kOk = 0x80,
        kDelete = 0x100,
        kManage = 0x200,
    };

    /// `title` is a help-text key; a `titleNumber` of 0 or more fills its first integer placeholder. Input is taken
    /// only once `delaySeconds` of system frames have passed.
    RetryFormatMenu(const char* title, int buttons, int startPage, const char* font, int delaySeconds, int titleNumber);
    virtual ~RetryFormatMenu();

    /// Makes control `control` the page's default focus.
    void setDefaultOption(int control);
    /// One tick; 1 once an answer has been chosen.
    int update();
    virtual void renderMenu();

    void retry();
    void format();
    void continueWithoutSaving();
    void yes();
    void no();
    void ok();
    void del();
    /// Leaves the game for the console's card manager: an orderly end here.
    void manage();

private:
    void choose(HWMenuSelection selection);

    std::uint32_t createdFrame;
    std::uint32_t firstInputFrame;
};

}  // namespace game
