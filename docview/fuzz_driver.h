// Shared body of the document viewer fuzz targets: the input is the
// document (repeated past two windows when its first byte is odd, so that
// the window moves), its second byte the screen height and the code page
// (437 or UTF-8), its last bytes choose the keys pressed.
#pragma once
#include <algorithm>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include "codepage.h"
#include "frame.h"
#include "keys.h"
#include "video.h"

namespace docfuzz {

inline void check(const DOCVIEW& dv) {
    // zrword keeps no top: window moves only shift it.
    bool top_ok =
        dv.filter->key || (dv.window_start + dv.top >= dv.text_start && dv.top <= WINDOW_SIZE);
    bool ok = top_ok && dv.position >= 0 && dv.position <= WINDOW_SIZE && dv.left_column >= 0 &&
              dv.window_start >= dv.text_start &&
              (dv.valid_length == WINDOW_FULL || dv.position <= int(dv.valid_length)) &&
              (dv.valid_length == WINDOW_FULL || dv.valid_length <= unsigned(WINDOW_SIZE));
    if (!ok) __builtin_trap();
}

inline int run(const DOCFILTER& f, const uint8_t* data, size_t size) {
    static bool started = false;
    if (!started) {
        setenv("ZR_CONSOLE", "headless", 1);
        setenv("ZR_DUMP", "/dev/null", 1);
        static char name[] = "fuzz";
        static char* argv[] = {name, nullptr};
        zr_init(*f.program, 1, argv);
        started = true;
    }
    std::string doc(reinterpret_cast<const char*>(data), size);
    // Zero-width mode (bit 1 of the first byte): each byte below 32 after
    // the first 160 becomes a run of 2,048 times its value of itself (such
    // bytes take no column), and the document goes on as a sparse run of
    // NULs to 1 GB: a screen or key that walked on to the end would read it.
    const bool zero_width = size > 0 && (data[0] & 2);
    if (zero_width) {
        doc.assign(reinterpret_cast<const char*>(data), std::min<size_t>(size, 160));
        for (size_t i = 160; i < size; i++)
            doc.append(data[i] < 32 ? size_t(data[i]) * 2048 + 1 : 1, char(data[i]));
    } else if (size > 0 && (data[0] & 1)) {
        while (doc.size() < 3 * size_t(WINDOW_SIZE))
            doc.append(reinterpret_cast<const char*>(data), size);
    }
    int fd = memfd_create("doc", 0);
    if (fd < 0) return 0;
    if (write(fd, doc.data(), doc.size()) != ssize_t(doc.size()) ||
        (zero_width && ftruncate(fd, off_t(1) << 30) != 0)) {
        close(fd);
        return 0;
    }
    const bool utf8 = size > 1 && (data[1] & 2);
    codepage_use(utf8 ? codepage_index_utf8() : CODEPAGE_437);
    if (utf8) { // any bytes laid out from any column fill at most the 80 cells
        std::string shown = visible_cells(data, int(std::min<size_t>(size, 2048)), data[0] % 128);
        if (file_cells(shown.data(), int(shown.size())) > 80) __builtin_trap();
    }
    static DOCVIEW dv;
    dv = DOCVIEW{};
    frame_attach(dv, fd);
    frame_load(dv, f);
    video.screenheight = uint8_t(size > 1 && (data[1] & 1) ? 50 : 25);
    // A screen reads a bounded part of the file, whatever its bytes (a
    // walk of the 1 GB would take 65,536 reads).
    auto bounded = [&](long before) {
        if (zero_width && dv.reads - before > 20000) __builtin_trap();
    };
    draw_screen(dv);
    bounded(0);
    check(dv);
    static const int keys[] = {K_PGDN, K_DOWN, K_PGUP, K_UP, K_RIGHT, K_LEFT, K_PGDN, K_PGDN};
    // A screen of zero-width bytes is a megabyte stepped byte by byte: fewer
    // keys keep the runs quick under the sanitizers.
    const size_t key_count = zero_width ? 8 : 48;
    for (size_t i = 0; i < key_count && i < size; i++) {
        int key = keys[data[size - 1 - i] % 8];
        long before = dv.reads;
        if (f.key)
            f.key(dv, key);
        else
            scroll_key(dv, key);
        bounded(before);
        check(dv);
    }
    frame_close(dv);
    return 0;
}

} // namespace docfuzz
