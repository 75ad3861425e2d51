/*
 * By default a driver answers any input identifier with a cleared transform.
 */
#include "elem/vorn/graph/EffectDriver.h"

#include "elem/vorn/graph/GenericTransform.h"

namespace vorn {

void EffectDriver::getEffectInput(int, GenericTransform* transform) const {
    transform->clear();
}

}  // namespace vorn
