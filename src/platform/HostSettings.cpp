#include "platform/HostSettings.h"

#include <cstdlib>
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

HostSettings& hostSettings() {
    static auto& s_settings = *new HostSettings(HostSettings::fromEnvironment());
    return s_settings;
}

}  // namespace platform
