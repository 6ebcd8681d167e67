// Where an archive's central directory lies, and the stored names of its
// members in central directory order, exactly as the bytes stand (no
// character set conversion).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace arc {

// Little-endian fields.
inline uint16_t get16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
inline uint32_t get32(const uint8_t* p) {
    return uint32_t(get16(p)) | uint32_t(get16(p + 2)) << 16;
}
inline uint64_t get64(const uint8_t* p) {
    return uint64_t(get32(p)) | uint64_t(get32(p + 4)) << 32;
}

// Reads up to n bytes at pos into buf; returns how many it got.
using READ_AT = std::function<size_t(uint64_t pos, uint8_t* buf, size_t n)>;
// Reads from an open file of the given length; nothing past its end.
READ_AT file_reader(int fd, uint64_t length);

struct ZIP_DIRECTORY {
    uint16_t disk = 0, cd_disk = 0; // of the end record
    uint64_t count = 0;             // entries the end records state
    bool count_known = true;        // false: 0xFFFF with no zip64 record to give the real count
    bool zip64 = false;             // a zip64 end record was found and read
    bool zip64_missing = false;     // size or offset 0xFFFFFFFF and no zip64 record
    uint64_t size = 0;              // the directory's bytes
    uint64_t stated = 0;            // its offset as the end record gives it
    uint64_t offset = 0;            // where it is: stated, or shifted by bytes in front
    uint64_t end_pos = 0;           // the (zip64) end record, just past the directory
};

// The end record: the last in the file's final 65,557 bytes whose comment
// reaches exactly to the end of the file, else the last one at all; then
// the zip64 end record it points to.  A directory not at its stated offset
// is taken where bytes in front of the archive (a self-extractor, padding)
// moved it, as Info-ZIP does.  False when there is no end record.
bool find_directory(const READ_AT& read_at, uint64_t file_size, ZIP_DIRECTORY& d);

// What the central directory says of a member.
struct DIRECTORY_ENTRY {
    std::string name;
    uint16_t flags = 0, method = 0, dos_time = 0, dos_date = 0;
    uint32_t crc = 0;
    uint64_t packed_size = 0, size = 0;
    uint64_t local_header = 0; // where its local header is in the file
};

// From the archive's bytes.  False when no complete central directory is
// found; names holds what was read up to the fault.
bool directory_names(const uint8_t* data, size_t size, std::vector<std::string>& names);
// The same from a file, read through a window of the end and the directory.
bool directory_names(const std::string& path, std::vector<std::string>& names);
// Every member with its fields, offsets moved by any bytes in front of the
// archive.
bool directory_entries(const uint8_t* data, size_t size, std::vector<DIRECTORY_ENTRY>& entries);
bool directory_entries(int fd, std::vector<DIRECTORY_ENTRY>& entries);

} // namespace arc
