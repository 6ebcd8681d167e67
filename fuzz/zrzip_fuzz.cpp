// Any bytes as an archive: the end record search, the directory walk,
// every list line in both views and every name handed to the archivers.
#include <cstdint>
#include <memory>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include "operations.h"
#include "zrzip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int fd = memfd_create("archive", 0);
    if (fd < 0) return 0;
    if (size && write(fd, data, size) != ssize_t(size)) {
        close(fd);
        return 0;
    }
    // A state of its own for every input, as a run of the program has.
    auto state = std::make_unique<ZRZIP>();
    ZRZIP& zz = *state;
    zz.archive = "/proc/self/fd/" + std::to_string(fd);
    if (read_zip(zz) == 0) {
        char line[81];
        for (int view = 0; view < 2; view++) {
            zz.crc_view = view;
            for (int i = 0; i <= zz.last_entry; i++) format_entry(zz, i, line);
        }
        for (int i = 0; i <= zz.last_entry; i++) {
            stored_name(zz, i);
            member_size(zz, i);
        }
    }
    close(fd);
    return 0;
}
