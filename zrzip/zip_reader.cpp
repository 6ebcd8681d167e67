// The member table from the end record and the central directory: two
// reads of the archive, nothing decompressed.
#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <new>
#include "codepage.h"
#include "cp437.h"
#include "files.h"
#include "zip_directory.h"
#include "zrzip.h"

const char* const zip_messages[9] = {
    "",
    "  Unable to read Zip file.  ",
    "Zip file is too large for this viewer.",
    "This does not appear to be a Zip file.",
    "Zip file appears to be damaged.",
    "Not enough memory to display Zip file contents.",
    "Zip file is too large for this viewer.",
    "Zip file doesn't contain any compressed files.",
    "Unable to print.  Please check printer.",
};

namespace {

enum {
    ZIP_OK = 0,
    ZIP_UNREADABLE = 1,
    ZIP_SPANNED = 2,
    ZIP_NOT_ZIP = 3,
    ZIP_DAMAGED = 4,
    ZIP_NO_MEMORY = 5,
    ZIP_TOO_LARGE = 6,
    ZIP_EMPTY = 7,
};

const char* const method_names[11] = {
    "stored",   "Shrunk",  "Reduced", "Reduced", "Reduced", "Reduced",
    "Imploded", "Unknown", "A-Ver 2", "Unknown", "Unknown",
};

// Methods above 10 that archives of today use.
struct METHOD_NAME {
    unsigned method;
    const char* name;
};
const METHOD_NAME later_methods[] = {
    {12, "BZip2"}, {14, "LZMA"}, {93, "Zstd"}, {95, "XZ"}, {98, "PPMd"}, {99, "AES"},
};

constexpr uint32_t ENTRY_HEADER = 46;  // central directory entry before its name
constexpr uint16_t UTF8_NAME = 0x0800; // general purpose flag: the name is UTF-8

using arc::get16;
using arc::get32;
using arc::get64;

// Splits a stored name into the record's base name and directory, each cut
// to the room the record has.
void split_name(zip_entry& e, const uint8_t* stored, uint32_t n, bool utf8) {
    std::string full(reinterpret_cast<const char*>(stored), n);
    full.resize(strlen(full.c_str())); // the name ends at a NUL byte, as a C string would
    if (utf8) full = cp437_from_utf8(full);
    size_t slash = full.rfind('/');
    std::string base = slash == std::string::npos ? full : full.substr(slash + 1);
    std::string dir = slash == std::string::npos ? " " : full.substr(0, slash);
    size_t nb = std::min(base.size(), sizeof e.name - 1);
    size_t nd = std::min(dir.size(), sizeof e.path - 1);
    memcpy(e.name, base.data(), nb);
    e.name[nb] = 0;
    memcpy(e.path, dir.data(), nd);
    e.path[nd] = 0;
}

// The uncompressed size: 0xFFFFFFFF in the entry says it is the first
// field of the zip64 extra block, as far as that lies within the entry.
uint64_t entry_size(const CENTRAL_ENTRY& ce) {
    uint64_t size = get32(ce.header + 24);
    if (size != 0xFFFFFFFFu) return size;
    const uint8_t* x = ce.name + ce.name_len;
    const uint8_t* end = x + ce.extra_len;
    while (end - x >= 4) {
        uint16_t id = get16(x), len = get16(x + 2);
        if (id == 1 && len >= 8 && end - x >= 12) return get64(x + 4);
        x += 4 + size_t(len);
    }
    return size;
}

int parse_directory(ZRZIP& zz, int fd, int64_t length) {
    uint64_t file_size = uint64_t(std::max<int64_t>(length, 0));
    arc::READ_AT from_file = arc::file_reader(fd, file_size);
    arc::ZIP_DIRECTORY d;
    if (!arc::find_directory(from_file, file_size, d)) return ZIP_NOT_ZIP;
    if (int16_t(d.disk) > 0 || int16_t(d.cd_disk) > 0) return ZIP_SPANNED;
    if (d.count == 0) return ZIP_EMPTY;
    // The directory's place or size needs a zip64 field the archive lacks.
    if (d.zip64_missing) return ZIP_TOO_LARGE;
    zz.cdir_size = d.size;
    zz.cdir_offset = d.offset;

    // Only what lies within the file is read; an entry reaching past it
    // finds no signature there and the directory is damaged.
    size_t have = d.offset < file_size ? size_t(std::min(d.size, file_size - d.offset)) : 0;
    zz.cdir.assign(have, 0);
    have = from_file(d.offset, zz.cdir.data(), have);
    // Every entry takes at least its fixed header: the stated count
    // cannot reserve more than the directory holds.
    std::vector<zip_entry> table;
    table.reserve(size_t(std::min<uint64_t>(d.count, have / ENTRY_HEADER + 1)));

    const uint8_t* cd = zz.cdir.data();
    size_t p = 0;
    uint64_t i = 0;
    do {
        CENTRAL_ENTRY ce;
        if (!central_entry(cd, have, p, ce)) return ZIP_DAMAGED;
        const uint8_t* h = ce.header;
        zip_entry& r = table.emplace_back();
        r.method = get16(h + 10);
        r.time = get16(h + 12);
        r.date = get16(h + 14);
        r.crc = get32(h + 16);
        r.size = entry_size(ce);
        r.attrib = get16(h + 38);
        split_name(r, ce.name, ce.name_len, get16(h + 8) & UTF8_NAME);
        r.mark = UNMARKED;
        r.central = p;
        p = ce.next;
        i++;
    } while ((!d.count_known || i < d.count) && p < d.size);

    // A directory that ends early lists only the entries it filled.
    zz.entry_table.swap(table);
    zz.last_entry = int(zz.entry_table.size()) - 1;
    return ZIP_OK;
}

} // namespace

bool central_entry(const uint8_t* cd, size_t size, size_t p, CENTRAL_ENTRY& e) {
    if (p + ENTRY_HEADER > size || memcmp(cd + p, "PK\1\2", 4) != 0) return false;
    const uint8_t* h = cd + p;
    uint32_t n = get16(h + 28), extra = get16(h + 30), comment = get16(h + 32);
    if (p + ENTRY_HEADER + n > size) return false;
    e.header = h;
    e.name = h + ENTRY_HEADER;
    e.name_len = n;
    // The extra field as far as it lies within the directory.
    e.extra_len = uint32_t(std::min<size_t>(extra, size - (p + ENTRY_HEADER + n)));
    e.next = p + ENTRY_HEADER + n + extra + comment;
    return true;
}

const char* method_name(unsigned method) {
    if (method < 11) return method_names[method];
    for (const METHOD_NAME& m : later_methods)
        if (m.method == method) return m.name;
    return "Unknown";
}

int read_zip(ZRZIP& zz) {
    FILE_KIND kind;
    int fd = open_input(zz.archive.c_str(), &kind);
    zz.open_error.clear();
    if (fd < 0) return ZIP_UNREADABLE;
    if (kind == FILE_KIND::stream || kind == FILE_KIND::other) {
        close(fd);
        zz.open_error = "not a regular file";
        return ZIP_UNREADABLE;
    }
    int result;
    try {
        result = parse_directory(zz, fd, file_length(fd));
    } catch (const std::bad_alloc&) {
        result = ZIP_NO_MEMORY;
    }
    close(fd);
    if (result != ZIP_OK) {
        // No half-built table survives a failed pass.
        zz.entry_table.clear();
        zz.cdir.clear();
        zz.last_entry = -1;
    }
    return result;
}

std::string field(const char* text, size_t width) {
    size_t n = strlen(text);
    if (n <= width) return text;
    return std::string(text, width - 1) + '\xAF';
}

bool name_parts(const ZRZIP& zz, int index, std::string& base, std::string& dir, int& codepage) {
    if (index < 0 || size_t(index) >= zz.entry_table.size()) return false;
    CENTRAL_ENTRY ce;
    if (!central_entry(zz.cdir.data(), zz.cdir.size(), zz.entry_table[size_t(index)].central, ce))
        return false;
    codepage = get16(ce.header + 8) & UTF8_NAME ? codepage_index_utf8() : codepage_current();
    if (codepage == CODEPAGE_437) return false;
    std::string full(reinterpret_cast<const char*>(ce.name), ce.name_len);
    full.resize(strlen(full.c_str()));
    const size_t slash = full.rfind('/');
    base = slash == std::string::npos ? full : full.substr(slash + 1);
    dir = slash == std::string::npos ? " " : full.substr(0, slash);
    return true;
}

char* format_entry(const ZRZIP& zz, int index, char* line) {
    const zip_entry& e = zz.entry_table[size_t(index)];
    char size[24];
    snprintf(size, sizeof size, "%llu", static_cast<unsigned long long>(e.size));
    unsigned hour = e.time >> 11;
    unsigned a = e.attrib;
    // Years from 2000 take two digits, as those before do.
    unsigned year = (e.date >> 9) + 80u;
    if (year >= 100) year %= 100;
    char date[12];
    snprintf(date, sizeof date, "%2u-%02u-%02u", (e.date >> 5) & 15u, e.date & 31u, year);
    std::string name = field(e.name, NAME_FIELD);
    char buf[256] = {};
    if (zz.crc_view == 0)
        snprintf(buf, sizeof buf, "%c%-15s%8s %s %2u:%02u%c %c%c%c%c %-9s  %-19s ", e.mark,
                 name.c_str(), size, date, hour > 12 ? hour - 12 : hour, (e.time >> 5) & 63u,
                 hour > 11 ? 'p' : 'a', a & 0x02 ? 'h' : ' ', a & 0x04 ? 's' : ' ',
                 a & 0x01 ? 'r' : ' ', a & 0x20 ? 'a' : ' ', method_name(e.method),
                 field(e.path, PATH_FIELD).c_str());
    else
        snprintf(buf, sizeof buf, "%c%-15s%8s %s %2u:%02u%c %c%c%c%c %-9s   %08lx           ",
                 e.mark, name.c_str(), size, date, hour > 12 ? hour - 12 : hour,
                 (e.time >> 5) & 63u, hour > 11 ? 'p' : 'a', a & 0x02 ? 'h' : ' ',
                 a & 0x04 ? 's' : ' ', a & 0x01 ? 'r' : ' ', a & 0x20 ? 'a' : ' ',
                 method_name(e.method), static_cast<unsigned long>(e.crc));
    buf[80] = 0;
    memcpy(line, buf, 81);
    return line;
}
