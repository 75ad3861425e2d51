// What the tests of the loader, the pools and the caches share.
#pragma once

#include "elem/kesh/memory/MonitoredMemoryRange.h"
#include "elem/kesh/task/Scheduler.h"
#include "elem/records/IndexResource.h"
#include "elem/records/RawDataResource.h"
#include "elem/vorn/resource/ResourceFile.h"
#include "elem/vorn/resource/SynchronousLoad.h"
#include "mkdisc/Description.h"
#include "mkdisc/RawDataWriter.h"
#include "platform/BigEndian.h"
#include "platform/Dvd.h"
#include "support/Fatal.h"
#include "support/TestDisc.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>

namespace vorn::test {

using mkdisc::Bytes;
using platform::loadBe;
using platform::storeBe;

/// What loading a damaged "f.res" ends with.
inline constexpr const char* kCorrupted = "Resource file \"f.res\" appears to be corrupted";

/// One way of damaging a file's bytes, and what it does.
struct Damage {
    const char* what;
    std::function<void(Bytes&)> damage;
};

/// Damages a copy of `pristine` each way in turn and expects `load` to refuse every copy as corrupted.
template <typename Load>
void expectEachRefused(const Bytes& pristine, Load&& load, std::initializer_list<Damage> cases) {
    for (const auto& [what, damage] : cases) {
        Bytes bytes = pristine;
        damage(bytes);
        EXPECT_EQ(load(bytes), kCorrupted) << what;
    }
}

inline void tick() {
    kesh::getSystemScheduler().runFrame();
}

/// A file with one raw record.
inline mkdisc::ResourceWriter rawFile(std::string_view name, std::string_view text) {
    mkdisc::ResourceWriter file;
    mkdisc::addRawData(file, name, mkdisc::bytesOf(text));
    return file;
}

/// The file "f.res" that a description makes.
inline mkdisc::Bytes describedFile(const char* description) {
    mkdisc::Description described("", "test.lua");
    described.run(description);
    return described.resourceFiles().at("f.res").finish();
}

/// Where the reference at `offset` of a file's bytes leads. References are self-relative, so the bytes can be read as
/// they lie in the file.
inline std::size_t referenceTarget(const mkdisc::Bytes& file, std::size_t offset) {
    return offset + platform::loadBe<std::int32_t>(&file[offset]);
}

/// The offset in a file's bytes of the record that its index lists under `name`.
inline std::size_t recordOffset(const mkdisc::Bytes& file, const char* name) {
    const std::size_t resources = platform::loadBe<std::uint32_t>(&file[8]);
    const auto& index =
        *reinterpret_cast<const plim::IndexResource*>(&file[resources + platform::loadBe<std::uint32_t>(&file[24])]);
    return static_cast<const std::uint8_t*>(index.findResource(name)->record.get()) - file.data();
}

/// Loads a described file, or a damaged copy of it, as "f.res".
class DescribedFileTest : public testing::Test {
protected:
    explicit DescribedFileTest(const char* description) : pristine(describedFile(description)) {}

    std::size_t recordAt(const char* name) const { return recordOffset(pristine, name); }
    std::size_t follow(std::size_t offset) const { return referenceTarget(pristine, offset); }

    /// The fatal message of loading the bytes, or "".
    std::string load(const mkdisc::Bytes& bytes) {
        disc.write("f.res", bytes);
        ResourceFile* file = ResourceFile::open("f.res", {}, false);
        const std::string message = support::fatalMessage(tick).value_or("");
        file->close();
        return message;
    }

    support::TestDisc disc;
    const mkdisc::Bytes pristine;
};

inline std::string textOf(const void* record) {
    if (!record)
        return "(none)";
    const auto bytes = static_cast<const plim::RawDataResource*>(record)->bytes();
    return {bytes.begin(), bytes.end()};
}

/// Logs the callbacks of blocking waits: L loading, D done, E error, R recovered. It closes the cover at the third E.
struct WaitLog {
    WaitLog() {
        events.clear();
        registerSynchronousLoadingCallback([](bool loading) { events += loading ? 'L' : 'D'; });
        registerSynchronousErrorRecoveredCallback([] { events += 'R'; });
        registerSynchronousErrorCallback([] {
            events += 'E';
            platform::setDiscCoverOpen(!events.ends_with("EEE"));
        });
    }
    ~WaitLog() {
        registerSynchronousLoadingCallback(nullptr);
        registerSynchronousErrorRecoveredCallback(nullptr);
        registerSynchronousErrorCallback(nullptr);
    }

    static inline std::string events;
};

/// Keeps a range from unloading for as long as it is told to.
struct Holder : kesh::MemoryListener {
    bool onFastUnload(kesh::MonitoredMemoryRange*) override { return !holding; }

    bool holding = true;
};

}  // namespace vorn::test
