/*
 * Takes snapshots of where the party stands, packs them into a bit stream and back, and keeps the
 * party's health. A checkpoint is a position record with a name behind it, so its set, write and
 * read run those of the base first. Each write and its read must go through the same fields in the
 * same order, since nothing in the stream marks where a field begins. A change of health also
 * refreshes the hearts when there is a HUD.
 */
#include "main/framework/Globals.h"

#include "elem/kesh/util/BitPacker.h"
#include "elem/vorn/script/ConfigTable.h"
#include "main/critter/Critter.h"
#include "main/hud/InGameHUD.h"
#include "main/nav/Mesh.h"
#include "main/player/SquadController.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace game {
namespace {

constexpr float kDefaultFullHealth = 100.0f;

/// What the stream no longer holds of the field stays as it was.
template <class T>
void readOver(T& field, kesh::BitUnpacker& unpacker) {
    // Starts from the present value, so a short read replaces the leading bytes and leaves the
    // rest. Be keeps the stream's big-endian byte order; the assignment back converts it.
    platform::Be<T> stored = field;
    unpacker.readBytes(&stored, sizeof stored);
    field = stored;
}

/// Where the child stands; a missing child is in no cell. The flag stays as it was.
void takePlace(WendleTeleportSignal& place, const Critter* child) {
    // Set first, so that both a missing child and a child on no navigation cell end with it.
    place.navCell = WendleTeleportSignal::kNoNavCell;
    if (!child) {
        place.cell = plim::CellID::INVALID;
        return;
    }
    place.position = child->getPosition();
    place.orientation = child->getOrient();
    place.cell = child->getCellId();
    if (child->navCell) {
        const std::span<nav::Cell> cells = nav::Mesh::getCells();
        // Stores an index, not the pointer, which would mean nothing in a later run: a child on
        // the third cell of the mesh gets 2.
        place.navCell = static_cast<std::int16_t>(child->navCell - cells.data());
    }
}

// Tests the seven floats of position and rotation; infinity fails as well as NaN. The cell and
// navCell are not looked at.
bool isFinitePlace(const WendleTeleportSignal& place) {
    const kesh::Vec3f& p = place.position;
    const kesh::Quat4f& q = place.orientation;
    return std::ranges::all_of(std::array{p.x, p.y, p.z, q.x, q.y, q.z, q.w},
                               [](float value) { return std::isfinite(value); });
}

}  // namespace

// constinit has the initial values ready before any dynamic initialisation, so start-up code
// elsewhere can use them.
constinit Globals globals;

void writeWendleTeleportSignal(const WendleTeleportSignal& signal, kesh::BitPacker* packer) {
    if (!packer)
        return;
    packer->write(signal.position);
    packer->write(signal.orientation);
    packer->write(signal.cell);
    packer->write(signal.navCell);
    packer->writeBit(signal.flag);
}

void readWendleTeleportSignal(WendleTeleportSignal& signal, kesh::BitUnpacker* unpacker) {
    if (!unpacker)
        return;
    readOver(signal.position, *unpacker);
    readOver(signal.orientation, *unpacker);
    readOver(signal.cell, *unpacker);
    readOver(signal.navCell, *unpacker);
    if (unpacker->hasBit())
        signal.flag = unpacker->readBit();
}

bool Globals::PlayerPosnRecord::set() {
    const SquadController* party = SquadController::getController();
    if (!party)
        return false;
    const int active = party->getActiveSlot();
    if (!party->isPlayerValid(active))
        return false;
    // Only these two slots are partners of each other; with any other child in control the partner
    // stays kNoPlayer.
    int partnerSlot = kNoPlayer;
    if (active == kSlotTobrek || active == kSlotMaren)
        partnerSlot = active == kSlotTobrek ? kSlotMaren : kSlotTobrek;
    if (!party->isPlayerValid(partnerSlot))
        partnerSlot = kNoPlayer;
    activePlayer = static_cast<std::uint8_t>(active);
    partnerPlayer = static_cast<std::uint8_t>(partnerSlot);
    takePlace(player, party->getPlayer(active));
    // The partner's old position and orientation stay; the invalid cell marks them as void.
    if (partnerSlot == kNoPlayer) {
        partner.cell = plim::CellID::INVALID;
        partner.navCell = WendleTeleportSignal::kNoNavCell;
    } else {
        takePlace(partner, party->getPlayer(partnerSlot));
    }
    return true;
}

// The first assignment alone makes hasPlayer false. The player's place keeps its old values, so
// ask hasPlayer before using it.
void Globals::PlayerPosnRecord::clear() {
    activePlayer = kNoPlayer;
    partner.cell = plim::CellID::INVALID;
    partner.navCell = WendleTeleportSignal::kNoNavCell;
}

void Globals::PlayerPosnRecord::write(kesh::BitPacker* packer) const {
    if (!packer)
        return;
    packer->write(activePlayer);
    packer->write(partnerPlayer);
    writeWendleTeleportSignal(player, packer);
    writeWendleTeleportSignal(partner, packer);
}

// Nothing here is virtual, so the clear below is this record's own: a checkpoint with a bad place
// loses its player but still goes on to read its name.
void Globals::PlayerPosnRecord::read(kesh::BitUnpacker* unpacker) {
    if (!unpacker)
        return;
    readOver(activePlayer, *unpacker);
    readOver(partnerPlayer, *unpacker);
    readWendleTeleportSignal(player, unpacker);
    readWendleTeleportSignal(partner, unpacker);
    // Only a damaged card holds a place that is not a number, and a child sent there would be lost for good.
    if (!isFinitePlace(player) || !isFinitePlace(partner))
        clear();
}

bool Globals::CheckPointRecord::set(const char* checkpointName) {
    if (!PlayerPosnRecord::set())
        return false;
    name = checkpointName;
    return true;
}

void Globals::CheckPointRecord::clear() {
    PlayerPosnRecord::clear();
    name = "";
}

void Globals::CheckPointRecord::write(kesh::BitPacker* packer) const {
    if (!packer)
        return;
    PlayerPosnRecord::write(packer);
    // Writes the whole fixed-size buffer, not just the text, so the length does not depend on the
    // name. Changing the size of FString<64> changes the stream's layout.
    packer->writeBytes(name.c_str(), sizeof name);
}

void Globals::CheckPointRecord::read(kesh::BitUnpacker* unpacker) {
    if (!unpacker)
        return;
    PlayerPosnRecord::read(unpacker);
    unpacker->readBytes(name.data(), sizeof name);
    // The bytes read may hold no terminator, so one is forced at the end.
    name.data()[name.capacity()] = '\0';
}

void Globals::init() {
    maxGroupHealth = groupHealth = vorn::ConfigTable().getFloat("FULL_HEALTH", kDefaultFullHealth);
    puzzlePieceCounts.fill(0);
}

void Globals::setGroupHealth(float health) {
    // With a maximum of 100, a health of 130 is stored as 100. It is stored before the HUD is told
    // to update.
    groupHealth = std::min(health, maxGroupHealth);
    if (InGame_HUD* hud = InGame_HUD::getGlobalInGameHUD())
        hud->updateHearts();
}

}  // namespace game
