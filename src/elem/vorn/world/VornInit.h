#pragma once

namespace vorn {

/// The engine's start-up, before any level loads: feature words, the bodies' dark shader and shadows.
void vornInit();

}  // namespace vorn
