// The state that lives across levels: the party's health, the puzzle pieces and the checkpoint.
#pragma once

#include "elem/kesh/util/FString.h"
#include "elem/vorn/world/SimSignals.h"

#include <array>
#include <cstdint>

namespace kesh {
class BitPacker;
class BitUnpacker;
}  // namespace kesh

namespace vorn {
class Cell;
}

namespace game {

using WendleTeleportSignal = vorn::TeleportSignal;

// Here and in the records below, a null stream does nothing, and fields beyond a stream's end keep their values.
void writeWendleTeleportSignal(const WendleTeleportSignal& signal, kesh::BitPacker* packer);
void readWendleTeleportSignal(WendleTeleportSignal& signal, kesh::BitUnpacker* unpacker);

class Globals {
public:
    static constexpr int kPuzzleKinds = 5;

    /// Where the controlled child and its partner stand.
    struct PlayerPosnRecord {
        static constexpr std::uint8_t kNoPlayer = 255;

        /// Takes the places from the party; false, with nothing changed, when no child is under control.
        bool set();
        void clear();
        bool hasPlayer() const { return activePlayer != kNoPlayer; }
        void write(kesh::BitPacker* packer) const;
        void read(kesh::BitUnpacker* unpacker);

        WendleTeleportSignal player;
        WendleTeleportSignal partner;
        std::uint8_t activePlayer = kNoPlayer;  ///< a party slot, like `partnerPlayer`
        std::uint8_t partnerPlayer = kNoPlayer;
    };

    struct CheckPointRecord : PlayerPosnRecord {
        /// Keeps the old name when there is no place to record.
        bool set(const char* checkpointName);
        void clear();
        void write(kesh::BitPacker* packer) const;
        void read(kesh::BitUnpacker* unpacker);

        kesh::FString<64> name;
    };

    /// For a new game: full health, which the Lua global `FULL_HEALTH` gives, and no puzzle pieces.
    void init();

    /// Held to the maximum. 0 means that the party has died.
    void setGroupHealth(float health);
    float getGroupHealth() const { return groupHealth; }

    const char* dataRoot = "d:\\";
    // From the command line; the last two are null unless it names them.
    const char* playerName = "maren";
    const char* startLevel = nullptr;
    const char* startLocator = nullptr;

    std::array<int, kPuzzleKinds> puzzlePieceCounts{};  ///< of the kinds 1 to 5
    kesh::PathString currentLocator;                    ///< where the running level was started
    float maxGroupHealth = 10.0f;

    // The cells that the 3D parts of menus and of the HUD live in; null in a level that has none.
    vorn::Cell* menuCell = nullptr;
    vorn::Cell* hudCell = nullptr;

    bool firstPersonCameraActive = false;
    // The ammunition that was picked up last.
    int pickedAmmoCount = 0;
    kesh::FString<30> pickedAmmoType;

    CheckPointRecord checkPoint;

private:
    float groupHealth = 0.0f;
};

extern Globals globals;

}  // namespace game
