// The stored layouts, against bytes written out by hand, and what the loader makes of damaged ones.
#include "Fixtures.h"

#include "elem/kesh/memory/Heaps.h"
#include "elem/records/IndexResource.h"
#include "elem/records/LuaScriptResource.h"
#include "elem/records/MetaInfoResource.h"
#include "elem/records/MusicResource.h"
#include "elem/records/ResourceTypeInfo.h"
#include "elem/vorn/resource/ResourceUsageInfo.h"
#include "mkdisc/MetaInfoWriter.h"
#include "mkdisc/ScriptWriter.h"
#include "platform/AuxMemory.h"
#include "support/Fatal.h"
#include "support/TestDisc.h"

#include <gmock/gmock.h>
#include <zlib.h>

namespace vorn::test {
namespace {

using plim::typeCode;
using testing::ElementsAreArray;
using testing::HasSubstr;

// The offsets of the three sections in the hand-made file. They start at 0x1000 because the loader
// reads a header block of 4096 bytes first.
constexpr std::size_t kResources = 0x1000;
constexpr std::size_t kAudio = 0x1800;
constexpr std::size_t kMetaData = 0x2000;

// Stores each word as 4 big-endian bytes; `at` throws if one would fall outside the buffer. The
// words are 64 bits wide so that one braced list can hold both -36, stored as FF FF FF DC, and
// 0x80000001: a 32-bit element type would reject one of the two as narrowing.
void putWords(Bytes& bytes, std::size_t offset, std::initializer_list<std::int64_t> words) {
    for (const std::int64_t word : words) {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.at(offset++) = static_cast<std::uint8_t>(word >> shift);
    }
}

// Packs the first character into the highest byte, so that putWords stores the four in reading
// order. An array of 5 admits four characters and the terminator, which lets "b\0s\0" carry zeros
// of its own.
constexpr std::int64_t chars(const char (&text)[5]) {
    return text[0] << 24 | text[1] << 16 | text[2] << 8 | text[3];
}

/// A script "s"; a record "b" that points 2 bytes into the audio section and at the script; 4 bytes of samples. The
/// record is of a known type whose check the loader does not run on it, so that it can stay this small.
Bytes handMadeFile() {
    Bytes file(0x2800);
    // After the magic and the version word come the offset and size of the resources, the offset
    // and size of the audio, the place of the index within the resources, the offset and size of
    // the metadata, and the number of type entries that follow.
    putWords(file, 0, {chars("res\n"), 0x07000300, kResources, 76, kAudio, 32, 40, kMetaData, 92, 4});
    // A type entry is a code, then the version in the upper half of a word and the alignment in
    // the lower. 0x00050020 is version 5 aligned to 32, which is why "b" lies at 32 and not
    // straight after the 12 bytes of the script.
    putWords(file, 40, {chars("indx"), 0x00040008, chars("lua!"), 0x00020004});
    putWords(file, 56, {chars("sdta"), 0x00010020, chars("tabl"), 0x00050020});

    // A reference counts from its own position: the one at 4 holds 4 and leads to the text at 8.
    putWords(file, kResources, {4, 4, chars("x=12")});
    // The 2 is an offset into the audio until the fix-up adds the base address. The reference at
    // 36 holds -36 and leads to the script at 0.
    putWords(file, kResources + 32, {2, -36});
    // A count, a reference to the entries, then 12 bytes for each entry: name, type, record. For
    // "b", 48 + 24 = 72 is the name and 56 - 24 = 32 the record; for "s", 60 + 14 = 74 and 68 - 68
    // = 0.
    putWords(file, kResources + 40, {2, 4, 24, chars("tabl"), -24, 14, chars("lua!"), -68, chars("b\0s\0")});

    putWords(file, kAudio, {0x0A0B0C0D});

    putWords(file, kMetaData, {4, 4});
    // An entry takes 20 bytes: type, offset, size, number of fix-ups and a reference to them. One
    // without fix-ups still points to where its list would stand, here 24 + 64 = 88.
    putWords(file, kMetaData + 8, {chars("lua!"), 0, 12, 0, 64});
    putWords(file, kMetaData + 28, {chars("tabl"), 32, 8, 1, 44});
    putWords(file, kMetaData + 48, {chars("indx"), 40, 36, 0, 28});
    // The lowest bit of an offset marks the audio section, so 1 means offset 0 there.
    putWords(file, kMetaData + 68, {chars("sdta"), 1, 4, 0, 8});
    // The top bit of a fix-up asks for a base address to be added, the lowest two bits (01) choose
    // the audio, and the rest is an offset from the start of the record, here 0.
    putWords(file, kMetaData + 88, {0x80000001});
    return file;
}

struct FakeSound {
    static constexpr plim::TypeCode kTypeCode = typeCode("tabl");

    plim::Be<std::uint32_t> address;
    plim::RelPtr<plim::LuaScriptResource> script;
};

/// Gives exact-size host blocks, so that the sanitizer sees any stray access.
struct HostAllocator final : ResFileAllocator {
    // Refuses more than 1 MiB, so that a damaged size such as 0x200000 reaches the loader as a
    // failed allocation.
    void* allocate(std::size_t alignment, std::size_t size) override {
        return size > (1 << 20) ? nullptr : std::aligned_alloc(alignment, size);
    }
    void free(void* block) override { std::free(block); }
};

class ResourceFormatTest : public testing::Test {
protected:
    /// Loads the bytes and follows everything that the loader vouches for. Returns the fatal message, or "".
    std::string tryLoad(mkdisc::ByteSpan bytes) {
        disc.write("f.res", bytes);
        ResourceFile* file = ResourceFile::open("f.res", {}, false, nullptr, &allocator);
        const std::string message = support::fatalMessage(tick).value_or("");
        if (message.empty()) {
            // The results are dropped. The lookups and the usage count are made to read through
            // the names and references, so that a bad one that got past the loader touches memory
            // outside the host blocks.
            for (const plim::IndexResource::Entry& entry : file->getIndex()->entries())
                file->getIndex()->findResource(entry.name.get());
            ResourceUsageInfo usage;
            file->getResourceUsage(&usage);
        }
        // Runs after a fatal message too, since the next call writes and opens the same name
        // again.
        file->close();
        return message;
    }

    support::TestDisc disc;
    HostAllocator allocator;
};

TEST_F(ResourceFormatTest, TheWriterMakesTheHandMadeFile) {
    mkdisc::ResourceWriter file;
    mkdisc::addScript(file, "s", "x=12");
    mkdisc::RecordBuilder record;
    auto& sound = record.add<FakeSound>();
    // The samples are the first in the audio section, so this links offset 0 + 2, the 2 that the
    // hand-made record holds in its first word.
    record.linkAudio(sound.address, file.addAudio(typeCode("sdta"), Bytes{0x0A, 0x0B, 0x0C, 0x0D}) + 2);
    record.linkRecord(sound.script, "s");
    file.add(FakeSound::kTypeCode, "b", record);
    EXPECT_EQ(file.finish(), handMadeFile());
}

TEST_F(ResourceFormatTest, TheLoaderReadsTheHandMadeFile) {
    disc.write("f.res", handMadeFile());
    wendle::loadResFile("f.res", wendle::Cache::Level);
    const auto* sound = findResource<FakeSound>("b");
    ASSERT_NE(sound, nullptr);
    // The fix-up has turned the stored 2 into an address in auxiliary memory, where the third of
    // the bytes 0A 0B 0C 0D lies.
    EXPECT_EQ(platform::auxMemory()[sound->address], 0x0C);
    EXPECT_EQ(sound->script.get(), findResource<plim::LuaScriptResource>("s"));
    EXPECT_EQ(sound->script->bytes(), "x=12");
    // Names that sort before, between and after "b" and "s", one that differs in case and one that
    // merely begins with "b".
    for (const char* absent : {"", "B", "a", "bb", "t"})
        EXPECT_EQ(findResource<FakeSound>(absent), nullptr) << absent;
}

// Overwrites one word of a fresh copy per case, so that no case sees the damage of another.
// Several values sit just past a limit: 508 type entries need 40 + 508 × 8 = 4104 bytes of a
// 4096-byte header, a record of 8 bytes at 72 ends at 80 of 76, and the fix-up 0x8000002D names
// the word at 32 + 44 = 76, where the resources end.
TEST_F(ResourceFormatTest, EachKindOfDamageHasItsMessage) {
    const char* corrupted = "Resource file \"f.res\" appears to be corrupted";
    const struct {
        std::size_t offset;
        std::int64_t word;
        const char* message;
    } cases[] = {
        {0, chars("res\r"), corrupted},
        {4, 0x07010300, "Mismatched resource file version in \"f.res\", expected 7.0 but found 7.1"},
        {4, 0x07000100, "Resource file \"f.res\" is for the PC, but this is a "},
        {4, 0x07000900, "Resource file \"f.res\" is for a bogus architecture (9)"},
        {68, 0x00040020, "Mismatched resource versions for 'tabl' in \"f.res\": expected 5 but found 4"},
        {68, 0x00050010, "Mismatched resource alignments for 'tabl' in \"f.res\": expected 32 but found 16"},
        {12, 0x4000, "load of \"f.res\" failed: premature EOF while reading resources\n"},
        {12, 0x200000, "couldn't allocate data area"},
        {16, 0x27F0, "premature EOF while reading aux data"},
        {20, 0x900000, "couldn't allocate audio memory"},
        {28, 0x27F0, "premature EOF while reading meta data"},
        {12, -32, corrupted},
        {24, 72, corrupted},
        {32, 0, corrupted},
        {36, 508, corrupted},
        {kMetaData, 5, corrupted},
        {kMetaData + 32, 72, corrupted},
        {kMetaData + 88, 0x8000002D, corrupted},
        {kResources + 56, 100, corrupted},
        {kResources + 72, chars("b\0ss"), corrupted},
        {kMetaData + 32, 33, "Can't resolve fixups in the auxilary resource section."},
        {kMetaData + 88, 0x00000001, "Can't handle relative fixups into the auxiliary section."},
        {kMetaData + 88, 0x00000003, "Can't handle extern fixups yet."},
        {kMetaData + 88, 0x80000003, "Can't handle extern fixups yet."},
    };
    for (const auto& [offset, word, message] : cases) {
        Bytes file = handMadeFile();
        putWords(file, offset, {word});
        EXPECT_THAT(tryLoad(file), HasSubstr(message)) << "at " << offset;
    }
    EXPECT_THAT(tryLoad(Bytes(4095)), HasSubstr("premature EOF while reading header"));
}

TEST_F(ResourceFormatTest, ADamagedFileLoadsOrDiesButNeverFaults) {
    const Bytes sound = handMadeFile();
    // The last cut is at 82 × 101 = 8282 bytes, 2 short of the end of the metadata. Longer cuts
    // would lose nothing but padding.
    for (std::size_t length = 0; length < kMetaData + 92; length += 101)
        EXPECT_THAT(tryLoad(std::span(sound).first(length)), HasSubstr("premature EOF")) << length;

    // The header with its type table, the index and the metadata: 200 bytes, each damaged in four
    // ways.
    for (const auto& [start, size] :
         {std::pair<std::size_t, std::size_t>{0, 72}, {kResources + 40, 36}, {kMetaData, 92}}) {
        for (std::size_t offset = start; offset < start + size; ++offset) {
            for (const int change : {0x01, 0x08, 0x80, 0xFF}) {
                Bytes file = sound;
                file[offset] ^= change;
                // Either outcome will do, so the message is ignored; what counts is that the call
                // returns.
                tryLoad(file);
            }
        }
    }
    // The whole file must still load after all the damaged ones, which therefore may not leave
    // anything behind that spoils a later load.
    EXPECT_EQ(tryLoad(sound), "");
}

TEST_F(ResourceFormatTest, ScriptVersionsAreNotComparedAndUnknownTypesAreLearnt) {
    Bytes file = handMadeFile();
    // Gives the scripts version and alignment 99 and turns the entry for "sdta" into an unknown
    // type of version 3. The first load registers that type and the registration outlasts the
    // file, so the second load, with version 4, is measured against it. The two loads must stay in
    // this order.
    putWords(file, 52, {0x00630063, chars("zzzz"), 0x00030010});
    EXPECT_EQ(tryLoad(file), "");
    putWords(file, 60, {0x00040010});
    EXPECT_THAT(tryLoad(file), HasSubstr("'zzzz' in \"f.res\": expected 3 but found 4"));
}

TEST_F(ResourceFormatTest, OnlyAFixupThatAddsABaseMustNameAWordOfItsRecord) {
    // The record "b" is the 8 bytes at 32 of the 76 bytes of resources: 8 is the index after it, 44 ends the
    // resources, and 256 lies in the metadata.
    for (const std::int64_t word : {0x00000008, 0x0000002C, 0x00000100, 0x00000102, 0x7FFFFFFE}) {
        Bytes file = handMadeFile();
        putWords(file, kMetaData + 88, {word});
        EXPECT_EQ(tryLoad(file), "") << std::hex << word;
    }
    // Offsets count from the record at 32, so 0x80000008 would change the word at 40, the start of
    // the index. With the top bit set, an offset of 8 or more is refused whichever section the low
    // bits choose.
    for (const std::int64_t word : {0x80000008, 0x8000000A, 0x8000002C, 0x80000102, 0x80000101, 0xFFFFFFFC}) {
        Bytes file = handMadeFile();
        putWords(file, kMetaData + 88, {word});
        EXPECT_EQ(tryLoad(file), kCorrupted) << std::hex << word;
    }

    // The 12 bytes of the script "s" at 0 given a fix-up of their own, into words that no later check reads: the
    // padding after them, and the first word of "b".
    for (const std::int64_t word : {0x8000000C, 0x80000020}) {
        Bytes file = handMadeFile();
        // Makes room for a second fix-up: the metadata grows from 92 to 96 bytes, and the script's
        // entry gets a count of 1 and a reference at 24 that leads to 24 + 68 = 92.
        putWords(file, 32, {96});
        putWords(file, kMetaData + 20, {1, 68});
        putWords(file, kMetaData + 92, {word});
        EXPECT_EQ(tryLoad(file), kCorrupted) << std::hex << word;
    }
}

// Moves the track in the metadata and in the index alike. With one of them left as it was, a
// disagreement between the two could be what the loader refuses, and not the record that runs past
// the end.
TEST_F(ResourceFormatTest, AMusicTrackMustLieWholeInTheResources) {
    mkdisc::ResourceWriter writer;
    mkdisc::RecordBuilder record;
    record.add<plim::MusicResource>() = {plim::MusicResource::Format::Pcm16, 2, 32000, 0, 0};
    writer.add(plim::MusicResource::kTypeCode, "m", record);
    Bytes file = writer.finish();
    EXPECT_EQ(tryLoad(file), "");

    // The metadata and the index both put the track in the last 8 bytes of the resources.
    const std::size_t resources = loadBe<std::uint32_t>(&file[8]);
    const std::uint32_t lastBytes = loadBe<std::uint32_t>(&file[12]) - 8;
    const std::size_t metaData = loadBe<std::uint32_t>(&file[28]);
    const std::size_t listed = referenceTarget(file, metaData + 4);
    ASSERT_EQ(loadBe<std::int32_t>(&file[metaData]), 2);
    for (std::size_t entry = listed; entry < listed + 40; entry += 20) {
        if (loadBe<plim::TypeCode>(&file[entry]) == plim::MusicResource::kTypeCode)
            putWords(file, entry + 4, {lastBytes, 8});
    }
    const auto& index =
        *reinterpret_cast<const plim::IndexResource*>(&file[resources + loadBe<std::uint32_t>(&file[24])]);
    const std::size_t reference = reinterpret_cast<const std::uint8_t*>(&index.findResource("m")->record) - file.data();
    // A reference holds its target's position less its own, so both are taken as offsets in the
    // file.
    putWords(file, reference,
             {static_cast<std::int64_t>(resources + lastBytes) - static_cast<std::int64_t>(reference)});
    EXPECT_EQ(tryLoad(file), kCorrupted);
}

// Calls the fix-up step directly on the bytes in memory. The word at 32 holds 2 beforehand and
// must become base + 2 or stay 2. The `u` suffixes give the list one element type, without which
// it could not be deduced.
TEST_F(ResourceFormatTest, DataFixupsAddTheAreasAddressOnlyWhenAbsolute) {
    for (const std::int64_t word : {0x80000000, 0x80000002, 0u, 2u}) {
        Bytes file = handMadeFile();
        putWords(file, kMetaData + 88, {word});
        const auto base = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(&file[kResources]));
        ResourceFile::applyAbsoluteFixups(reinterpret_cast<plim::ResourceFileMetaData*>(&file[kMetaData]),
                                          &file[kResources], 0x1000);
        EXPECT_EQ(platform::loadBe<std::uint32_t>(&file[kResources + 32]), word > 2 ? base + 2 : 2);
    }
}

TEST(ResourceTypeInfo, KeepsTheFirstRegistrationAndListsInCodeOrder) {
    using plim::ResourceTypeInfo;
    // "surf" is already registered with version 35, so this second registration must change
    // nothing.
    ResourceTypeInfo::spec(typeCode("surf"), 34, 64);
    EXPECT_EQ(ResourceTypeInfo::find(typeCode("surf"))->version, 35);
    EXPECT_DIES(ResourceTypeInfo::find(typeCode("none")), "unknown resource typecode: none");

    EXPECT_EQ(ResourceTypeInfo::byindex(-1), nullptr);
    // Starts at 1 so that each type can be compared with the one before it; the null past the last
    // type ends the loop and leaves `count` as the number of types.
    int count = 1;
    for (; ResourceTypeInfo::byindex(count); ++count)
        EXPECT_LT(ResourceTypeInfo::byindex(count - 1)->code, ResourceTypeInfo::byindex(count)->code);
    EXPECT_GE(count, 20);
}

TEST(ScriptRecord, CompressedDataHasALittleEndianLength) {
    const std::string text(10000, '-');
    mkdisc::ResourceWriter file;
    mkdisc::addScript(file, "long", text, mkdisc::ScriptForm::Compressed);
    // Plain text may begin with the same four letters as the compressed form and must still be
    // read as text.
    mkdisc::addScript(file, "short", "ZLIB=1");
    EXPECT_FALSE(file.get<plim::LuaScriptResource>("short").isCompressed());

    const auto& script = file.get<plim::LuaScriptResource>("long");
    ASSERT_TRUE(script.isCompressed());
    // 10000 is 0x2710, stored here with its low byte first, unlike the big-endian words elsewhere
    // in the records. The explicit length of 8 keeps the zeros in the comparison.
    EXPECT_EQ(script.bytes().substr(0, 8), std::string_view("ZLIB\x10\x27\0\0", 8));
    uLongf size = script.inflatedSize();
    Bytes inflated(size);
    const mkdisc::ByteSpan stream = mkdisc::bytesOf(script.deflatedBytes());
    EXPECT_EQ(uncompress(inflated.data(), &size, stream.data(), stream.size()), Z_OK);
    EXPECT_THAT(inflated, ElementsAreArray(text));
}

TEST(RawDataRecord, MatchesHandMadeBytes) {
    const Bytes full{0, 0, 0, 2, 0, 0, 0, 4, 'h', 'i'};
    // Without data the reference holds 1, not 0, and no bytes follow it.
    const Bytes empty{0, 0, 0, 0, 0, 0, 0, 1};
    EXPECT_THAT(rawFile("r", "hi").bytesOf("r", typeCode("raw ")), ElementsAreArray(full));
    EXPECT_THAT(rawFile("r", "").bytesOf("r", typeCode("raw ")), ElementsAreArray(empty));
    EXPECT_EQ(textOf(full.data()), "hi");
    EXPECT_EQ(textOf(empty.data()), "");
}

TEST(MetaInfoRecord, MatchesHandMadeBytes) {
    Bytes bytes(88);
    // One file at 4 + 12 = 16 and three resources at 12 + 32 = 44. The resources are sorted by
    // name, while the file's own list keeps the order given: its references at 32, 36 and 40 lead
    // to 68, 44 and 56, which are "c", "a" and "b".
    putWords(bytes, 0, {1, 12, 3, 32});
    putWords(bytes, 16, {12, 3, 8, chars("f\0\0\0"), 36, 8, 16});
    putWords(bytes, 44, {36, -32, chars("levl"), 26, -44, chars("body"), 16, -56, chars("levl")});
    putWords(bytes, 80, {chars("a\0b\0"), chars("c\0\0\0")});
    // putWords writes whole words, so the two spare zeros after "c" are cut off again.
    bytes.resize(86);

    mkdisc::ResourceWriter file;
    mkdisc::addMetaInfo(file, "m",
                        {{"f", {{"c", typeCode("levl")}, {"a", typeCode("levl")}, {"b", typeCode("body")}}}});
    EXPECT_THAT(file.bytesOf("m", typeCode("minf")), ElementsAreArray(bytes));

    const auto& info = *reinterpret_cast<const plim::MetaInfoResource*>(bytes.data());
    // A null starts the search by type, and each result passed back in continues it. Here the
    // order is by name, "a" then "c"; the file's own search below meets "c" first.
    const auto* a = info.findResource(typeCode("levl"), nullptr);
    const auto* c = info.findResource(typeCode("levl"), a);
    EXPECT_EQ(a, info.findResource("a"));
    EXPECT_STREQ(c->name.get(), "c");
    EXPECT_EQ(info.findResource(typeCode("levl"), c), nullptr);
    EXPECT_EQ(info.findFile("g"), nullptr);
    ASSERT_EQ(info.findFile("f"), a->file.get());
    EXPECT_EQ(a->file->findResource(typeCode("levl")), c);
    EXPECT_EQ(a->file->findResource("a"), a);

    // Puts 1, the value of an empty reference, in the slot that led to "c". The search by name
    // must pass over it.
    putWords(bytes, 32, {1});
    EXPECT_EQ(a->file->findResource("c"), nullptr);
}

}  // namespace
}  // namespace vorn::test
