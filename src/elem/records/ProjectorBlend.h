#pragma once

#include <cstdint>

namespace plim {

/// How a projected texture meets the surface that it falls on.
enum class ProjectorBlend : std::int32_t { Multiply = 0, Replace = 1, AlphaBlend = 2, Add = 3 };

}  // namespace plim
