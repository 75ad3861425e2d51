// A blank memory card for one test.
#pragma once

#include "platform/Card.h"
#include "platform/HostSettings.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace support {

class Card {
public:
    Card() { platform::hostSettings().cardFolder = folder / "card"; }
    Card(const Card&) = delete;
    Card& operator=(const Card&) = delete;

    ~Card() {
        platform::setCardCondition(platform::CardCondition::Present);
        platform::failCardCall(-1);
        std::filesystem::remove_all(folder);
    }

    /// Where the image of a file with a plain name lies on the host.
    std::filesystem::path imagePath(const std::string& name) const { return folder / "card" / (name + ".sav"); }

private:
    static std::filesystem::path makeFolder() {
        std::string path = std::filesystem::temp_directory_path() / "ostravel-card-XXXXXX";
        return mkdtemp(path.data());
    }

    std::filesystem::path folder = makeFolder();
};

}  // namespace support
