// The container in which a file lies on the card: header, banner and icon, two sections, and a digest of all those.
#pragma once

#include "elem/vorn/gamecube/MemCard.h"
#include "platform/Card.h"

namespace vorn::mc {

/// The size in bytes, a whole number of blocks, of the file that `data` describes.
int computeSize(const WriteFileData& data);

// These work on an open file and leave it open.
Result writeContainer(platform::CardFile& file, const WriteFileData& data);
Result readContainer(platform::CardFile& file, void* buffer, int size, Section section);
Result readContainerInfo(platform::CardFile& file, FileInfo& info);

}  // namespace vorn::mc
