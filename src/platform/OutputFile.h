// Files that the host writes for the user, such as statistics and recordings: whatever stands at the name, opening
// it never holds the game up.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

namespace platform {

/// What `openOutputFile` found.
struct OutputFile {
    std::FILE* stream = nullptr;  ///< none when the name cannot be written
    bool seekable = false;        ///< a regular file; a pipe or a device takes its bytes in order only
    std::string failure;          ///< why there is no stream, for a line on standard error
};

/// Opens `path` to be written, emptied, or with `update` read and written as it stands when it is a regular file (made
/// when missing). A pipe that no program reads is refused at once; one that is read takes the bytes, and once its
/// reader has gone the writes fail, as they do on a full disc, rather than ending the program.
OutputFile openOutputFile(const std::string& path, bool update = false);

/// Makes `path` hold `bytes`: "" when it does, else why not, for a line on standard error. Nothing that stands at the
/// name is ever removed. A regular file there, or none, or the regular file that a link there leads to, is replaced
/// whole (the bytes are written beside it under a name of their own, which is renamed over it), so that a write that
/// fails leaves it as it was; anything else (a link to a device or to nothing, a device, a pipe that a program reads)
/// takes the bytes as `openOutputFile` opens it.
std::string writeWholeFile(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace platform
