// The window on the file: filled at start and on Home, moved half its size
// forward or back.
#include "zrview.h"

#include <files.h>

// Reads the file bytes that belong at buf (a place in the window) from the
// position that place stands for.  A file found shrunk ends where it ends
// now: the bytes left in the window past it are never shown.
void read_file(ZRVIEW& zv, uint8_t* buf, int size) {
    zv.moves++;
    fill_window(zv.handle, buf, size, zv.file_offset + (buf - zv.buffer), &zv.len);
}

void next_clump(ZRVIEW& zv, int direction) {
    if (!direction && zv.file_offset < HALF) // already at the start of the file
        return;
    zv.moves++;
    move_window(zv.handle, zv.buffer, HALF, zv.file_offset, direction != 0, &zv.len);
    zv.char_no += direction ? -HALF : HALF;
}

// The window at new_offset (a multiple of HALF), filled whole; char_no
// keeps naming the same file position.
void place_window(ZRVIEW& zv, int64_t new_offset) {
    if (new_offset < 0) new_offset = 0;
    zv.char_no = int(zv.char_no + (zv.file_offset - new_offset));
    zv.file_offset = new_offset;
    read_file(zv, zv.buffer, BUF_SIZE);
}
