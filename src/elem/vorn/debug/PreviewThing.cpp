/*
 * Stands a figure of one or more bodies in the level, loops each body's playlist of animations and
 * draws the bodies with their markers and bones. Names are turned into resources, loading the
 * catalogued file on demand; the body goes into the figure, and a record with the same id holds
 * its playlist, effects and draw bits. A task that reschedules itself steps the playlists, lets
 * bodies waiting at sync points go on together and then syncs the figure, while renderSelf reads
 * the same records. A record and its body in the figure must come and go together.
 */
#include "elem/vorn/debug/PreviewThing.h"

#include "elem/gorel/DebugLines.h"
#include "elem/gorel/Transforms.h"
#include "elem/kesh/util/DebugDB.h"
#include "elem/kesh/util/FString.h"
#include "elem/records/BodyResource.h"
#include "elem/records/MetaInfoResource.h"
#include "elem/records/SoundDataResource.h"
#include "elem/vorn/audio/Sound.h"
#include "elem/vorn/resource/FindResource.h"
#include "elem/vorn/resource/ResourceCaches.h"
#include "elem/vorn/scene/Renderer.h"
#include "elem/vorn/world/Sim.h"

#include <algorithm>
#include <string_view>

namespace vorn {
namespace {

constexpr char kAnimList[] = "animlist";
constexpr float kExtentHalfSize = 2.0f;
constexpr float kMarkerAxisLength = 0.25f, kBoneAxisLength = 0.1f;
constexpr kesh::Vec3f kMarkerLabel{-0.25f, -0.25f, -0.25f}, kBoneLabel{0, 0, -0.5f};
constexpr kesh::Color4f kBoneLabelLine{0.5f, 0.5f, 1.0f, 1.0f};

// The order of the values matters: stepPlaylists keeps the largest state it meets, so one body
// still on its way to a sync point outweighs all those that wait.
enum class PassState { Settled = 0, SomeoneWaits = 1, SomeonePlaysOn = 2 };

void drawAxes(const kesh::Mat4f& frame, const kesh::Vec3f& lengths) {
    const kesh::Vec3f origin = frame.transformPoint(kesh::Vec3f::zero);
    gorel::queueDebugLine(origin, frame.transformPoint({lengths.x, 0, 0}), kesh::Color4f::RED);
    gorel::queueDebugLine(origin, frame.transformPoint({0, lengths.y, 0}), kesh::Color4f::GREEN);
    gorel::queueDebugLine(origin, frame.transformPoint({0, 0, lengths.z}), kesh::Color4f::BLUE);
}

}  // namespace

const plim::SoundDataResource* findAnimSound(std::string_view name) {
    // Works from the last slash to the first: "chars/wolf/run" tries "chars/wolf/sounds/run", then
    // "chars/sounds/wolf/run". A slash at index 0 has to end the loop, because slash - 1 would
    // wrap round to npos and the search would start again from the end.
    for (std::size_t slash = name.rfind('/'); slash != std::string_view::npos;
         slash = slash == 0 ? std::string_view::npos : name.rfind('/', slash - 1)) {
        kesh::PathString candidate;
        // The second %s reads up to a terminating zero, so the view must end where its C string
        // ends, as it does for the name from addAnim.
        candidate.printf("%.*s/sounds%s", static_cast<int>(slash), name.data(), name.data() + slash);
        if (const auto* sound = findResource<plim::SoundDataResource>(candidate))
            return sound;
    }
    return nullptr;
}

template <typename Resource>
const Resource* findOrLoadResource(const char* name, const char* meta) {
    if (const auto* loaded = findResource<Resource>(name))
        return loaded;
    const auto* catalogue = findResource<plim::MetaInfoResource>(meta);
    const plim::MetaInfoResource::ResourceInfo* entry = catalogue ? catalogue->findResource(name) : nullptr;
    if (!entry || !entry->file)
        return nullptr;
    // The load returns nothing that is checked here; the second search decides, so a file that
    // does not bring the resource ends in null.
    dbgLoadResourceFile(entry->file->name.get());
    return findResource<Resource>(name);
}

// The template's body is in this file, so other files can link only against the types instantiated
// here; another resource type needs a line of its own.
template const plim::BodyResource* findOrLoadResource<plim::BodyResource>(const char*, const char*);
template const plim::BodyAnimResource* findOrLoadResource<plim::BodyAnimResource>(const char*, const char*);

void PreviewThing::EffectInfo::getEffectCells(plim::CellSet* cells) const {
    cells->clear();
    if (const plim::CellID cell = g_sim->getCellID(thing->getCell()); cell != plim::CellID::INVALID)
        cells->push_back(cell);
}

bool PreviewThing::BodyRecord::hasAnimation() const {
    return std::ranges::any_of(playlist, [](const PlaylistEntry& entry) { return entry.anim != nullptr; });
}

PreviewThing::PreviewThing() : figure(g_sim->gameScheduler) {
    useWendleLights(true);
    passMask = RenderFlag::Opaque | RenderFlag::Transparent;
    recalcExtents();
    // Starts the chain of ticks; updateTask keeps it going by scheduling itself again at its end.
    scheduleIn(1);
}

// Runs while the figure still exists. A virtual call in a destructor stays in this class, so an
// override of clearBody in a derived class is not reached.
PreviewThing::~PreviewThing() {
    clearBody(-1);
    clearEffects(-1);
}

// The action runs inside a loop over the records, so it must not add or remove any; clearBody,
// which removes them, uses erase_if instead.
template <typename Action>
bool PreviewThing::forRecords(int id, Action action) {
    bool any = false;
    for (BodyRecord& record : records)
        if (id == -1 || record.id == id) {
            action(record);
            any = true;
        }
    return any;
}

std::vector<int> PreviewThing::getBodyIds() const {
    std::vector<int> ids;
    for (const BodyRecord& record : records)
        ids.push_back(record.id);
    return ids;
}

int PreviewThing::addBody(const char* name, int parentId, const char* parentMarker) {
    const auto* resource = findOrLoadResource<plim::BodyResource>(name, kAnimList);
    if (!resource)
        return -1;
    // lastId moves on only once the figure has taken the body, so a failed call uses up no id.
    // Removal does not lower it, so the id of a removed body is not given out again.
    const int id = lastId + 1;
    if (!figure.attachBody(id, resource, parentId, parentMarker))
        return -1;
    BodyRecord record{.id = id};
    record.display.set(kDrawBody);
    records.insert(records.begin(), std::move(record));
    lastId = id;
    figure.sync(0);
    recalcExtents();
    return id;
}

void PreviewThing::clearBody(int id) {
    clearAnims(id);
    // Effects go before their body, since each EffectInfo holds a plain pointer to the Body that
    // removeBody takes out of the figure.
    clearEffects(id);
    std::erase_if(records, [&](const BodyRecord& record) {
        if (id != -1 && record.id != id)
            return false;
        figure.removeBody(record.id);
        return true;
    });
}

bool PreviewThing::addAnim(const char* name, int bodyId, bool blend) {
    const auto* anim = findOrLoadResource<plim::BodyAnimResource>(name, kAnimList);
    if (!anim)
        return false;
    // The sound is looked up after the animation, so one that arrived with a file just loaded is
    // found too. It may be null, and playNext then plays no sound.
    const PlaylistEntry entry{anim, findAnimSound(name), 1.0f, blend};
    return forRecords(bodyId, [&](BodyRecord& record) { record.playlist.push_back(entry); });
}

bool PreviewThing::addSync(int bodyId) {
    return forRecords(bodyId, [](BodyRecord& record) {
        record.playlist.push_back({nullptr, nullptr, 1.0f, false});
        if (record.sync == SyncState::None)
            record.sync = SyncState::Playing;
    });
}

bool PreviewThing::addEffect(const char* name, int bodyId) {
    const auto found = std::ranges::find_if(records, [&](const BodyRecord& record) { return record.id == bodyId; });
    Body* body = found == records.end() ? nullptr : figure.getBody(bodyId);
    if (!body)
        return false;
    // The info sits on the heap because the handle is given its address: when the vector grows,
    // the unique_ptr moves but the object stays put.
    auto& info = found->effects.emplace_back(std::make_unique<EffectInfo>(this, body));
    kesh::Mat4f world;
    getWorldMatrix(&world);
    plim::CellSet cells;
    info->getEffectCells(&cells);
    info->handle.init(name, cells, EffectFlag::StopOnRelease, info.get(), &world);
    return true;
}

void PreviewThing::clearAnims(int id) {
    forRecords(id, [&](BodyRecord& record) {
        record.playlist.clear();
        record.current = -1;
        // A leftover Playing would make a later playlist without sync points count as one the
        // others must wait for.
        record.sync = SyncState::None;
        figure.setAnim(record.id, nullptr, {});
    });
}

void PreviewThing::clearEffects(int id) {
    forRecords(id, [](BodyRecord& record) { record.effects.clear(); });
}

void PreviewThing::warp(const kesh::Vec3f& position, const kesh::Quat4f& newOrientation, Cell* cell) {
    orientation = newOrientation;
    warpCellPosition(position, cell);
    recalcExtents();
}

void PreviewThing::move(const kesh::Vec3f& position, const kesh::Quat4f& newOrientation) {
    warp(position, newOrientation, getCell());
}

void PreviewThing::recalcExtents() {
    // The box has a fixed size and follows the position alone, so every change of position has to
    // be followed by this call.
    extents = kesh::BoundingBox::around(getCellPosition(), kExtentHalfSize);
}

void PreviewThing::getWorldMatrix(kesh::Mat4f* matrix) const {
    *matrix = orientation.toMatrix4(getCellPosition());
}

void PreviewThing::playNext(BodyRecord& record) {
    const int last = static_cast<int>(record.playlist.size()) - 1;
    // With three entries, current runs -1, 0, 1, 2, 0. The playlist must not be empty, which the
    // caller's hasAnimation check ensures.
    record.current = record.current < 0 || record.current >= last ? 0 : record.current + 1;
    const PlaylistEntry& entry = record.playlist[record.current];
    if (!entry.anim) {
        // The figure's animation is left alone, so the flags that led here still stand after the
        // release and the next pass steps beyond the sync point.
        record.sync = SyncState::Waiting;
        return;
    }
    const AnimFlags flags = entry.blend ? AnimFlags(AnimFlag::Restart) : AnimFlag::Restart | AnimFlag::Immediate;
    figure.setAnim(record.id, entry.anim, flags);
    if (entry.sound)
        Sound::playAndRelease(entry.sound, 0, nullptr, kesh::Vec3f::zero);
}

// Say A and B both play an animation and then a sync point, and A ends first: A waits, B is still
// Playing, and the result is 2, so A stays. When B ends too, both wait and the result is 1, which
// lets updateTask release them. Bodies with SyncState::None hold nobody back.
int PreviewThing::stepPlaylists() {
    PassState pass = PassState::Settled;
    const auto raise = [&](PassState to) { pass = std::max(pass, to); };
    for (BodyRecord& record : records) {
        if (!record.hasAnimation())
            continue;
        if (record.sync == SyncState::Waiting) {
            raise(PassState::SomeoneWaits);
        } else if (const AnimFlags flags = figure.getAnimFlags(record.id); !flags || flags.has(AnimFlag::Finished)) {
            playNext(record);
            if (record.sync == SyncState::Waiting)
                raise(PassState::SomeoneWaits);
        }
        if (record.sync == SyncState::Playing)
            raise(PassState::SomeonePlaysOn);
    }
    // An int, because the enum is local to this file and the header cannot name it.
    return static_cast<int>(pass);
}

void PreviewThing::updateTask() {
    figure.updateAnimClocks();
    // Once every body with sync points waits at one, they all go on together in this same tick.
    while (stepPlaylists() == static_cast<int>(PassState::SomeoneWaits))
        for (BodyRecord& record : records)
            if (record.sync == SyncState::Waiting)
                record.sync = SyncState::Playing;
    // Comes after the playlists, so that the figure is synced with the animations chosen in this
    // tick.
    figure.sync(0);
    recalcExtents();
    scheduleIn(1);
}

void PreviewThing::renderSelf(RenderPass pass, const RenderableInfo&) {
    const RenderFlags passes(pass);
    if (!passes.has(RenderPass::Opaque) && !passes.has(RenderPass::Transparent))
        return;
    // The opaque and transparent passes of a frame can arrive as separate calls; the exchange lets
    // only the first of them update the lighting.
    if (const int frame = g_sim->renderer->getFrameNumber(); std::exchange(lightingFrame, frame) != frame)
        updateWendleLighting(getCell());
    kesh::Mat4f world;
    getWorldMatrix(&world);
    for (const BodyRecord& record : records) {
        Body* body = figure.getBody(record.id);
        if (!body)
            continue;
        if (passes.has(RenderPass::Opaque)) {
            if (record.shows(kDrawBody)) {
                gorel::setWorldMatrix(world);
                body->renderSelf(this, false, false, 1.0f, 0.0f);
            }
            // Queued in the opaque pass alone, so that a frame with both passes does not draw the
            // lines twice. They go by their own bits and show even when kDrawBody is clear.
            drawMarkers(record, *body, world);
            drawBones(record, *body, world);
        }
        if (passes.has(RenderPass::Transparent) && record.shows(kDrawBody)) {
            gorel::setWorldMatrix(world);
            body->renderSelf(this, true, false, 1.0f, 0.0f);
        }
    }
}

void PreviewThing::drawMarkers(const BodyRecord& record, const Body& body, const kesh::Mat4f& world) const {
    const std::span<const BoneMarker> markers = body.getMarkers();
    for (std::size_t m = 0; m < markers.size(); ++m) {
        if (!record.shows(kFirstMarkerBit + static_cast<int>(m)))
            continue;
        const plim::Channels& values = markers[m].values;
        const kesh::Mat4f frame = values.rotation.toMatrix4(values.translation) * world;
        drawAxes(frame, values.scale * kMarkerAxisLength);
        kesh::FString<80> label;
        // A star marks a marker whose weight is at least one half.
        label.printf("%s%s", markers[m].name(), values.weight >= 0.5f ? "*" : "");
        kesh::DebugDB::getDebugDB().addText(kMarkerLabel, label, kesh::DebugDB::defaultColor, frame);
        gorel::queueDebugLine(frame.transformPoint(kesh::Vec3f::zero), frame.transformPoint(kMarkerLabel),
                              kesh::Color4f::WHITE);
    }
}

void PreviewThing::drawBones(const BodyRecord& record, const Body& body, const kesh::Mat4f& world) const {
    // Bone bits follow the marker bits of this very body: with 5 markers, bone 0 has bit 7 and
    // bone 120 has bit 127, the last that can show.
    const int firstBoneBit = kFirstMarkerBit + body.getMarkerCount();
    const std::span<const Bone> bones = body.getBones();
    for (std::size_t b = 0; b < bones.size(); ++b) {
        const Bone& bone = bones[b];
        // The parent's frame in the level; a root bone hangs from the figure's own origin.
        const kesh::Mat4f frame = bone.parent ? bone.parent->world * world : world;
        const kesh::Vec3f position = frame.transformPoint(bone.local.translation());
        if (record.shows(firstBoneBit + static_cast<int>(b))) {
            drawAxes(bone.local * frame, kesh::Vec3f::one * kBoneAxisLength);
            kesh::DebugDB::getDebugDB().addText(kBoneLabel, bone.name(), kesh::DebugDB::defaultColor, frame);
            gorel::queueDebugLine(frame.transformPoint(kesh::Vec3f::zero), frame.transformPoint(kBoneLabel),
                                  kBoneLabelLine);
        }
        if (bone.evaluate && record.shows(kDrawBoneLinks))
            gorel::queueDebugLine(frame.transformPoint(kesh::Vec3f::zero), position, kesh::Color4f::WHITE);
    }
}

}  // namespace vorn
