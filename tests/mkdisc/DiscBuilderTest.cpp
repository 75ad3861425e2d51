/*
 * Feeds small Lua descriptions to the builder and checks the resulting bytes, or the error text
 * down to file, line and field. Two bindings defined here, disc.probe and file:pointer, expose
 * field reading and record links to those descriptions. The first tests pass one description as a
 * string, while the fixture tests write a source folder, build it whole and in some cases write
 * the image to a second folder.
 */
#include "mkdisc/DiscBuilder.h"

#include "elem/kesh/math/Color.h"
#include "elem/kesh/math/Vec.h"
#include "elem/records/RawDataResource.h"
#include "mkdisc/Binding.h"
#include "mkdisc/Description.h"
#include "mkdisc/HostFiles.h"
#include "support/TempDisc.h"

#include <gmock/gmock.h>

namespace mkdisc {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Key;
using testing::Not;

// The values are separate bits because flags() combines them: {'flat', 'round'} gives 2 | 1 = 3.
enum class Shape { Round = 1, Flat = 2 };

/// `disc.probe{...}` reads one field of each kind, and makes the file "probe" of what it saw.
void bindProbe(const Value& spec, Description& description) {
    // Rejects misspelt fields, so "cuont" is reported as unknown instead of silently leaving count
    // at its default.
    spec.expectKeys({"count", "shape", "shapes", "points", "paint", "nested"});
    std::ostringstream seen;
    // The unary plus promotes the 8-bit count to int; without it the stream would print a
    // character instead of a number.
    seen << +spec["count"].orElse<std::uint8_t>(7) << ' '
         << static_cast<int>(spec["shape"].choice({{"round", Shape::Round}, {"flat", Shape::Flat}}, Shape::Round))
         << ' ' << spec["shapes"].flags<Shape>({{"round", Shape::Round}, {"flat", Shape::Flat}}) << ' '
         << spec["nested"]["label"].orElse("-");
    for (const kesh::Vec3f& point : spec["points"].orElse(std::vector<kesh::Vec3f>()))
        seen << ' ' << point.z;
    if (spec["paint"].exists()) {
        // Calls the Lua function with u = 0.25 and v = 0.5. A function returning u, 0, v yields
        // red 0.25 and blue 0.5, and alpha comes out as 1 although no fourth value was returned.
        const auto colour = spec["paint"].call({0.25, 0.5}).as<kesh::Color4f>();
        seen << ' ' << colour.r << ' ' << colour.b << ' ' << colour.a;
    }
    const std::string text = seen.str();
    description.addFile("probe", {text.begin(), text.end()});
}

/// `file:pointer{to = name}` adds a record that refers to a raw record.
std::string bindPointer(const Value& spec, ResourceWriter& file) {
    RecordBuilder record;
    record.linkRecord(record.add<plim::RelPtr<void>>(), spec["to"].text(), plim::RawDataResource::kTypeCode);
    return file.add(plim::typeCode("tabl"), "", record);
}

// These objects register the functions during static initialisation, before any test runs. The one
// taking a Description is called as disc.probe, the one taking a ResourceWriter as file:pointer.
const Binding s_probe("probe", bindProbe);
const Binding s_pointer("pointer", bindPointer);

std::string textOf(const Bytes& bytes) {
    return {bytes.begin(), bytes.end()};
}

// Returns a visible placeholder when nothing is thrown, so a missing error shows up as a readable
// mismatch. Exceptions of other types pass through and fail the test.
template <class Action>
std::string errorOf(Action action) {
    try {
        action();
    } catch (const Error& error) {
        return error.what();
    }
    return "(no error)";
}

TEST(Description, ReadsTypedFieldsWithDefaults) {
    const auto probe = [](const char* text) { return textOf(buildDescription(text).at("probe")); };
    EXPECT_EQ(probe("disc.probe{}"), "7 1 0 -");
    // 255 is the largest count that fits. The points contribute their z values, 3 and 6.5.
    EXPECT_EQ(probe("disc.probe{count = 255, shape = 'flat', shapes = {'flat', 'round'}, nested = {label = 'x'},"
                    "points = {{1, 2, 3}, {4, 5, 6.5}}, paint = function(u, v) return u, 0, v end}"),
              "255 2 3 x 3 6.5 0.25 0.5 1");
}

TEST(Description, ErrorsGiveFileLineAndReason) {
    const std::pair<const char*, const char*> cases[] = {
        {"disc.probe{count = 256}", "probe.count: expected a whole number from 0 to 255, found 256"},
        {"disc.probe{count = 1.5}", "probe.count: expected a whole number from 0 to 255, found 1.5"},
        {"disc.probe{\ncuont = 1\n}", "probe.cuont: unknown field"},
        {"disc.probe{shape = 'oval'}", "probe.shape: \"oval\" is not one of: round, flat"},
        {"disc.probe{points = {{1, 2, 3}, {1, '2', 3}}}", "probe.points[2][2]: expected a number, found a string"},
        {"disc.probe{points = {{1, 2}}}", "probe.points[1]: expected a list of 3 numbers, found 2"},
        {"disc.probe{points = {{1, 2, 1 / 0}}}", "probe.points[1][3]: expected a finite number"},
        {"disc.probe{paint = function() end}", "probe.paint(): expected a table, found nothing"},
        {"disc.probe{paint = function() error('dry') end}", "dry"},
        {"file:raw{name = 'a'}", "raw.data: expected a string, found nothing"},
        {"file.raw{name = 'a'}", "write file:raw{...}"},
        {"for i = 1, 2 do file:raw{name = 'a', data = ''} end", "the file already has a record called \"a\""},
        {"file:script{name = 's', text = '\\n\\nx = = 1'}", "s:3: unexpected symbol"},
        {"file:pointer{to = 'ghost'}", "the file has no record called \"ghost\""},
        {"file:pointer{to = 's'}\nfile:script{name = 's', text = ''}", "\"s\" is a 'lua!' record, not a 'raw '"},
        {"disc.resources('../up.res')", "\"../up.res\" is not a plain path"},
        {"disc.read('/etc/passwd')", "\"/etc/passwd\" is not a plain path"},
        {"require 'no.module'", "cannot read \"lib/no/module.lua\""},
        {"x = = 1", "unexpected symbol"},
    };
    for (const auto& [text, reason] : cases) {
        const std::string description = std::string("local file = disc.resources('f.res')\n") + text;
        EXPECT_THAT(errorOf([&] { buildDescription(description); }),
                    testing::StartsWith(std::string("description.lua:2: ") + reason));
    }
}

// A source folder of Lua files, built anew by each call to build(), so a test can rewrite files
// and build again.
class DiscBuilderTest : public testing::Test {
protected:
    DiscImage build() const { return buildDisc(source.folder()); }

    support::TempDisc source;
};

TEST_F(DiscBuilderTest, RunsEveryDescriptionApartAndAlwaysAlike) {
    source.write("lib/tools/noise.lua", "return function() return tostring(math.random(1000000)) end");
    source.write("lib/parts/one.lua", "local file, text = ... file:raw{name = 'part', data = text}");
    source.write("rooms/scripts/door.lua", "error('not a description')");
    for (const std::string name : {"rooms/a", "rooms/b", "c"}) {
        // The marker assertion fails if globals leak from one description to the next. The
        // included part receives the file and the noise text through "...", and has('part') proves
        // that it added its record to the caller's file.
        source.write(name + ".lua", "assert(not marker) marker = true local file = disc.resources('" + name + ".res')" +
                                        "disc.include('lib/parts', file, require 'tools.noise' ())"
                                        "assert(file:has('part'))"
                                        "file:script{name = 'door', source = disc.list('rooms/scripts')[1]}");
    }
    const DiscImage image = build();
    // Neither the modules under lib nor rooms/scripts/door.lua ran as descriptions; the latter
    // would have raised its error.
    ASSERT_THAT(image, ElementsAre(Key("c.res"), Key("rooms/a.res"), Key("rooms/b.res")));
    EXPECT_THAT(textOf(image.at("c.res")), HasSubstr("not a description"));
    // Both files hold a random number, so equal bytes mean that every description starts from the
    // same random state. Building twice must repeat it too.
    EXPECT_EQ(image.at("c.res"), image.at("rooms/b.res"));
    EXPECT_EQ(image, build());
}

TEST_F(DiscBuilderTest, ACatalogueListsWhatOtherDescriptionsMade) {
    // The catalogue is requested in a.lua while the records come from b.lua, so its contents
    // cannot be settled from what a.lua alone has made. The type filter leaves code.res out, as it
    // holds just a script.
    source.write("a.lua", "disc.resources('list.res'):catalogue{name = 'list', types = {'raw '}}");
    source.write("b.lua", "disc.resources('songs.res'):raw{name = 'lullaby', data = ''}"
                          "disc.resources('code.res'):script{name = 'logic', text = ''}");
    const std::string list = textOf(build().at("list.res"));
    EXPECT_THAT(list, HasSubstr("songs.res"));
    EXPECT_THAT(list, HasSubstr("lullaby"));
    EXPECT_THAT(list, Not(HasSubstr("code.res")));
}

TEST_F(DiscBuilderTest, ReportsEveryFailureWithTheCallsThatLedToIt) {
    source.write("lib/shaky.lua", "return function(file)\nfile:raw{data = ''}\nend");
    source.write("a.lua", "local shaky = require 'shaky'\n\nshaky(disc.resources('a.res'))");
    source.write("b.lua", "error('no')");
    EXPECT_EQ(errorOf([&] { build(); }), "lib/shaky.lua:2: raw.name: expected a string, found nothing\n"
                                         "  called from a.lua:3\n"
                                         "b.lua:1: no");

    // Output names that differ only in letter case count as the same file, and the later
    // description gets the blame.
    source.write("a.lua", "disc.resources('same.res')");
    source.write("b.lua", "disc.resources('SAME.res')");
    EXPECT_EQ(errorOf([&] { build(); }), "b.lua: \"SAME.res\" is also made by a.lua");
}

TEST_F(DiscBuilderTest, AFailedBuildLeavesTheDiscAsItWas) {
    const support::TempDisc out;
    source.write("a.lua", "disc.resources('a.res'):raw{name = 'song', data = 'la'}");
    writeDisc(build(), out.folder());
    const std::vector<std::string> files = listHostFiles(out.folder());
    const auto before = readHostFile(out.folder() / "a.res");

    source.write("a.lua", "disc.resources('a.res'):raw{name = 'song', data = 'lala'}");
    // b.lua fails on its second line, after it has already made b.res, and a.lua now yields
    // different data. Neither change may reach the output folder.
    source.write("b.lua", "disc.resources('b.res'):raw{name = 'tune', data = 'do'}\nfile = nil + 1");
    // build() is evaluated as an argument, so its exception is thrown before writeDisc starts.
    EXPECT_THAT(errorOf([&] { writeDisc(build(), out.folder()); }), HasSubstr("b.lua:2: "));
    EXPECT_EQ(listHostFiles(out.folder()), files);
    EXPECT_EQ(readHostFile(out.folder() / "a.res"), before);
}

TEST_F(DiscBuilderTest, WritingRemovesItsOwnStaleFilesOnly) {
    const support::TempDisc out;
    out.write("foreign", "kept");
    writeDisc({{"old/a", {1}}, {"b", {2}}}, out.folder());
    // The second image lacks old/a, which must disappear, while b is replaced. The file "foreign"
    // was not put there by writeDisc and has to survive; ".contents" is in the listing although
    // neither image names it.
    writeDisc({{"b", {'3'}}}, out.folder());
    EXPECT_THAT(listHostFiles(out.folder()), ElementsAre(".contents", "b", "foreign"));
    EXPECT_EQ(readHostFile(out.folder() / "b"), "3");
}

}  // namespace
}  // namespace mkdisc
