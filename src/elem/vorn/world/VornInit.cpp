/*
 * Runs the three start-up steps in a fixed order, features first and shadows last.
 */
#include "elem/vorn/world/VornInit.h"

#include "elem/vorn/body/DarkShader.h"
#include "elem/vorn/scene/Shadow.h"
#include "elem/vorn/world/Features.h"

namespace vorn {

void vornInit() {
    featuresInit();
    initDarkShader();
    Shadow::initShadows();
}

}  // namespace vorn
