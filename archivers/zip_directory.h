// The stored names of an archive's members, in central directory order,
// exactly as the bytes stand (no character set conversion).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace arc {

// From the archive's bytes.  False when no complete central directory is
// found; names holds what was read up to the fault.
bool directory_names(const uint8_t* data, size_t size, std::vector<std::string>& names);
// The same from a file, read through a window of the end and the directory.
bool directory_names(const std::string& path, std::vector<std::string>& names);

} // namespace arc
