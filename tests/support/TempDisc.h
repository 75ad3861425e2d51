// A temporary folder that stands in the disc drive.
#pragma once

#include "platform/Dvd.h"
#include "platform/HostSettings.h"
#include "support/TempFolder.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace support {

/// While it lives, the disc is an empty folder of its own. It leaves the drive in working order.
class TempDisc {
public:
    TempDisc() : previous(std::exchange(platform::hostSettings().discFolder, root.path().string())) {}

    ~TempDisc() {
        platform::setDriveState(platform::DriveState::Idle);
        platform::hostSettings().discFolder = previous;
    }

    TempDisc(const TempDisc&) = delete;
    TempDisc& operator=(const TempDisc&) = delete;

    const std::filesystem::path& folder() const { return root.path(); }

    void write(const std::string& path, std::string_view contents) const {
        std::filesystem::create_directories((root / path).parent_path());
        std::ofstream(root / path, std::ios::binary) << contents;
    }

    void write(const std::string& path, std::span<const std::uint8_t> bytes) const {
        write(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }

private:
    TempFolder root{"ostravel-disc"};
    std::string previous;
};

}  // namespace support
