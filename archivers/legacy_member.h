// Members pkunzip decodes itself: Shrink, Reduce and Implode, which
// Info-ZIP's unzip may be built without.
#pragma once
#include <string>
#include "legacy_stream.h"
#include "zip_directory.h"

namespace arc {

// Methods 1 to 6, not encrypted.
bool is_legacy_member(const DIRECTORY_ENTRY& e);

// Decodes a member of the archive's bytes into sink and checks its CRC.
// "" when all is well, else why not.
std::string decode_member(const uint8_t* archive, size_t archive_size, const DIRECTORY_ENTRY& e,
                          const OUT_WINDOW::SINK& sink);

} // namespace arc
