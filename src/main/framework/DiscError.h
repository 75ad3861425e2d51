// The screen that stands in for the game while the disc cannot be read.
#pragma once

#include "elem/kesh/gamecube/Disk.h"
#include "main/framework/Localization.h"

#include <cstdint>
#include <string>

namespace plim {
struct FontResource;
}

namespace game {

/// The drive was not ready at the last `checkDiscCover`. That pauses the game.
extern bool discCoverOpened;

/// True when the drive is ready.
bool checkDiscCover();

/// Draws one frame of the message for the drive's trouble; nothing when there is none.
std::int64_t displayDiscCoverErrorMessage();

/// For each frame of a blocking load that waits on the drive: silences the game and shows the message.
void callDisplayDiscCoverErrorMessage();
/// For the end of such a load.
void recoverFromDisplayDiscCoverErrorMessage();

/// Null for a drive that is ready.
const wchar_t* getDiscErrorText(Language language, kesh::disk::Status status);

/// Draws one frame of white text in the middle of a black screen.
std::int64_t fullscreenMessageNoLookup(const wchar_t* text);

/// Breaks the text anew, at spaces, into lines that fit the screen. Returns the width of the last line.
float wrapText(std::wstring& text, const plim::FontResource* font);

}  // namespace game
