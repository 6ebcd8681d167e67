// Archives written byte by byte for the tests: a central directory and an
// end record, with only what the list reads (no member data); and whole
// archives of stored members, for names no zip program would store.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace ziptest {

struct MEMBER_SPEC {
    std::string name = "A.TXT";
    uint16_t flags = 0;
    uint16_t method = 8;
    uint16_t date = (20 << 9) | (1 << 5) | 1; // 1 January 2000
    uint16_t time = 5 << 5;                   // 00:05
    uint32_t crc = 0x1234abcd;
    uint32_t size = 100;
    uint32_t attrib = 0x20;
    uint16_t extra = 0;     // bytes of extra field
    std::string extra_data; // the extra field itself, when given
    uint16_t comment = 0;   // bytes of comment
};

inline void put16(std::string& s, unsigned v) {
    s += char(v & 0xFF);
    s += char((v >> 8) & 0xFF);
}
inline void put32(std::string& s, uint32_t v) {
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}

inline std::string central_entry(const MEMBER_SPEC& m) {
    std::string s = "PK\1\2";
    put16(s, 20); // made by
    put16(s, 20); // needed
    put16(s, m.flags);
    put16(s, m.method);
    put16(s, m.time);
    put16(s, m.date);
    put32(s, m.crc);
    put32(s, m.size); // compressed
    put32(s, m.size);
    put16(s, uint16_t(m.name.size()));
    std::string extra = m.extra_data.empty() ? std::string(m.extra, 'x') : m.extra_data;
    put16(s, uint16_t(extra.size()));
    put16(s, m.comment);
    put16(s, 0); // disk
    put16(s, 0); // internal attributes
    put32(s, m.attrib);
    put32(s, 0); // local header offset
    s += m.name;
    s += extra;
    s += std::string(m.comment, 'c');
    return s;
}

struct END {
    uint16_t disk = 0, cd_disk = 0;
    int count = -1;         // -1: the number of members
    int64_t cd_size = -1;   // -1: the directory's real size
    int64_t cd_offset = -1; // -1: where the directory really is
    std::string comment;
};

inline std::string end_record(uint16_t count, uint32_t size, uint32_t offset, const END& e) {
    std::string s = "PK\5\6";
    put16(s, e.disk);
    put16(s, e.cd_disk);
    put16(s, count);
    put16(s, count);
    put32(s, size);
    put32(s, offset);
    put16(s, uint16_t(e.comment.size()));
    return s + e.comment;
}

// prefix (member data, say), the directory, the end record.
inline std::string archive(const std::vector<MEMBER_SPEC>& members, const END& e = {},
                           const std::string& prefix = "") {
    std::string cd;
    for (const MEMBER_SPEC& m : members) cd += central_entry(m);
    uint16_t count = uint16_t(e.count < 0 ? members.size() : size_t(e.count));
    uint32_t size = uint32_t(e.cd_size < 0 ? cd.size() : size_t(e.cd_size));
    uint32_t offset = uint32_t(e.cd_offset < 0 ? prefix.size() : size_t(e.cd_offset));
    return prefix + cd + end_record(count, size, offset, e);
}

inline void put64(std::string& s, uint64_t v) {
    put32(s, uint32_t(v));
    put32(s, uint32_t(v >> 32));
}

// The directory, a zip64 end record and its locator, and an end record
// whose count, size and offset all say "see the zip64 record".
inline std::string archive64(const std::vector<MEMBER_SPEC>& members,
                             const std::string& comment = "") {
    std::string cd;
    for (const MEMBER_SPEC& m : members) cd += central_entry(m);
    std::string s = cd + "PK\6\6";
    put64(s, 44); // the record's size after this field
    put16(s, 45);
    put16(s, 45);
    put32(s, 0);
    put32(s, 0);
    put64(s, members.size());
    put64(s, members.size());
    put64(s, cd.size());
    put64(s, 0); // the directory's offset
    s += "PK\6\7";
    put32(s, 0);
    put64(s, cd.size()); // the zip64 end record's offset
    put32(s, 1);
    END e;
    e.comment = comment;
    return s + end_record(0xFFFF, 0xFFFFFFFF, 0xFFFFFFFF, e);
}

inline std::vector<MEMBER_SPEC> numbered(int n) {
    std::vector<MEMBER_SPEC> v(static_cast<size_t>(n));
    for (int i = 0; i < n; i++) v[size_t(i)].name = "F" + std::to_string(i) + ".TXT";
    return v;
}

// A Zip64 extra field holding only the uncompressed size.
inline std::string zip64_size(uint64_t size) {
    std::string s;
    put16(s, 1);
    put16(s, 8);
    put32(s, uint32_t(size));
    put32(s, uint32_t(size >> 32));
    return s;
}

inline uint32_t crc32_of(const std::string& s) {
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : s) {
        c ^= b;
        for (int k = 0; k < 8; k++) c = c & 1 ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    }
    return ~c;
}

// A whole archive of stored members, names and bytes as given.
inline std::string stored_archive(const std::vector<std::pair<std::string, std::string>>& members) {
    std::string data, cd;
    for (auto& [name, bytes] : members) {
        uint32_t offset = uint32_t(data.size()), crc = crc32_of(bytes), n = uint32_t(bytes.size());
        std::string common;
        put16(common, 0);    // flags
        put16(common, 0);    // stored
        put16(common, 0);    // time
        put16(common, 0x21); // 1 January 1980
        put32(common, crc);
        put32(common, n);
        put32(common, n);
        put16(common, uint16_t(name.size()));
        put16(common, 0); // extra
        data += "PK\3\4";
        put16(data, 10);
        data += common + name + bytes;
        cd += "PK\1\2";
        put16(cd, 10); // made by DOS
        put16(cd, 10);
        cd += common;
        put16(cd, 0); // comment
        put16(cd, 0); // disk
        put16(cd, 0); // internal attributes
        put32(cd, 0x20);
        put32(cd, offset);
        cd += name;
    }
    return data + cd +
           end_record(uint16_t(members.size()), uint32_t(cd.size()), uint32_t(data.size()), END{});
}

} // namespace ziptest
