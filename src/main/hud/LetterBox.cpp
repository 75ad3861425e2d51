/*
 * Runs the two cinematic bars from a task that books itself again after each run. While the bars
 * are wanted, `update` makes or shows them, raises `amount` towards 1 and derives their thickness
 * from it; afterwards it lowers `amount` and hides them at 0. Hidden bars are kept and used again
 * at the next show.
 */
#include "main/hud/LetterBox.h"

#include "elem/gorel/Device.h"
#include "elem/kesh/task/Scheduler.h"
#include "elem/kesh/util/DebugOption.h"
#include "elem/vorn/script/ConfigTable.h"
#include "elem/vorn/script/GameStateVar.h"
#include "elem/vorn/world/Sim.h"
#include "main/hud/UIQuad.h"

#include <algorithm>

namespace game {

LetterBox* letterBox = nullptr;

namespace {

kesh::DebugOption s_getLetterBox("Letter box", 0, 0, 2);

// Built at the first call, so it does not depend on the order in which the statics of other files
// are built.
vorn::GameStateVar& goLetterBox() {
    static vorn::GameStateVar s_goLetterBox("GoLetterBox");
    return s_goLetterBox;
}

constexpr kesh::Vec2f kBarOriginVector{1, 1};

}  // namespace

// Without a sim there is no scheduler, and the constructor books no run.
LetterBox::LetterBox() : kesh::Task(vorn::g_sim ? vorn::g_sim->gameScheduler : nullptr, 3) {
    vorn::ConfigTable globals;
    globals.findGlobals();
    slideTime = globals.getFloat("LETTERBOX_SLIDE_TIME", kDefaultSlideTime);
    aspect = globals.getFloat("LETTERBOX_ASPECT_RATIO", kDefaultAspect);
    // A slide of no time is instant, and an aspect of 0 or less has no bars to speak of: it takes the default.
    if (!(aspect > 0))
        aspect = kDefaultAspect;
    if (getScheduler())
        scheduleAt(getScheduler()->getNextFrame());
}

// Defined here because `UIQuad` is complete here: the header only declares it, and the
// `unique_ptr` members need the full type to delete the bars.
LetterBox::~LetterBox() = default;

bool LetterBox::wanted() const {
    return goLetterBox().get() != 0 || s_getLetterBox;
}

float LetterBox::fullThickness() const {
    const kesh::Vec2f& size = gorel::getUpdateBufferSize();
    // Half of the height left over by a picture of the wanted aspect, plus one unit: 640 by 480 at
    // 1.8 gives (480 - 355.6) / 2 + 1, about 63.2.
    return (size.y - size.x / aspect) * 0.5f + 1;
}

void LetterBox::updateTask() {
    update();
    scheduleIn(1);
}

void LetterBox::startShow() {
    const kesh::Vec2f& size = gorel::getUpdateBufferSize();
    const float full = fullThickness();
    if (!topBar)
        topBar = std::make_unique<UIQuad>(-size.x / 2 - 2, size.y / 2 - 2, size.x + 4, full + 4, kTexture, 0,
                                          kBarOriginVector);
    if (!bottomBar)
        bottomBar = std::make_unique<UIQuad>(-size.x / 2 - 2, -size.y / 2 - full - 2, size.x, full + 4, kTexture, 0,
                                             kBarOriginVector);
    // The file that holds the texture may have been unloaded since the bars were made.
    topBar->setTexture(kTexture);
    bottomBar->setTexture(kTexture);
    topBar->showUnder();
    bottomBar->showUnder();
}

void LetterBox::hide() {
    if (topBar)
        topBar->hide();
    if (bottomBar)
        bottomBar->hide();
    // Makes the next show grow from nothing again.
    amount = 0;
}

void LetterBox::update() {
    const bool want = wanted();
    if (!topBar || !topBar->visible()) {
        if (!want)
            return;
        startShow();
    }
    const float dt = getScheduler() ? getScheduler()->getScaledFrameTime() : 0;
    const float step = slideTime > 0 ? dt / slideTime : 1.0f;
    // Taken before this tick's step, so a show begins with a bar of thickness 0.
    const float bar = fullThickness() * amount;
    if (!want) {
        amount -= step;
        if (amount <= 0) {
            hide();
            return;
        }
    } else {
        amount = amount >= 1 ? 1 : amount + step;
    }

    const kesh::Vec2f& size = gorel::getUpdateBufferSize();
    topBar->resize(size.x, bar);
    bottomBar->resize(size.x, bar);
    const float move = dt * kBarSpeed;
    float topY = topBar->getY() - move;
    // The top bar is held between the screen's upper edge and one thickness below it. While the
    // bar thins out, the lower limit rises and carries the bar up with it.
    topY = topY <= size.y / 2 - bar ? size.y / 2 - bar : std::min(topY, size.y / 2);
    topBar->move(-size.x / 2, topY + 1);
    float bottomY = bottomBar->getY() + move;
    // The bottom bar's range goes from one thickness below the screen's lower edge up to that
    // edge.
    bottomY = bottomY <= -size.y / 2 - bar ? -size.y / 2 - bar : std::min(bottomY, -size.y / 2);
    bottomBar->move(-size.x / 2, bottomY - 1);
}

void createLetterBox() {
    if (!letterBox)
        letterBox = new LetterBox();
}

void destroyLetterBox() {
    delete letterBox;
    // Lets `createLetterBox` make a new one later.
    letterBox = nullptr;
}

}  // namespace game
