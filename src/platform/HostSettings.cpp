#include "platform/HostSettings.h"

#include "platform/Os.h"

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

std::filesystem::path userDataFolder() {
    return variable("XDG_DATA_HOME", std::filesystem::path(variable("HOME")) / ".local/share");
}

}  // namespace

HostSettings HostSettings::fromEnvironment() {
    return {
        .discFolder = variable("OSTRAVEL_DISC", programFolder() / "disc"),
        .cardFolder = variable("OSTRAVEL_CARD", userDataFolder() / "ostravel/card"),
        .driveScript = variable("OSTRAVEL_DRIVE"),
        .soundOutFile = variable("OSTRAVEL_SOUND_OUT"),
        .statsFile = variable("OSTRAVEL_STATS"),
    };
}

void reportUnusableCardFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    // The folder is made on the first save, so the nearest part of its path that exists decides.
    std::error_code error;
    fs::path existing = fs::absolute(folder, error);
    while (!fs::exists(existing, error) && existing != existing.parent_path())
        existing = existing.parent_path();
    int reason = 0;
    if (!fs::is_directory(existing, error))
        reason = ENOTDIR;
    else if (access(existing.c_str(), W_OK | X_OK) != 0)
        reason = errno;
    if (reason != 0)
        OSReport("The memory card folder %s cannot be used (%s): nothing can be saved. Set OSTRAVEL_CARD to a "
                 "folder that you may write to.\n",
                 folder.c_str(), std::strerror(reason));
}

HostSettings& hostSettings() {
    static auto& s_settings = *new HostSettings(HostSettings::fromEnvironment());
    return s_settings;
}

}  // namespace platform
