/*
 * Puts resource files into the temporary disc folder, from writers or from descriptions, and loads
 * them back by name. The resource manager runs from constructor to destructor, so it shuts down
 * before the base class removes the folder.
 */
#include "support/TestDisc.h"

#include "mkdisc/DiscBuilder.h"

namespace support {

TestDisc::TestDisc() {
    wendle::initResourceManager();
}

TestDisc::~TestDisc() {
    wendle::shutdownResourceManager();
}

void TestDisc::describe(std::string_view description) const {
    for (const auto& [path, bytes] : mkdisc::buildDescription(description, DISC_SOURCE_FOLDER))
        write(path, bytes);
}

std::string TestDisc::load(const mkdisc::ResourceWriter& file, wendle::Cache cache) {
    const std::string name = nextName();
    write(name, file);
    wendle::loadResFile(name.c_str(), cache);
    return name;
}

std::string TestDisc::load(std::string_view records, wendle::Cache cache) {
    const std::string name = nextName();
    // The records follow on the same line, where `file` is already a local.
    describe("local file = disc.resources('" + name + "') " + std::string(records));
    wendle::loadResFile(name.c_str(), cache);
    return name;
}

}  // namespace support
