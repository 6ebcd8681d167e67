// The mouse poll: clicks become key codes by the zones of the dialog on
// the screen.  Positions below are 1-based screen columns and rows.
#include <algorithm>
#include "keys.h"
#include "mouse.h"
#include "zrzip.h"

namespace {

constexpr int NOTHING = 0;

// The key bar on row 1: nine-column fields, separators at 10, 20, ... 70.
int key_bar_click(int col) {
    static const int codes[8] = {K_ESC, K_ENTER, K_F2, K_F6, K_F7, K_F8, K_F9, K_F10};
    if (col % 10 == 0 && col != 80) return NOTHING;
    return codes[std::min((col - 1) / 10, 7)];
}

void wait_buttons_up() {
    int b, col, row;
    do mouse_cell(&b, &col, &row);
    while (b);
}

// A press on a list row: the highlighted member gives a code; another
// member takes the highlight.
int list_click(ZRZIP& zz, int buttons, int row) {
    int index = zz.top_entry + row - 2;
    if (index == zz.cur_entry) return buttons == 2 ? 135 : K_ENTER;
    if (index > zz.last_entry) return NOTHING;
    hide_cursor();
    show_entry(zz, zz.cur_entry, zz.text_color);
    zz.cur_entry = index;
    show_entry(zz, zz.cur_entry, zz.select_color);
    show_cursor();
    wait_buttons_up();
    return NOTHING;
}

// A press on the thumb: it follows the pointer down column 80, and the
// list follows it when the button comes up.
void drag_thumb(ZRZIP& zz) {
    if (zz.last_entry <= zz.visible) return;
    int b, col, row;
    for (;;) {
        mouse_cell(&b, &col, &row);
        if (!b || col != 80) break;
        if (row != zz.thumb_row && row >= 4 && row <= zz.rows - 2) move_thumb(zz, row);
    }
    if (zz.visible <= 2) return; // no track to measure against
    int span = zz.last_entry - zz.visible;
    // A thumb left on row 3 would give a top above the first member.
    int top = std::clamp((zz.thumb_row - 4) * span / (zz.visible - 2), 0, span);
    if (top == zz.top_entry) return;
    show_entry(zz, zz.cur_entry, zz.text_color);
    zz.top_entry = top;
    if (zz.cur_entry < top || zz.cur_entry > top + zz.visible) zz.cur_entry = top;
    draw_list(zz);
}

int scroll_bar_click(ZRZIP& zz, int row) {
    if (row == 2) return K_UP;
    if (row == zz.rows - 1) return K_DOWN;
    if (row < zz.thumb_row) return K_PGUP;
    if (row > zz.thumb_row) return K_PGDN;
    drag_thumb(zz);
    return NOTHING;
}

int list_zones(ZRZIP& zz, int buttons, int col, int row) {
    if (row == 1) return key_bar_click(col);
    if (row < 2 || row > zz.rows - 1) return NOTHING;
    if (col == 80) return scroll_bar_click(zz, row);
    return list_click(zz, buttons, row);
}

// Pop-up menus: a click on an item gives its row (from 0); rows 1 and 2 do
// nothing; anywhere else closes the menu.
int menu_zones(int col, int row, int left, int right, int first, int last) {
    if (col >= left && col <= right && row >= first && row <= last) return row - 1;
    if (row <= 2) return NOTHING;
    return K_ESC;
}

int ok_cancel(int col) {
    if (col >= 19 && col <= 40) return K_ENTER;
    if (col >= 50 && col <= 71) return K_ESC;
    return NOTHING;
}

int zones(ZRZIP& zz, int mode, int buttons, int col, int row) {
    switch (mode) {
    case MODE_LIST: return list_zones(zz, buttons, col, row);
    case MODE_MARK_MENU: return menu_zones(col, row, 24, 45, 3, 6);
    case MODE_EXTRACT_MENU: return menu_zones(col, row, 59, 76, 3, 5);
    case MODE_EXTRACT:
        if (row == 10) return ok_cancel(col);
        if (row == 12 && col >= 28 && col <= 62) return K_TAB;
        return NOTHING;
    case MODE_DELETE: return row == 11 ? ok_cancel(col) : NOTHING;
    case MODE_SEARCH: return row == 8 && col >= 45 && col <= 77 ? K_TAB : K_ESC;
    default: return NOTHING;
    }
}

} // namespace

int poll_mouse(ZRZIP& zz, int mode) {
    if (!mouse_installed) return 0;
    POLL_RULES rules;
    rules.stop = [&zz] { return zz.cur_entry == -1; }; // no list to click on
    return poll_zones(
        zz.repeat_flag,
        [&zz, mode](int b, int col, int row) { return zones(zz, mode, b, col, row); }, rules);
}

int next_key(ZRZIP& zz, int mode) {
    int code = zz.mouse_present ? poll_mouse(zz, mode) : 0;
    if (!code) {
        unsigned char scan;
        code = bgetch(&scan);
    }
    return code;
}
