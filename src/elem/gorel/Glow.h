// Glow: a blurred halo around whatever the glow passes mark in the frame's alpha channel.
#pragma once

namespace gorel {

void initGlowSurfaces();
void destroyGlowSurfaces();

/// Sets the frame's alpha aside and lets draws write alpha only, starting from 0. Returns false, and changes
/// nothing, when the display has no glow.
bool beginGlow();
/// Adds the halo and puts the frame's alpha, the projection and the view back.
void endGlow();

/// The console has no depth of field.
inline void applyDepthOfField(float, float) {}

}  // namespace gorel

namespace gorel_internals {

/// Between `beginGlow` and `endGlow`.
extern bool g_inGlow;

}  // namespace gorel_internals
