// Resource files for a test, loaded through the real drive, loader and caches.
#pragma once

#include "elem/vorn/resource/FindResource.h"
#include "elem/vorn/resource/ResourceCaches.h"
#include "mkdisc/ResourceWriter.h"
#include "support/TempDisc.h"

#include <string>
#include <string_view>

namespace support {

/// A temporary disc and fresh caches. Declare it before whatever points into its records.
///
///     support::TestDisc disc;
///     disc.load(R"(file:script{name = "hello", text = "x = 1"})");
///     const auto* script = vorn::findResource<plim::LuaScriptResource>("hello");
class TestDisc : public TempDisc {
public:
    TestDisc();
    ~TestDisc();

    using TempDisc::write;
    void write(const std::string& path, const mkdisc::ResourceWriter& file) const { write(path, file.finish()); }

    /// Runs a description and writes the files that it makes. It can `require` the sample disc's modules.
    void describe(std::string_view description) const;

    /// Writes the file under a name of its own, loads it, and returns that name.
    std::string load(const mkdisc::ResourceWriter& file, wendle::Cache cache = wendle::Cache::Level);
    /// The same for the body of a description, in which `file` is a new resource file.
    std::string load(std::string_view records, wendle::Cache cache = wendle::Cache::Level);

private:
    std::string nextName() { return "test" + std::to_string(++fileCount) + ".res"; }

    int fileCount = 0;
};

}  // namespace support
