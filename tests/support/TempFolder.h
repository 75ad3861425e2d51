// A folder of a test's own under the system's temporary folder, removed with everything in it when the test is done.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace support {

class TempFolder {
public:
    /// A new empty folder whose name starts with `prefix`.
    explicit TempFolder(const std::string& prefix) : root(make(prefix)) {}
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return root; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return root / name; }

private:
    static std::filesystem::path make(const std::string& prefix) {
        std::string pattern = std::filesystem::temp_directory_path() / (prefix + "-XXXXXX");
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make " + pattern);
        return pattern;
    }

    std::filesystem::path root;
};

}  // namespace support
