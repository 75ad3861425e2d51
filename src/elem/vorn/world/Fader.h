// The full-screen fade, with the sound level that goes with it.
#pragma once

#include "elem/kesh/math/Color.h"

#include <memory>

namespace kesh {
class Scheduler;
}

namespace vorn {

class Fader {
public:
    /// The engine's fader, which counts the ticks of `scheduler`. It starts clear, with no fade complete.
    static std::unique_ptr<Fader> make(kesh::Scheduler* scheduler);

    virtual ~Fader() = default;

    /// From opaque `color` to clear, whatever the present level. The colour's alpha is ignored.
    virtual void fadeIn(float seconds, const kesh::Color4f& color) = 0;
    /// From clear to opaque `color`, whatever the present level.
    virtual void fadeOut(float seconds, const kesh::Color4f& color) = 0;

    /// The alpha is the level: 0 clear, 1 opaque.
    virtual const kesh::Color4f& getColor() const = 0;
    /// 0 when clear, -100 when opaque.
    virtual float getVolume() const = 0;
    /// Turns true two ticks after the level has arrived, so that the last picture has been shown.
    virtual bool fadeComplete() const = 0;
};

}  // namespace vorn
