// One Lua description and the files that it makes.
#pragma once

#include "mkdisc/ResourceWriter.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace mkdisc {

/// The resource files of a whole disc, by path.
using ResourceFiles = std::map<std::string, const ResourceWriter*>;

/// Paths on the disc and in the source folder are relative, use '/' and cannot leave their folder.
class Description {
public:
    /// Work that needs to see what all the descriptions made.
    using LateStep = std::function<void(const ResourceFiles&)>;

    /// `name` is the description's path in `sourceFolder`.
    Description(std::string sourceFolder, std::string name);

    const std::string& name() const { return ownName; }

    /// Runs Lua text in a state of its own. An Error gives file, line and reason.
    void run(std::string_view text);

    /// Starts a resource file; the writer lives as long as the description.
    ResourceWriter& addResourceFile(const std::string& path);
    /// Puts any other file on the disc.
    void addFile(const std::string& path, Bytes bytes);
    void addLateStep(LateStep step) { lateSteps.push_back(std::move(step)); }

    /// The contents of a file in the source folder.
    std::string readSource(const std::string& path) const;
    /// The paths of the files under a folder of the source folder, at any depth, sorted; none if it is missing.
    std::vector<std::string> listSources(const std::string& folder) const;

    const std::map<std::string, ResourceWriter>& resourceFiles() const { return writers; }
    void runLateSteps(const ResourceFiles& disc);
    /// Packs the resource files and hands over every file, by path.
    std::map<std::string, Bytes> finish();

private:
    void checkNewPath(const std::string& path) const;

    std::string sourceFolder;
    std::string ownName;
    std::map<std::string, ResourceWriter> writers;
    std::map<std::string, Bytes> plainFiles;
    std::vector<LateStep> lateSteps;
};

}  // namespace mkdisc
