/*
 * Lets a material's textures refer to a surface or a name either by an offset within their own
 * block or, once copied or repointed, by a full 64-bit address. Copying and `pointAt` end in
 * `referTo`, which writes the address form; `surface` and `name` read both forms through
 * `isByName` and `targetOf`. Stored records are tested by `liesIn`, which is registered here under
 * their type code.
 */
#include "elem/records/GameShaderResource.h"

#include "elem/records/RecordCheck.h"
#include "elem/records/SurfaceResource.h"

#include <algorithm>
#include <cstring>

namespace plim {
namespace {

// A 32-bit offset cannot reach from one allocation into another. A texture that refers out of its own block therefore
// holds one of these offsets, which like "none" would point into the field itself, and keeps the target's address in
// `referenceKind` and `spare`. Files never hold them.
constexpr std::int32_t kFarSurface = 2;
constexpr std::int32_t kFarName = 3;

bool isFar(const GameShaderTexture& texture) {
    return texture.reference.offset == kFarSurface || texture.reference.offset == kFarName;
}

bool isByName(const GameShaderTexture& texture) {
    // In a far reference `referenceKind` holds half an address, so only the offset can tell a name
    // from a surface.
    return isFar(texture) ? texture.reference.offset == kFarName : texture.referenceKind != 0;
}

void* targetOf(const GameShaderTexture& texture) {
    if (!isFar(texture))
        return texture.reference.get();
    // Address 0x123456789 is kept as 0x1 in `referenceKind` and 0x23456789 in `spare`.
    return reinterpret_cast<void*>(std::uintptr_t{texture.referenceKind} << 32 | texture.spare);
}

void referTo(GameShaderTexture& texture, const void* target, std::int32_t farKind) {
    const auto address = reinterpret_cast<std::uintptr_t>(target);
    // A null target also zeroes both halves below, so the slot reads as "none" and not as a name.
    texture.reference.offset = target ? farKind : RelPtr<void>::kNone;
    texture.referenceKind = static_cast<std::uint32_t>(address >> 32);
    texture.spare = static_cast<std::uint32_t>(address);
}

bool checkMaterial(const FileExtent& file, const void* record, std::uint32_t) {
    return static_cast<const GameShaderResource*>(record)->liesIn(file);
}

const RecordCheckRegistration s_check(GameShaderResource::kTypeCode, checkMaterial);

}  // namespace

GameShaderTexture& GameShaderTexture::operator=(const GameShaderTexture& other) {
    // Both are read before the bytes move: an offset means something only in its old place, and
    // `other` may be this object.
    const void* const target = targetOf(other);
    const bool byName = isByName(other);
    std::memmove(static_cast<void*>(this), &other, sizeof other);
    referTo(*this, target, byName ? kFarName : kFarSurface);
    return *this;
}

SurfaceResource* GameShaderTexture::surface() const {
    return isByName(*this) ? nullptr : static_cast<SurfaceResource*>(targetOf(*this));
}

const char* GameShaderTexture::name() const {
    return isByName(*this) ? static_cast<const char*>(targetOf(*this)) : nullptr;
}

void GameShaderTexture::pointAt(SurfaceResource* target) {
    referTo(*this, target, kFarSurface);
}

GameShaderResource::GameShaderResource(const GameShaderResource& other) : textureSlots{} {
    // Stops short of the slots, because a stored record may end before the fourth one.
    std::memcpy(static_cast<void*>(this), &other, offsetof(GameShaderResource, textureSlots));
    // A zeroed offset is not "none" but leads to the field itself, so unused slots are set
    // explicitly.
    for (GameShaderTexture& slot : textureSlots)
        slot.pointAt(nullptr);
    std::ranges::copy(other.textures(), textureSlots);
}

std::span<GameShaderTexture> GameShaderResource::textures() {
    // The stored count may be out of range: -1 gives no textures, 9 gives four.
    return {textureSlots, static_cast<std::size_t>(std::clamp<int>(textureCount, 0, kMaxTextures))};
}

std::span<const GameShaderTexture> GameShaderResource::textures() const {
    return const_cast<GameShaderResource*>(this)->textures();
}

std::size_t GameShaderResource::usedSize() const {
    return offsetof(GameShaderResource, textureSlots) + textures().size_bytes();
}

bool GameShaderTexture::liesIn(const FileExtent& file) const {
    // A stored 2 or 3 would make the neighbouring fields pass for a memory address.
    if (isFar(*this))
        return false;
    if (!reference)
        return true;
    if (isByName(*this))
        return file.holdsString(static_cast<const char*>(reference.get()));
    return holdsRecord(file, reinterpret_cast<const RelPtr<SurfaceResource>&>(reference));
}

bool GameShaderResource::liesIn(const FileExtent& file) const {
    // The fixed head comes first, since `usedSize` reads the texture count from it.
    return file.holds(this, offsetof(GameShaderResource, textureSlots)) && file.holds(this, usedSize()) &&
           std::ranges::all_of(textures(), [&](const GameShaderTexture& texture) { return texture.liesIn(file); });
}

}  // namespace plim
