#include "elem/vorn/world/VornInit.h"

#include "elem/vorn/world/Features.h"

namespace vorn {

void vornInit() {
    featuresInit();
    // PENDING(vorn::initDarkShader)
    // PENDING(vorn::Shadow::initShadows)
}

}  // namespace vorn
