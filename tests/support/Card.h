// A blank memory card for one test.
#pragma once

#include "platform/Card.h"
#include "platform/HostSettings.h"
#include "support/TempFolder.h"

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
    }

    /// Where the image of a file with a plain name lies on the host.
    std::filesystem::path imagePath(const std::string& name) const { return folder / "card" / (name + ".sav"); }

private:
    TempFolder folder{"ostravel-card"};
};

}  // namespace support
