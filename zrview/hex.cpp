// Hex mode: 16 bytes a row on rows 4 .. R-1, and the switch between modes.
#include "zrview.h"

#include <algorithm>
#include <conio.h>
#include <cstdio>
#include <mouse.h>
#include <video.h>

void hex_screen(ZRVIEW& zv) {
    const int R = zv.rows;
    hide_cursor();
    if (at_eof(zv)) { // the screen keeps what it had
        show_cursor();
        return;
    }
    con::window(1, 4, 80, R - 1);
    con::clrscr();
    zv.hex_top = zv.file_offset + zv.char_no;
    for (int r = 1; r <= R - 4; r++) {
        con::gotoxy(1, r);
        con::cprintf("%08llX", (unsigned long long)(zv.file_offset + zv.char_no));
        for (int j = 0; j < 16; j++) {
            while (zv.char_no >= BUF_SIZE) next_clump(zv, 1);
            if (at_eof(zv)) { // the move found the file shorter than it was
                show_cursor();
                return;
            }
            uint8_t b = zv.buffer[zv.char_no];
            con::gotoxy(14 + 3 * j, r);
            con::cprintf("%02X ", b);
            const bool hit = zv.found_len && in_found(zv, zv.file_offset + zv.char_no);
            const uint8_t attr = video.attribute;
            if (hit) { // the match in the select attribute, both columns
                char two[3];
                snprintf(two, sizeof two, "%02X", b);
                video.attribute = uint8_t(select_color(zv));
                put_st(14 + 3 * j, r + 3, two, 2);
            }
            put_st(65 + j, r + 3, reinterpret_cast<const char*>(&b), 1);
            video.attribute = attr;
            zv.char_no++;
            if (at_eof(zv)) { // stay on the last byte
                zv.char_no--;
                show_cursor();
                return;
            }
        }
    }
    show_cursor();
    con::window(1, 1, 80, R);
}

// Two screens and two rows back, never before the start of the file, on a
// row that starts at a multiple of 16; the window moves back as needed.
void hex_page_up(ZRVIEW& zv) {
    const int64_t n = (zv.rows - 3) * 32;
    int64_t pos = std::max<int64_t>(zv.file_offset + zv.char_no - n, 0) & ~int64_t(15);
    while (pos < zv.file_offset) next_clump(zv, 0);
    zv.char_no = int(pos - zv.file_offset);
    hex_screen(zv);
}

// F1.  Hex mode starts at the page on screen, at a buffer offset that is a
// multiple of 16; text mode starts at the top of the file.
void switch_mode(ZRVIEW& zv) {
    zv.ascii = !zv.ascii;
    con::window(1, 1, 80, zv.rows);
    hide_cursor();
    mouse_heading(zv);
    show_cursor();
    if (zv.ascii) {
        home(zv);
    } else {
        seek_page(zv);
        zv.char_no &= ~15;
        hex_screen(zv);
    }
}
