#include "platform/HostSettings.h"

#include "platform/Os.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace platform {
namespace {

std::string variable(const char* name, const std::string& fallback = {}) {
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

/// Empty, which is the working folder, if the host will not say.
std::filesystem::path programFolder() {
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
}

/// Where the user's data goes, by the base-directory rules: a relative path in either variable counts as none, so
/// that the card does not move with the working folder. Empty when neither gives one.
std::filesystem::path userDataFolder() {
    const std::filesystem::path data = variable("XDG_DATA_HOME");
    if (data.is_absolute())
        return data;
    const std::filesystem::path home = variable("HOME");
    return home.is_absolute() ? home / ".local/share" : std::filesystem::path();
}

std::string defaultCardFolder() {
    const std::filesystem::path data = userDataFolder();
    return data.empty() ? "" : data / "ostravel/card";
}

/// Why the card's files cannot be kept in `folder`, or nothing when they can. The folder is made on the first save, so
/// the nearest part of its path that exists decides, unless a part on the way is too long or is a link that leads
/// nowhere.
std::string whyFolderCannotBeUsed(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    for (fs::path path = fs::absolute(folder, error);; path = path.parent_path()) {
        struct stat status {};
        if (::stat(path.c_str(), &status) == 0) {
            if (!S_ISDIR(status.st_mode))
                return std::strerror(ENOTDIR);
            return access(path.c_str(), W_OK | X_OK) == 0 ? "" : std::strerror(errno);
        }
        if (errno != ENOENT)
            return std::strerror(errno);
        if (::lstat(path.c_str(), &status) == 0)
            return path.native() + " is a link to " + fs::read_symlink(path, error).native() + ", which is not there";
        if (path == path.parent_path())
            return "";
    }
}

}  // namespace

HostSettings HostSettings::fromEnvironment() {
    return {
        .discFolder = variable("OSTRAVEL_DISC", programFolder() / "disc"),
        .cardFolder = variable("OSTRAVEL_CARD", defaultCardFolder()),
        .driveScript = variable("OSTRAVEL_DRIVE"),
        .soundOutFile = variable("OSTRAVEL_SOUND_OUT"),
        .statsFile = variable("OSTRAVEL_STATS"),
        .restarted = !variable(kRestartedVariable).empty(),
    };
}

void reportUnusableCardFolder(const std::string& folder) {
    if (folder.empty())
        OSReport("The memory card has no folder, since neither XDG_DATA_HOME nor HOME is set to an absolute path: "
                 "nothing can be saved. Set OSTRAVEL_CARD to a folder that you may write to.\n");
    else if (const std::string reason = whyFolderCannotBeUsed(folder); !reason.empty())
        OSReport("The memory card folder %s cannot be used (%s): nothing can be saved. Set OSTRAVEL_CARD to a "
                 "folder that you may write to.\n",
                 folder.c_str(), reason.c_str());
}

HostSettings& hostSettings() {
    static auto& s_settings = *new HostSettings(HostSettings::fromEnvironment());
    return s_settings;
}

}  // namespace platform
