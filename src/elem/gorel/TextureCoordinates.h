// How each texture slot's coordinates are generated: chosen by the pixel shader, and finished for each batch where
// they depend on its place.
#pragma once

#include "elem/gorel/PixelShader.h"
#include "platform/gx/State.h"

namespace gorel {

/// The matrix in the graphics layer's column form, without its projective column.
platform::gx::Matrix34 getMat34(const kesh::Mat4f& matrix);
/// The part of a matrix that acts on texture coordinates (u, v): its x and y rows and its translation.
platform::gx::Matrix34 getMat23(const kesh::Mat4f& matrix);

/// Forgets the previous shader's slots.
void resetTextureCoordinates();
/// For a slot that has a surface.
void setupTextureCoordinates(int slot, const PixelShader::Stage& stage);

/// Sends the matrices that depend on the batch, if they are new or `placementChanged`.
void updateTextureMatrices(bool placementChanged);

}  // namespace gorel
