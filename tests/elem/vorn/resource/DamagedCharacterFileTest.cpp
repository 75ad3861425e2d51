// A character's skeleton, meshes, animations, materials and textures, damaged in one field at a time: the loader
// refuses what would lead out of the file, and what it accepts can be posed, animated and drawn.
#include "Fixtures.h"

#include "elem/kesh/task/Scheduler.h"
#include "elem/records/BodyResource.h"
#include "elem/records/IndexResource.h"
#include "elem/vorn/body/Body.h"
#include "elem/vorn/scene/Renderable.h"
#include "support/Fatal.h"
#include "support/Screen.h"
#include "support/TestDisc.h"

#include <gmock/gmock.h>

#include <functional>
#include <optional>
#include <string>

namespace vorn::test {
namespace {

/// A two-bone body with a root-motion marker, one skinned triangle with a textured material, and an animation that
/// turns a bone and moves the marker over two segments.
constexpr const char* kRecords = R"(
    local file = disc.resources("f.res")
    local material = file:material{name = "skin", texture = file:texture{width = 8, pixel = function() return {1, 0, 0} end}}
    local vertices = {{0, 0, 0, bone = 0}, {10, 0, 0, bones = {{0, 0.5}, {1, 0.5}}}, {10, 10, 0, bone = 1}}
    file:body{name = "b", reach = 60, rootMotion = "m", bones = {{"root"}, {"arm", parent = "root", translate = {5, 0, 0}}},
              markers = {{"m"}}, lods = {{{material = material, vertices = vertices, faces = {{1, 2, 3}}}}}}
    file:anim{name = "a", duration = 1, segments = 2, bones = {arm = {rotate = function(phase) return 0, 0, phase end}},
              markers = {m = {translate = function(phase) return 0, phase, 0 end}}}
)";

/// The file offsets of the records and of the parts that the cases damage.
struct Places {
    explicit Places(const Bytes& file) : file(file) {
        resources = loadBe<std::uint32_t>(&file[8]);
        const auto recordAt = [&](const char* name) { return recordOffset(file, name); };
        anim = recordAt("a");
        boneCurveEntry = follow(anim + 4);
        curve = follow(boneCurveEntry);
        body = recordAt("b");
        bone = follow(body + 4);
        lodEntry = follow(body + 12);
        primitive = follow(follow(lodEntry) + 4);
        skin = follow(primitive + 24);
        skinList = follow(skin + 44);
        texture = follow(primitive + 36) + 96;
        surface = follow(texture + 4);
    }

    std::size_t follow(std::size_t offset) const { return referenceTarget(file, offset); }

    const Bytes& file;
    std::size_t resources, anim, boneCurveEntry, curve, body, bone, lodEntry, primitive, skin, skinList, texture,
        surface;
};

struct Owner : Renderable {
    const kesh::BoundingBox& getRenderExtents() const override { return worldBox; }
};

class DamagedCharacterFileTest : public support::ScreenTest {
protected:
    /// Loads the bytes as "f.res"; returns the fatal message, or "" with the file left loaded in `file`.
    std::string load(const Bytes& bytes) {
        closeFile();
        disc.write("f.res", bytes);
        file = ResourceFile::open("f.res", {}, false);
        const std::string message = support::fatalMessage(tick).value_or("");
        if (!message.empty())
            closeFile();
        return message;
    }

    template <typename Record>
    const Record* record(const char* name) const {
        const plim::IndexResource::Entry* entry = file->getIndex()->findResource(name);
        return entry && entry->type == Record::kTypeCode ? static_cast<const Record*>(entry->record.get()) : nullptr;
    }

    /// Poses the body in the animation, asks it what its owners ask, and draws it.
    void play() {
        const auto* resource = record<plim::BodyResource>("b");
        if (!resource)
            return;
        Body body(resource, &clock);
        body.setAnim(record<plim::BodyAnimResource>("a"), AnimFlag::Loop);
        for (int tick = 0; tick < 3; ++tick) {
            clock.runTo(clock.getCurrentFrame() + 10);
            kesh::Vec3f moved;
            kesh::Quat4f turned;
            body.getMotionDelta(0.25f, &moved, &turned, nullptr);
            body.syncSkeleton();
            body.calcMarkerPos("m", record<plim::BodyAnimResource>("a"), 0.5f);
        }
        beginFrame();
        body.renderSelf(&owner, false, false, 1, 0);
        body.renderSelf(&owner, true, false, 1, 0);
        body.renderSelf(&owner, true, true, 1, 0);
        endFrame();
    }

    void closeFile() {
        if (file)
            file->close();
        file = nullptr;
    }

    ~DamagedCharacterFileTest() override { closeFile(); }

    support::TestDisc disc;
    kesh::Scheduler clock;
    Owner owner;
    ResourceFile* file = nullptr;
    const Bytes pristine = describedFile(kRecords);
    const Places at{pristine};
};

TEST_F(DamagedCharacterFileTest, TheWrittenFileLoadsAndPlays) {
    ASSERT_EQ(load(pristine), "");
    play();
}

TEST_F(DamagedCharacterFileTest, AFieldThatLeadsOutOfTheFileIsRefused) {
    const auto word = [this](std::size_t Places::*field, int offset, std::int32_t value) {
        return [=, this](Bytes& bytes) { storeBe(&bytes[at.*field + offset], value); };
    };
    const auto half = [this](std::size_t Places::*field, int offset, std::uint16_t value) {
        return [=, this](Bytes& bytes) { storeBe(&bytes[at.*field + offset], value); };
    };
    expectEachRefused(pristine, [this](const Bytes& bytes) { return load(bytes); }, {
        {"a curve's name that leads out of the file", word(&Places::curve, 0, 0x7FFFFF00)},
        {"a curve's name that starts at the end of the file",
         [this](Bytes& bytes) {
             storeBe(&bytes[at.curve], std::int32_t(at.resources + loadBe<std::uint32_t>(&bytes[12]) - at.curve));
         }},
        {"more segments than the curve holds", half(&Places::curve, 4, 0x7FFF)},
        {"a mask that names channels that the curve does not sample", half(&Places::curve, 6, 0x0113)},
        {"more bone curves than the list holds", word(&Places::anim, 0, 0x10000000)},
        {"a bone curve's entry that names no curve", word(&Places::boneCurveEntry, 0, 1)},
        {"a bone curve's entry that leads out of the file", word(&Places::boneCurveEntry, 0, -0x100000)},
        {"more bones than the body holds", word(&Places::body, 0, 0x01000000)},
        {"a bone's name that leads out of the file", word(&Places::bone, 0, 0x40000000)},
        {"more markers than the body holds", word(&Places::body, 16, 1000)},
        {"a root-motion marker out of the file", word(&Places::body, 24, 0x7FFFFFF0)},
        {"a level's mesh out of the file", word(&Places::lodEntry, 0, 0x40000000)},
        {"more skin matrices than the list holds", word(&Places::primitive, 4, 0x100000)},
        {"more skinned vertices than the mesh holds", word(&Places::skin, 36, 0x100000)},
        {"a skin's list that selects a vertex it lacks", half(&Places::skinList, 4, 0xFFFF)},
        {"a material's texture that leads out of the file's block", word(&Places::texture, 4, 2)},
        {"a texture wider than its texels", half(&Places::surface, 12, 0x4000)},
    });
}

TEST_F(DamagedCharacterFileTest, AFileWithABitFlippedIsRefusedOrPlaysAndDiesOnlyOfABlendModeThatNoTableHolds) {
    const std::size_t end = at.resources + loadBe<std::uint32_t>(&pristine[12]);
    int refused = 0, played = 0;
    for (std::size_t offset = at.resources; offset < end; ++offset) {
        for (const std::uint8_t change : {0x01, 0x80}) {
            Bytes bytes = pristine;
            bytes[offset] ^= change;
            if (!load(bytes).empty()) {
                ++refused;
                continue;
            }
            ++played;
            // The one fault that loading cannot see: a material's blend mode that no table holds stops the game when
            // it is drawn. Anything else must pose, animate and draw, and a fault that reads or writes astray shows
            // as a signal or a sanitizer's report.
            const std::optional<std::string> died = support::fatalMessage([&] { play(); });
            EXPECT_EQ(died.value_or("This blend mode makes no sense"), "This blend mode makes no sense")
                << "offset " << offset << ", bits " << int(change);
        }
    }
    // Both ways are taken: a flip in a count or a reference is refused, one in a colour or a time plays.
    EXPECT_GT(refused, 0);
    EXPECT_GT(played, 0);
}

}  // namespace
}  // namespace vorn::test
