// Text-mode navigation: Home, pages, lines, End, sideways scrolling.
#include "zrview.h"

#include <climits>
#include <keys.h>
#include <mouse.h>
#include <video.h>

void view_at_start(ZRVIEW& zv) {
    zv.left_col = 0;
    zv.file_offset = 0;
    zv.display_flag = 1;
    zv.row = 0;
    zv.cur_page = 0;
    zv.char_no = 0;
}

void home(ZRVIEW& zv) {
    view_at_start(zv);
    set_page(zv, 0);
    read_file(zv, zv.buffer, BUF_SIZE);
    if (zv.ascii)
        full_screen(zv);
    else
        hex_screen(zv);
}

void page_down(ZRVIEW& zv) {
    if (at_eof(zv)) return;
    zv.cur_page++;
    // An entry past the position was recorded before the window last moved on.
    if (page_offset(zv, zv.cur_page) > zv.char_no) next_clump(zv, 0);
    full_screen(zv);
}

void page_up(ZRVIEW& zv) {
    if (zv.cur_page == 0) {
        zv.row = 0;
        full_screen(zv);
        return;
    }
    int old = page_offset(zv, zv.cur_page);
    zv.cur_page--;
    if (old < page_offset(zv, zv.cur_page) || page_offset(zv, zv.cur_page) > zv.char_no)
        next_clump(zv, 0);
    full_screen(zv);
}

void line_dn(ZRVIEW& zv) {
    const int R = zv.rows;
    if (at_eof(zv)) return;
    hide_cursor();
    scr_win(6, 1, 1, 2, 80, R - 1);
    show_line(zv, R - 1, 1);
    show_cursor();
    zv.row++;
    if (zv.row == R - 2) { // a whole page scrolled by
        zv.cur_page++;
        set_page(zv, zv.cur_page + 1);
        zv.row = 0;
    }
}

void line_up(ZRVIEW& zv) {
    if (zv.row > 0) {
        zv.row--;
    } else if (zv.cur_page > 0) {
        zv.cur_page--;
        zv.row = zv.rows - 3;
    }
    if (page_offset(zv, zv.cur_page) > zv.char_no) next_clump(zv, 0);
    full_screen(zv);
}

// Esc stops the walk (looked for between window moves, once a megabyte
// has been walked).
bool walk_pages(ZRVIEW& zv, int64_t upto) {
    int64_t looked = zv.moves;
    while (!at_eof(zv) && page_pos(zv, zv.cur_page + 1) <= upto) {
        page_down(zv);
        if (zv.moves - looked >= 64) {
            looked = zv.moves;
            if (esc_waiting()) return false;
        }
    }
    return true;
}

// Walks the pages without drawing to the one where the file ends, then
// draws that page from its start.  Esc stops the walk: the page reached
// is shown.
void end_key(ZRVIEW& zv) {
    zv.display_flag = 0;
    zv.row = 0;
    if (!walk_pages(zv, INT64_MAX)) {
        zv.display_flag = 1;
        full_screen(zv);
        return;
    }
    page_up(zv);
    zv.display_flag = 1;
    page_down(zv);
}

void scroll_right(ZRVIEW& zv) {
    if (zv.wrapped) return;
    zv.left_col += 8;
    full_screen(zv);
}

void scroll_left(ZRVIEW& zv) {
    if (zv.wrapped) return;
    if (zv.left_col > 0) zv.left_col -= 8;
    full_screen(zv);
}
