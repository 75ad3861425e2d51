// Whether a file is on the disc, asked of the drive while the system scheduler keeps running.
#pragma once

namespace wendle {

/// Waits frame by frame for the drive's answer. A fatal drive error ends the program.
bool fileExists(const char* path);

}  // namespace wendle
