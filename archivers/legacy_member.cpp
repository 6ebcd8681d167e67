#include "legacy_member.h"
#include <cstdio>
#include <cstring>
#include <memory>
#include "crc32.h"

namespace arc {

namespace {

constexpr size_t LOCAL_HEADER = 30;

std::string hex8(uint32_t v) {
    char buf[16];
    snprintf(buf, sizeof buf, "%08x", v);
    return buf;
}

} // namespace

bool is_legacy_member(const DIRECTORY_ENTRY& e) {
    return e.method >= 1 && e.method <= 6 && !(e.flags & 1);
}

std::string decode_member(const uint8_t* archive, size_t archive_size, const DIRECTORY_ENTRY& e,
                          const OUT_WINDOW::SINK& sink) {
    uint64_t at = e.local_header;
    if (at > archive_size || archive_size - at < LOCAL_HEADER ||
        memcmp(archive + at, "PK\3\4", 4) != 0)
        return "local header missing";
    uint64_t data = at + LOCAL_HEADER + get16(archive + at + 26) + get16(archive + at + 28);
    if (data > archive_size || archive_size - data < e.packed_size)
        return "compressed data past the end of the archive";
    const uint8_t* in = archive + data;
    size_t n = size_t(e.packed_size);

    uint32_t crc = 0;
    auto out = std::make_unique<OUT_WINDOW>(e.size, [&](const uint8_t* p, size_t k) {
        crc = crc32_update(crc, p, k);
        return sink(p, k);
    });
    std::string error;
    if (e.method == 1)
        error = unshrink(in, n, *out);
    else if (e.method <= 5)
        error = unreduce(in, n, e.method - 1, *out);
    else
        error = explode(in, n, e.flags & 2, e.flags & 4, *out);
    if (!out->finish() && error.empty()) error = "cannot write";
    if (error.empty() && crc != e.crc)
        error = "bad CRC " + hex8(crc) + " (should be " + hex8(e.crc) + ")";
    return error;
}

} // namespace arc
