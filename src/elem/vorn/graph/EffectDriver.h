// What an effect hangs on.
#pragma once

#include "elem/kesh/util/WeakPtr.h"
#include "elem/records/CellID.h"

#include <array>

namespace kesh {
struct Mat4f;
}

namespace vorn {

struct GenericTransform;
class Renderable;

/// The values that a driver and the control node of its effect exchange, in one direction.
using EffectIOArray = std::array<float, 10>;

/// A character, an item, a menu or a node that an effect follows. Once a tick the effect offers what it has, and the
/// driver overwrites what it cares about. An effect outlives its driver, and then keeps what it was last given.
/// The base is virtual, here and in `Thing`, so that a thing can be a driver too.
class EffectDriver : public virtual kesh::Weakable {
public:
    /// The identifier of an input that the driver does not have.
    static constexpr int kNoInput = 0;

    /// The effect's origin in world space.
    virtual void getEffectOrigin(kesh::Mat4f*) const {}
    virtual void getEffectCells(plim::CellSet* cells) const = 0;
    /// The `fxIn` attributes of the effect's control node.
    virtual void getEffectIOArrayInput(EffectIOArray*) const {}
    /// One of the control node's `fxOut` attributes changed.
    virtual void onEffectOutputChanged(const EffectIOArray&) {}

    /// A positive identifier of the driver's own choice for a named bone, marker or node; or `kNoInput`.
    virtual int findEffectInput(const char* /*name*/) const { return kNoInput; }
    /// The input's transform relative to the origin. Also asked about `kNoInput`.
    virtual void getEffectInput(int id, GenericTransform* transform) const;
    virtual int getNumEffectInputs() { return 0; }
    virtual int getEffectInputBase() { return 0; }

    /// Things made by the effect announce their drawables, so that the driver can fade or hide them with itself.
    virtual void registerEffectRenderable(Renderable*) {}
    virtual void deregisterEffectRenderable(Renderable*) {}

    virtual bool isCritterDriver() { return false; }

    virtual ~EffectDriver() = default;
};

}  // namespace vorn
