/*
 * Collects what one description puts on the disc: resource files still being written and plain
 * files with their final bytes. Both kinds pass checkNewPath, so a path is in at most one of the
 * two maps. The script runs first, then the late steps, then finish, which packs the writers and
 * gives the files away.
 */
#include "mkdisc/Description.h"

#include "mkdisc/Error.h"
#include "mkdisc/HostFiles.h"
#include "mkdisc/Interpreter.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace mkdisc {
namespace {

fs::path inside(const std::string& folder, const std::string& path) {
    if (!staysInFolder(path))
        fail("\"", path, "\" is not a plain path inside the source folder");
    return fs::path(folder) / path;
}

}  // namespace

Description::Description(std::string sourceFolder, std::string name)
    : sourceFolder(std::move(sourceFolder)), ownName(std::move(name)) {}

void Description::run(std::string_view text) {
    interpret(*this, text);
}

void Description::checkNewPath(const std::string& path) const {
    if (!staysInFolder(path))
        fail("\"", path, "\" is not a plain path inside the disc");
    if (writers.contains(path) || plainFiles.contains(path))
        fail("\"", path, "\" is already on the disc");
}

ResourceWriter& Description::addResourceFile(const std::string& path) {
    checkNewPath(path);
    // Map entries stay where they are as others are added, so the reference handed out remains
    // valid.
    return writers[path];
}

void Description::addFile(const std::string& path, Bytes bytes) {
    checkNewPath(path);
    plainFiles.emplace(path, std::move(bytes));
}

std::string Description::readSource(const std::string& path) const {
    std::optional<std::string> contents = readHostFile(inside(sourceFolder, path));
    if (!contents)
        fail("cannot read \"", path, "\"");
    return std::move(*contents);
}

std::vector<std::string> Description::listSources(const std::string& folder) const {
    std::vector<std::string> paths = listHostFiles(inside(sourceFolder, folder));
    // Puts the folder back in front, so that each result can be passed to readSource.
    for (std::string& path : paths)
        path = folder + "/" + path;
    return paths;
}

void Description::runLateSteps(const ResourceFiles& disc) {
    for (const LateStep& step : lateSteps)
        step(disc);
}

// To be called once, as the plain files are moved out and not copied. emplace would silently drop
// a file whose path was taken, which checkNewPath rules out.
std::map<std::string, Bytes> Description::finish() {
    std::map<std::string, Bytes> files = std::move(plainFiles);
    for (const auto& [path, writer] : writers)
        files.emplace(path, writer.finish());
    return files;
}

}  // namespace mkdisc
