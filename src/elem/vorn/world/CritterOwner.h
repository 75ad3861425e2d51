// What a character knows of whatever spawned it.
#pragma once

#include "elem/kesh/math/Mat4f.h"
#include "elem/kesh/math/Quat4f.h"
#include "elem/kesh/util/WeakPtr.h"

namespace vorn {

/// Characters hold their owner by weak pointer. `index` is the number that the owner gave the character.
class CritterOwner : public kesh::Weakable {
public:
    virtual ~CritterOwner() = default;

    /// Where the character appears, in world space.
    virtual kesh::Vec3f getOrigin(int index) = 0;
    virtual kesh::Quat4f getOrientation() = 0;
    virtual void countDeadCritter(int index) = 0;
    /// The character has gone without dying.
    virtual void uncountCritter(int /*index*/) {}
    /// Where the owner wants the character now: by default at its origin, with an identity matrix.
    virtual void getScriptedPosition(int index, kesh::Vec3f* pos, kesh::Mat4f* matrix) {
        *pos = getOrigin(index);
        *matrix = kesh::Mat4f::identity;
    }
    /// Whether the character follows the scripted position.
    virtual bool gluedToOwner(int /*index*/) { return false; }
    virtual const char* getOwnerName() const { return ""; }
};

}  // namespace vorn
