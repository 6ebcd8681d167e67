// The block search and load over arbitrary file bytes, then a store: the
// file must change only inside the block that was found.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

#include "zrconfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first two bytes put up to 256 KB of blanks in front, so the
    // window's edge falls anywhere in the rest.
    size_t lead = size >= 2 ? size_t(data[0] | data[1] << 8) * 4 : 0;
    std::string file(lead, ' ');
    if (size >= 2) file.append(reinterpret_cast<const char*>(data) + 2, size - 2);

    int fd = memfd_create("zrconfig_fuzz", 0);
    if (fd < 0) return 0;
    if (!file.empty() && write(fd, file.data(), file.size()) != ssize_t(file.size())) abort();

    static uint8_t window[WINDOW_SIZE];
    int len = 0;
    int64_t start = 0;
    int pos = locate_block(fd, window, &len, &start);
    if (len < 0 || len > WINDOW_SIZE || start < 0 || start + len != int64_t(file.size())) abort();
    if (pos >= 0) {
        if (pos < MARKER_TO_BLOCK || pos + BLOCK_SIZE > len) abort();
        if (memcmp(window + pos - MARKER_TO_BLOCK, MARKER, MARKER_LEN) != 0) abort();
        // The field helpers stay inside their fields, whatever the bytes.
        uint8_t* blk = window + pos;
        static const int fields[][2] = {{0, 67},   {68, 67},  {136, 13}, {149, 67},
                                        {217, 13}, {234, 70}, {361, 67}, {429, 74}};
        for (auto& f : fields) {
            if (field_len(blk + f[0], f[1]) > f[1] - 1) abort();
            field_upper(blk + f[0], f[1]);
        }
        uint8_t copy[BLOCK_SIZE];
        memset(copy, 0xA5, sizeof copy);
        if (write_block(fd, start + pos, copy) != 0) abort();
        std::string after(file.size(), 0);
        if (pread(fd, after.data(), after.size(), 0) != ssize_t(after.size())) abort();
        std::string expect = file;
        expect.replace(size_t(start + pos), BLOCK_SIZE, std::string(BLOCK_SIZE, char(0xA5)));
        if (after != expect) abort();
    } else if (len >= MARKER_TO_BLOCK + BLOCK_SIZE) {
        // No block: no marker with room for a block behind it.
        const uint8_t* end = window + len - (MARKER_TO_BLOCK + BLOCK_SIZE);
        for (const uint8_t* p = window; p <= end; p++)
            if (memcmp(p, MARKER, MARKER_LEN) == 0) abort();
    }
    close(fd);
    return 0;
}
