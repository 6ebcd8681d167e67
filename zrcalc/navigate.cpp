// Moving through the sheet: the keys, the mouse poll and click-to-cell.
#include "calc.h"
#include "keys.h"
#include "mouse.h"
#include "video.h"
#include "viewer.h"
#include <algorithm>

namespace {

// Menu-bar zones on row 1: first and last column (from 1) and the key.
const CLICK_ZONE menu_zones[] = {
    {1, 9, K_ESC},    {11, 17, K_UP},   {19, 25, K_DOWN},  {27, 33, K_PGUP},
    {35, 41, K_PGDN}, {43, 49, K_LEFT}, {51, 57, K_RIGHT},
};

// Scrolls the grid area one line; the new line comes blank in the text colour.
void scroll_grid(const CALC& calc, int direction) {
    video.attribute = uint8_t(calc.colours.text);
    scr_win(direction, 1, 1, 4, 80, calc.rows - 1);
}

} // namespace

bool next_page(CALC& calc) {
    int page = calc.rows - 5;
    if (calc.top_row + 2 * page <= calc.last_row) {
        calc.top_row += page;
    } else if (calc.top_row + page < calc.last_row) {
        calc.top_row = calc.last_row - page;
        calc.cur_line = 0;
    } else {
        return false;
    }
    return true;
}

void act_on_key(CALC& calc, int key) {
    int page = calc.rows - 5;
    switch (key) {
    case K_UP:
        if (calc.cur_line > 0) {
            calc.cur_line--;
        } else if (calc.top_row > 0) {
            calc.top_row--;
            scroll_grid(calc, 7);
            draw_grid_line(calc, 0);
        }
        break;
    case K_DOWN:
        if (calc.cur_line < page) {
            calc.cur_line++;
        } else if (calc.top_row + calc.rows - 4 <= calc.last_row) {
            calc.top_row++;
            scroll_grid(calc, 6);
            draw_grid_line(calc, page);
        }
        break;
    case K_LEFT:
        if (calc.cur_col > calc.first_col) {
            calc.cur_col--;
        } else if (calc.first_col > 0) {
            calc.first_col--;
            calc.cur_col = calc.first_col;
            redraw_grid(calc);
        }
        break;
    case K_RIGHT:
        if (calc.cur_col < calc.right_col) {
            calc.cur_col++;
        } else if (calc.first_col < calc.last_col) {
            calc.first_col++;
            redraw_grid(calc);
        }
        break;
    case K_PGUP:
        if (calc.top_row > 0) {
            calc.top_row = calc.top_row > page ? calc.top_row - page : 0;
            redraw_grid(calc);
        } else {
            calc.cur_line = 0;
        }
        break;
    case K_PGDN:
        if (next_page(calc))
            redraw_grid(calc);
        else
            calc.cur_line = page;
        break;
    default: break;
    }
}

void click_to_cell(CALC& calc, int col, int row) {
    show_cursor_cell(calc, false);
    calc.cur_line = row - 3;
    int c = calc.first_col, pos = 4 + col_w(calc, c);
    while (pos <= col && c < calc.right_col) pos += col_w(calc, ++c);
    calc.cur_col = c;
    show_cursor_cell(calc, true);
}

int mouse_poll(CALC& calc) {
    return poll_zones(calc.repeat, [&calc](int, int col, int row) {
        if (row == 1) return zone_key(menu_zones, int(std::size(menu_zones)), col);
        // A press on a cell moves the cursor there, and repeats while held.
        if (col > 4 && row > 3 && row < calc.rows) {
            click_to_cell(calc, col - 1, row - 1);
            chk_rpts(&calc.repeat);
        }
        return 0;
    });
}

// The terminal's size changed: the grid is laid out again at the new height
// from the same top-left cell, the cursor on the same cell (the top row moves
// down only when the cursor's row no longer fits).
static void relayout(CALC& calc) {
    if (!take_screen_size()) return; // the same height: the console repaints it
    calc.rows = std::max<int>(video.screenheight, 5);
    int last_line = calc.rows - 5;
    if (calc.cur_line > last_line) {
        calc.top_row += calc.cur_line - last_line;
        calc.cur_line = last_line;
    }
    draw_frame(calc, viewer.argv[1]);
    redraw_grid(calc);
    show_cursor_cell(calc, true);
}

void key_loop(CALC& calc) {
    for (;;) {
        want_resize_keys(true);
        int key = mouse_installed ? mouse_poll(calc) : 0;
        unsigned char scan;
        if (!key) key = bgetch(&scan);
        want_resize_keys(false);
        if (key == K_RESIZE) {
            relayout(calc);
            continue;
        }
        hide_cursor();
        show_cursor_cell(calc, false);
        act_on_key(calc, key);
        show_cursor_cell(calc, true);
        show_cursor();
        if (key == K_ESC) return;
    }
}
