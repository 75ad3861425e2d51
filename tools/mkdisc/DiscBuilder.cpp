/*
 * Runs descriptions, joins their files into one image and writes that image to a folder. buildDisc
 * runs them in parallel and goes on only when all succeeded; then finish runs the late steps one
 * by one, packs each description's files in parallel and merges them, refusing a path made twice.
 * writeDisc keeps a manifest in the folder, from which the next call knows what it may remove.
 */
#include "mkdisc/DiscBuilder.h"

#include "mkdisc/Description.h"
#include "mkdisc/Error.h"
#include "mkdisc/HostFiles.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <deque>
#include <set>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace mkdisc {
namespace {

/// Lists the files of the last image, so that nothing else in the folder is ever removed.
constexpr char kManifestName[] = ".contents";

using Descriptions = std::deque<Description>;

// The added slash lets a "scripts" folder at the top match like a nested one. "lib/" counts at the
// top alone, so "maps/lib/a.lua" is a description.
bool isDescription(const std::string& path) {
    return path.ends_with(".lua") && !path.starts_with("lib/") && ("/" + path).find("/scripts/") == path.npos;
}

/// Runs `work` for every position on all cores, then throws what went wrong, each reason once and in order.
void inParallel(std::size_t count, const std::function<void(std::size_t)>& work) {
    // One slot per position, so the threads write without a lock; an empty text means success.
    std::vector<std::string> errors(count);
    std::atomic<std::size_t> next = 0;
    const auto worker = [&] {
        for (std::size_t i = next++; i < count; i = next++) {
            try {
                work(i);
            } catch (const std::exception& error) {
                errors[i] = error.what();
            }
        }
    };
    std::vector<std::jthread> helpers;
    // The calling thread works too, so three items on eight cores start two helpers.
    // hardware_concurrency may be 0 when unknown, and then the caller does all the work.
    while (helpers.size() + 1 < std::min<std::size_t>(count, std::thread::hardware_concurrency()))
        helpers.emplace_back(worker);
    worker();
    // Destroying a jthread joins it; errors must not be read before that.
    helpers.clear();

    std::string report;
    std::set<std::string> seen;
    for (const std::string& error : errors) {
        if (!error.empty() && seen.insert(error).second)
            report += (report.empty() ? "" : "\n") + error;
    }
    if (!report.empty())
        throw Error(report);
}

void runLateSteps(Descriptions& descriptions) {
    ResourceFiles all;
    for (const Description& description : descriptions) {
        // A path made by two descriptions keeps its first writer here; finish reports the clash
        // later.
        for (const auto& [path, writer] : description.resourceFiles())
            all.emplace(path, &writer);
    }
    for (Description& description : descriptions)
        description.runLateSteps(all);
}

std::string lowerCase(std::string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

DiscImage finish(Descriptions& descriptions) {
    runLateSteps(descriptions);
    std::vector<DiscImage> outputs(descriptions.size());
    inParallel(outputs.size(), [&](std::size_t i) { outputs[i] = descriptions[i].finish(); });

    DiscImage image;
    std::map<std::string, std::string> makers;  // the drive ignores case, so these paths do too
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const std::string& name = descriptions[i].name();
        for (const auto& [path, bytes] : outputs[i]) {
            const auto [maker, isNew] = makers.emplace(lowerCase(path), name);
            if (!isNew)
                fail(name, ": \"", path, "\" is also made by ", maker->second);
        }
        // merge moves entries over and would leave a duplicate behind, which the loop above has
        // ruled out.
        image.merge(outputs[i]);
    }
    return image;
}

}  // namespace

DiscImage buildDisc(const std::string& sourceFolder) {
    if (!fs::is_directory(sourceFolder))
        fail("there is no source folder \"", sourceFolder, "\"");
    Descriptions descriptions;
    for (const std::string& path : listHostFiles(sourceFolder)) {
        if (isDescription(path))
            descriptions.emplace_back(sourceFolder, path);
    }
    inParallel(descriptions.size(), [&](std::size_t i) {
        Description& description = descriptions[i];
        description.run(description.readSource(description.name()));
    });
    return finish(descriptions);
}

DiscImage buildDescription(std::string_view text, const std::string& sourceFolder) {
    Descriptions descriptions;
    descriptions.emplace_back(sourceFolder, "description.lua").run(text);
    return finish(descriptions);
}

void writeDisc(const DiscImage& image, const std::string& folder) {
    const fs::path root(folder);
    std::istringstream earlier(readHostFile(root / kManifestName).value_or(""));
    for (std::string path; std::getline(earlier, path);) {
        // The list comes from a file in the folder, so its paths are checked again before a
        // removal. Without a manifest nothing is removed.
        if (!image.contains(path) && staysInFolder(path))
            fs::remove(root / path);
    }

    std::string manifest;
    for (const auto& [path, bytes] : image)
        manifest += path + "\n";
    // Written after the removals, so that a failed one leaves the old list in place, and before
    // the files, so that the list already names them if a write fails.
    writeHostFile(root / kManifestName, bytesOf(manifest));
    for (const auto& [path, bytes] : image)
        writeHostFile(root / path, bytes);
}

}  // namespace mkdisc
