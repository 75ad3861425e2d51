// The figure that the character preview tool stands in the level: bodies that loop playlists of animations.
#pragma once

#include "elem/kesh/geometry/BoundingBox.h"
#include "elem/kesh/math/Quat4f.h"
#include "elem/vorn/debug/FullBody.h"
#include "elem/vorn/graph/EffectDriver.h"
#include "elem/vorn/graph/EffectHandle.h"
#include "elem/vorn/world/RenderableThing.h"

#include <bitset>
#include <memory>
#include <string_view>
#include <vector>

namespace plim {
struct SoundDataResource;
}

namespace vorn {

class PreviewThing : public RenderableThing {
public:
    /// Hangs an effect on one body of the figure.
    class EffectInfo : public EffectDriver {
    public:
        EffectInfo(PreviewThing* thing, Body* body) : thing(thing), body(body) {}

        void getEffectOrigin(kesh::Mat4f* matrix) const override { thing->getWorldMatrix(matrix); }
        void getEffectCells(plim::CellSet* cells) const override;
        int findEffectInput(const char* name) const override { return body->findTransformID(name); }
        void getEffectInput(int id, GenericTransform* transform) const override { body->getTransform(id, transform); }

        EffectHandle handle;

    private:
        PreviewThing* thing;
        Body* body;
    };

    /// Draw bits of a body: the body, the links between bones, then one for each marker and after them each bone.
    static constexpr int kDisplayBits = 128;
    static constexpr int kDrawBody = 0, kDrawBoneLinks = 1, kFirstMarkerBit = 2;

    PreviewThing();
    ~PreviewThing() override;

    /// The id of the new body, or -1 when no loaded or listed file has the body. A parent id of -1 hangs it nowhere.
    virtual int addBody(const char* name, int parentId, const char* parentMarker);
    /// Id -1 stands for every body, here and below.
    virtual void clearBody(int id);
    /// Appends to the playlists; false when the animation is not found or no body has the id.
    bool addAnim(const char* name, int bodyId, bool blend);
    /// Bodies with sync points in their playlists wait at each for the others.
    bool addSync(int bodyId);
    /// Starts the effect on the body with exactly that id; false when there is none.
    bool addEffect(const char* name, int bodyId);
    void clearAnims(int id);
    void clearEffects(int id);

    void warp(const kesh::Vec3f& position, const kesh::Quat4f& orientation, Cell* cell);
    void move(const kesh::Vec3f& position, const kesh::Quat4f& orientation);
    void recalcExtents();
    virtual void getWorldMatrix(kesh::Mat4f* matrix) const;

    void updateTask() override;
    kesh::Quat4f getOrient() const override { return orientation; }
    using Renderable::renderSelf;
    void renderSelf(RenderPass pass, const RenderableInfo& info) override;
    const kesh::BoundingBox& getRenderExtents() const override { return extents; }
    bool isACritter() override { return true; }

    /// The ids of the bodies, newest first.
    std::vector<int> getBodyIds() const;
    FullBody& getFigure() { return figure; }

private:
    struct PlaylistEntry {
        const plim::BodyAnimResource* anim;  ///< null for a sync point
        const plim::SoundDataResource* sound;
        float rate;
        bool blend;
    };

    enum class SyncState { None, Playing, Waiting };

    struct BodyRecord {
        int id;
        std::bitset<kDisplayBits> display;
        std::vector<PlaylistEntry> playlist;
        int current = -1;  ///< the entry playing; -1 before the first
        std::vector<std::unique_ptr<EffectInfo>> effects;
        SyncState sync = SyncState::None;

        /// Whether the bit exists and is set; a body with more markers and bones than bits draws the rest never.
        bool shows(int bit) const { return bit >= 0 && bit < kDisplayBits && display.test(bit); }
        /// A list of sync points alone would step for ever without playing anything: it counts as empty.
        bool hasAnimation() const;
    };

    template <typename Action>
    bool forRecords(int id, Action action);
    /// One pass over the playlists; how it went tells whether waiting bodies may go on.
    int stepPlaylists();
    void playNext(BodyRecord& record);
    void drawMarkers(const BodyRecord& record, const Body& body, const kesh::Mat4f& world) const;
    void drawBones(const BodyRecord& record, const Body& body, const kesh::Mat4f& world) const;

    FullBody figure;
    std::vector<BodyRecord> records;  ///< newest first
    kesh::BoundingBox extents;
    kesh::Quat4f orientation;
    int lastId = -1;
    int lightingFrame = -1;
};

/// The sound that plays with an animation: "/sounds" put before each "/" of its name in turn, the last one first, and
/// the first such sound that is loaded. Null for none.
const plim::SoundDataResource* findAnimSound(std::string_view animName);

/// The loaded resource of that name, or else the one in the file that the catalogue `meta` lists for it, which is
/// then loaded. Null when neither has it.
template <typename Resource>
const Resource* findOrLoadResource(const char* name, const char* meta);

}  // namespace vorn
