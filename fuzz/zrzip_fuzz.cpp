// Any bytes as an archive: the end record search, the directory walk,
// every list line in both views, every name handed to the archivers, and
// the names drawn as file text in a code page picked by the input's length:
// no cell of theirs may hold a control character.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include "codepage.h"
#include "console.h"
#include "operations.h"
#include "viewer.h"
#include "zrzip.h"

namespace {

// The name and directory fields of row 2 and a box's name field on row 9.
void check_cells() {
    if (!console.has_text) return;
    for (int row : {2, 9})
        for (int col = 1; col <= 80; col++) {
            const CELL_TEXT& t = console.text[size_t((row - 1) * 80 + col - 1)];
            for (int k = 0; k < t.count; k++)
                if (t.code[k] < 0x20 || (t.code[k] >= 0x7F && t.code[k] < 0xA0)) abort();
        }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("ZR_CONSOLE", "headless", 1);
    setenv("ZR_MOUSE", "0", 1);
    static char a0[] = "zrzip", a1[] = "fuzz.zip";
    static char* argv[] = {a0, a1, nullptr};
    zr_init(zip_program, 2, argv);
    return 0;
}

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
        codepage_use(int(size % size_t(codepage_index_utf8() + 1)));
        zz.crc_view = 0;
        for (int i = 0; i <= zz.last_entry && i < 64; i++) {
            zz.top_entry = i; // on row 2
            show_entry(zz, i, 31);
            put_member_name(zz, i, 20, 9, int(NAME_FIELD), 112);
            check_cells();
        }
        codepage_use(CODEPAGE_437);
    }
    close(fd);
    return 0;
}
