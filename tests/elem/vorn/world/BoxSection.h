#pragma once

#include "elem/records/CollisionSectionResource.h"
#include "mkdisc/CollisionWriter.h"

namespace vorn {

/// A collision section of one box. A field's box is wound inwards.
class BoxSection {
public:
    enum class Kind { Solid, Field };

    explicit BoxSection(const kesh::BoundingBox& box, Kind kind = Kind::Solid) {
        mkdisc::CollisionSurface surface;
        surface.addBox(box);
        if (kind == Kind::Field)
            surface.flip();
        name = mkdisc::addCollisionSection(file, "box", {&surface, 1});
    }

    const plim::CollisionSectionResource* get() const { return &file.get<plim::CollisionSectionResource>(name); }

private:
    mkdisc::ResourceWriter file;
    std::string name;
};

}  // namespace vorn
