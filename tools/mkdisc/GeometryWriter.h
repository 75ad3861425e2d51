// Writes the stored forms of geometry into a record that is being built.
#pragma once

#include "elem/records/SkHeader.h"
#include "mkdisc/RecordBuilder.h"
#include "mkdisc/TriangleMesh.h"

namespace mkdisc {

enum class RigidForm {
    DisplayList,  ///< over arrays of floats
    Packed,       ///< over 16-bit arrays: within 32 units of the mesh's centre, and texture coordinates within 8
    Plain,        ///< whole vertices, for a mesh that the game animates
};

/// Fills `geometry`, which lies in `record`, and appends its arrays.
void writeRigidGeometry(RecordBuilder& record, plim::MeshPrimitive& geometry, const TriangleMesh& mesh,
                        RigidForm form = RigidForm::DisplayList);

/// Appends a skin, 16-byte aligned. Every vertex needs a bone. Skinned positions saturate at some distance from the
/// origin, which will be at least `reach`; 0 stands for four times that of the bind pose.
plim::SkHeader& writeSkin(RecordBuilder& record, const TriangleMesh& mesh, float reach = 0);

}  // namespace mkdisc
