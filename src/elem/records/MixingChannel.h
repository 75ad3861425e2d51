// The four kinds of sound whose volumes are set apart.
#pragma once

#include <cstdint>

namespace plim {

/// Not scoped, because a channel is also the low bits of a sound's flags.
enum MixingChannel : std::uint32_t { EffectsChannel, DialogChannel, MusicChannel, BackgroundChannel };

constexpr std::uint32_t kMixingChannelCount = 4;

}  // namespace plim
