/*
 * Keeps the latest blend camera in a global that only that camera's destructor clears again.
 */
#include "main/camera/BlendCamera.h"

namespace game {

BlendCamera* s_BlendCamera = nullptr;

BlendCamera::BlendCamera() {
    s_BlendCamera = this;
}

BlendCamera::~BlendCamera() {
    if (s_BlendCamera == this)
        s_BlendCamera = nullptr;
}

void BlendCamera::destroyAll() {
    delete s_BlendCamera;
}

}  // namespace game
