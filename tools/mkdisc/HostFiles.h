// The disc builder's dealings with the host's file system.
#pragma once

#include "mkdisc/RecordBuilder.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace mkdisc {

/// Whether `path` is relative and made of plain names only: no ".", ".." or empty ones.
bool staysInFolder(const std::string& path);

std::optional<std::string> readHostFile(const std::filesystem::path& path);

/// Replaces the file whole or not at all, making its folders. A file that already holds the bytes is not touched.
void writeHostFile(const std::filesystem::path& path, ByteSpan bytes);

/// The files under `folder` at any depth, relative to it and sorted; none when it is missing.
std::vector<std::string> listHostFiles(const std::filesystem::path& folder);

}  // namespace mkdisc
