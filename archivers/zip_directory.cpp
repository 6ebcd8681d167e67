// Member names straight from the central directory.  Every offset and
// length comes from the file, so every one is checked against what was read.
#include "zip_directory.h"
#include "files.h"
#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace arc {

namespace {

// Fixed length of the end-of-central-directory record without its comment.
constexpr size_t END_RECORD = 22;
constexpr size_t MAX_COMMENT = 65535;
constexpr size_t LOCATOR = 20; // zip64 end record locator
constexpr size_t END64_RECORD = 56;
constexpr size_t ENTRY_HEADER = 46;
// A stated directory size above this is refused before any buffer is allocated.
constexpr uint64_t MAX_DIRECTORY = 64u << 20; // more than any archive of names needs

bool signature_at(const READ_AT& read_at, uint64_t pos, const char* sig) {
    uint8_t b[4];
    return read_at(pos, b, 4) == 4 && memcmp(b, sig, 4) == 0;
}

// The ZIP64 extra field's values for the fields that hold all ones.
void zip64_fields(const uint8_t* extra, size_t len, DIRECTORY_ENTRY& e, bool size_max,
                  bool packed_max, bool offset_max) {
    // Each extra field is a 2-byte id and a 2-byte data length followed by that data; the walk
    // stops at a field that would run past len.
    for (size_t at = 0; at + 4 <= len;) {
        size_t id = get16(extra + at), n = get16(extra + at + 2);
        if (at + 4 + n > len) return;
        if (id == 1) {
            const uint8_t* p = extra + at + 4;
            size_t left = n;
            // Field 1 holds 8-byte values only for the header fields set to all ones, in the order
            // size, packed size, offset; so if only the offset was 0xFFFFFFFF, the first 8 bytes
            // are the offset.
            for (auto [want, field] :
                 {std::pair{size_max, &e.size}, std::pair{packed_max, &e.packed_size},
                  std::pair{offset_max, &e.local_header}}) {
                if (!want) continue;
                if (left < 8) return;
                *field = get64(p);
                p += 8;
                left -= 8;
            }
            return;
        }
        at += 4 + n;
    }
}

bool read_entries(const READ_AT& read_at, uint64_t size, std::vector<DIRECTORY_ENTRY>& entries) {
    entries.clear();
    ZIP_DIRECTORY d;
    if (!find_directory(read_at, size, d)) return false;
    // The directory must fit before its end record.
    if (d.size > MAX_DIRECTORY || d.size > d.end_pos) return false;
    std::vector<uint8_t> cd(size_t(d.size));
    // got can be short of the stated size, and every later bound is checked against got, not
    // cd.size().
    size_t got = read_at(d.offset, cd.data(), cd.size());
    const uint8_t* p = cd.data();
    size_t pos = 0;
    // With a known count, exactly that many entries must parse; otherwise entries are read until
    // the bytes run out.
    for (uint64_t i = 0; d.count_known ? i < d.count : pos < got; i++) {
        if (pos + ENTRY_HEADER > got || memcmp(p + pos, "PK\1\2", 4) != 0) return false;
        // Offsets 28, 30 and 32 hold the lengths of the name, the extra field and the comment.
        size_t n = get16(p + pos + 28), x = get16(p + pos + 30), c = get16(p + pos + 32);
        if (pos + ENTRY_HEADER + n > got) return false;
        const uint8_t* h = p + pos;
        DIRECTORY_ENTRY e;
        e.name.assign(reinterpret_cast<const char*>(h + ENTRY_HEADER), n);
        e.flags = get16(h + 8);
        e.method = get16(h + 10);
        e.dos_time = get16(h + 12);
        e.dos_date = get16(h + 14);
        e.crc = get32(h + 16);
        e.packed_size = get32(h + 20);
        e.size = get32(h + 24);
        e.local_header = get32(h + 42);
        // The extra field is parsed only when all of it was read.
        if (pos + ENTRY_HEADER + n + x <= got)
            zip64_fields(h + ENTRY_HEADER + n, x, e, e.size == 0xFFFFFFFF,
                         e.packed_size == 0xFFFFFFFF, e.local_header == 0xFFFFFFFF);
        // For example, a stated offset of 1000 with the directory found at 1100 moves every local
        // header 100 bytes later.
        e.local_header += d.offset - d.stated; // bytes in front move every member
        entries.push_back(std::move(e));
        pos += ENTRY_HEADER + n + x + c;
    }
    return true;
}

std::vector<std::string> names_of(const std::vector<DIRECTORY_ENTRY>& entries) {
    std::vector<std::string> names;
    names.reserve(entries.size());
    for (const DIRECTORY_ENTRY& e : entries) names.push_back(e.name);
    return names;
}

} // namespace

bool find_directory(const READ_AT& read_at, uint64_t size, ZIP_DIRECTORY& d) {
    d = {};
    if (size < END_RECORD) return false;
    // The end record, its longest possible comment and a zip64 locator before it all lie within
    // this tail.
    size_t tail_len = size_t(std::min<uint64_t>(size, END_RECORD + MAX_COMMENT + LOCATOR));
    std::vector<uint8_t> tail(tail_len);
    uint64_t tail_pos = size - tail_len;
    if (read_at(tail_pos, tail.data(), tail_len) != tail_len) return false;

    // From the end backwards: the last end record whose comment reaches
    // exactly to the end of the file, else the last one at all.
    long end = -1;
    // An end record can start no earlier than its own length plus the longest comment before the
    // end.
    long lowest = long(tail_len) - long(END_RECORD + MAX_COMMENT);
    for (long i = long(tail_len - END_RECORD); i >= std::max(lowest, 0L); i--) {
        if (memcmp(&tail[size_t(i)], "PK\5\6", 4) != 0) continue;
        if (end < 0) end = i;
        // The comment length sits at offset 20; for example, with a tail of 100 bytes, a record at
        // 70 with an 8-byte comment ends exactly at 100.
        if (size_t(i) + END_RECORD + get16(&tail[size_t(i) + 20]) == tail_len) {
            end = i;
            break;
        }
    }
    if (end < 0) return false;
    const uint8_t* e = &tail[size_t(end)];
    d.disk = get16(e + 4);
    d.cd_disk = get16(e + 6);
    d.count = get16(e + 10);
    d.size = get32(e + 12);
    d.stated = get32(e + 16);
    d.end_pos = tail_pos + uint64_t(end);

    // The zip64 locator, when present, takes the 20 bytes just before the end record, and holds
    // the zip64 end record's position at offset 8.
    if (end >= long(LOCATOR) && memcmp(&tail[size_t(end) - LOCATOR], "PK\6\7", 4) == 0) {
        uint64_t locator = d.end_pos - LOCATOR;
        uint64_t at = get64(&tail[size_t(end) - LOCATOR + 8]);
        // Bytes in front move the zip64 end record too: it stands just
        // before its locator.
        if (!(at < size && signature_at(read_at, at, "PK\6\6")) && locator >= END64_RECORD)
            at = locator - END64_RECORD;
        uint8_t rec[END64_RECORD];
        if (read_at(at, rec, sizeof rec) == sizeof rec && memcmp(rec, "PK\6\6", 4) == 0) {
            d.zip64 = true;
            // The zip64 end record keeps the entry count, directory size and directory offset at
            // 32, 40 and 48.
            d.count = get64(rec + 32);
            d.size = get64(rec + 40);
            d.stated = get64(rec + 48);
            d.end_pos = at;
        }
    }
    d.count_known = d.zip64 || d.count != 0xFFFF;
    d.zip64_missing = !d.zip64 && (d.size == 0xFFFFFFFFu || d.stated == 0xFFFFFFFFu);

    d.offset = d.stated;
    // When no central header stands at the stated offset, the directory is assumed to end right at
    // the end record.
    if (!signature_at(read_at, d.stated, "PK\1\2") && d.size <= d.end_pos &&
        signature_at(read_at, d.end_pos - d.size, "PK\1\2"))
        d.offset = d.end_pos - d.size;
    return true;
}

READ_AT file_reader(int fd, uint64_t length) {
    return [fd, length](uint64_t pos, uint8_t* buf, size_t n) -> size_t {
        // Reads are clipped to length, so a short count marks the end of the file.
        if (pos >= length) return 0;
        return ::read_at(fd, buf, size_t(std::min<uint64_t>(n, length - pos)), int64_t(pos));
    };
}

bool directory_entries(const uint8_t* data, size_t size, std::vector<DIRECTORY_ENTRY>& entries) {
    READ_AT read_at = [&](uint64_t pos, uint8_t* buf, size_t n) -> size_t {
        // Returning before memcpy means a zero-length read never touches a null buffer.
        if (pos >= size || n == 0) return 0; // an empty directory has no buffer
        size_t k = std::min<uint64_t>(n, size - pos);
        memcpy(buf, data + pos, k);
        return k;
    };
    return read_entries(read_at, size, entries);
}

bool directory_entries(int fd, std::vector<DIRECTORY_ENTRY>& entries) {
    entries.clear();
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    return read_entries(file_reader(fd, uint64_t(st.st_size)), uint64_t(st.st_size), entries);
}

// Names are filled even on failure, from whatever entries were parsed before parsing stopped.
bool directory_names(const uint8_t* data, size_t size, std::vector<std::string>& names) {
    std::vector<DIRECTORY_ENTRY> entries;
    bool ok = directory_entries(data, size, entries);
    names = names_of(entries);
    return ok;
}

bool directory_names(const std::string& path, std::vector<std::string>& names) {
    names.clear();
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    std::vector<DIRECTORY_ENTRY> entries;
    bool ok = directory_entries(fd, entries);
    close(fd);
    names = names_of(entries);
    return ok;
}

} // namespace arc
