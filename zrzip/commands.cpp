// The command table of the list, marking, the mark menu, the view switch
// and the main loop.
#include <algorithm>
#include "keys.h"
#include "mouse.h"
#include "video.h"
#include "viewer.h"
#include "zrzip.h"

namespace {

void first_member(ZRZIP& zz) {
    if (zz.cur_entry == 0) return;
    zz.top_entry = zz.cur_entry = 0;
    draw_list(zz);
    update_thumb(zz);
}

void last_member(ZRZIP& zz) {
    if (zz.cur_entry == zz.last_entry) return;
    zz.cur_entry = zz.last_entry;
    zz.top_entry = std::max(zz.last_entry - zz.visible, 0);
    draw_list(zz);
    update_thumb(zz);
}

void previous_member(ZRZIP& zz) {
    if (zz.cur_entry > 0) move_to(zz, zz.cur_entry - 1);
}

void next_member(ZRZIP& zz) {
    if (zz.cur_entry < zz.last_entry) move_to(zz, zz.cur_entry + 1);
}

void previous_page(ZRZIP& zz) {
    if (zz.top_entry <= 0) return;
    int top = std::max(zz.top_entry - zz.visible, 0);
    zz.cur_entry -= zz.top_entry - top;
    zz.top_entry = top;
    draw_list(zz);
    update_thumb(zz);
}

void next_page(ZRZIP& zz) {
    if (zz.top_entry + zz.visible >= zz.last_entry) return;
    int top = zz.top_entry + 2 * zz.visible > zz.last_entry ? zz.last_entry - zz.visible
                                                            : zz.top_entry + zz.visible;
    zz.cur_entry += top - zz.top_entry;
    zz.top_entry = top;
    draw_list(zz);
    update_thumb(zz);
}

void set_mark(ZRZIP& zz, uint8_t mark, bool advance) {
    zz.entry_table[size_t(zz.cur_entry)].mark = mark;
    if (advance && zz.cur_entry < zz.last_entry)
        move_to(zz, zz.cur_entry + 1);
    else
        rewrite_marks(zz);
}

void mark_advance(ZRZIP& zz) { set_mark(zz, MARKED, true); }
void unmark_advance(ZRZIP& zz) { set_mark(zz, UNMARKED, true); }

void toggle(ZRZIP& zz, bool advance) {
    set_mark(zz, zz.entry_table[size_t(zz.cur_entry)].mark == MARKED ? UNMARKED : MARKED, advance);
}
void toggle_advance(ZRZIP& zz) { toggle(zz, true); }
void toggle_here(ZRZIP& zz) { toggle(zz, false); }

void mark_every(ZRZIP& zz, uint8_t mark) {
    for (zip_entry& e : zz.entry_table) e.mark = mark;
    rewrite_marks(zz);
}
void mark_all(ZRZIP& zz) { mark_every(zz, MARKED); }
void unmark_all(ZRZIP& zz) { mark_every(zz, UNMARKED); }

void set_view(ZRZIP& zz, int crc) {
    if (zz.crc_view == crc) return;
    zz.crc_view = crc;
    redraw_all(zz);
}
void crc_view(ZRZIP& zz) { set_view(zz, 1); }
void path_view(ZRZIP& zz) { set_view(zz, 0); }
void flip_view(ZRZIP& zz) { set_view(zz, !zz.crc_view); }

struct COMMAND {
    int code;
    void (*run)(ZRZIP&);
};

const COMMAND command_table[] = {
    {K_ENTER, view_member},   {' ', toggle_advance},   {'+', mark_advance},
    {'-', unmark_advance},    {135, toggle_here},      {146, run_member},
    {152, print_list},        {159, delete_members},   {162, path_view},
    {164, mark_menu},         {172, extract_menu},     {173, crc_view},
    {K_F2, delete_members},   {K_F6, mark_menu},       {K_F7, run_member},
    {K_F8, print_list},       {K_F9, flip_view},       {K_F10, extract_menu},
    {K_HOME, first_member},   {K_UP, previous_member}, {K_PGUP, previous_page},
    {K_LEFT, unmark_advance}, {K_RIGHT, mark_advance}, {K_END, last_member},
    {K_DOWN, next_member},    {K_PGDN, next_page},     {K_CTRL_LEFT, unmark_all},
    {K_CTRL_RIGHT, mark_all},
};

} // namespace

void run_command(ZRZIP& zz, int code) {
    for (const COMMAND& c : command_table)
        if (c.code == code) {
            c.run(zz);
            return;
        }
}

void mark_menu(ZRZIP& zz) {
    static const char* const items[4] = {
        " Mark       +, \xC4\xC4\x10  ",
        " Unmark     -, \x11\xC4\xC4  ",
        " mark All   Ctrl\xC4\xC4\x10 ",
        " unmark aLl Ctrl\x11\xC4\xC4 ",
    };
    static const char hot[] = {
        'M', 'U', 'A', 'L', char(K_RIGHT), char(K_LEFT), char(K_CTRL_RIGHT), char(K_CTRL_LEFT),
        '+', '-', 0};
    switch (uint8_t(popup_menu(zz, 23, 2, 46, 7, hot, 4, MODE_MARK_MENU, items))) {
    case 'M':
    case '+':
    case K_RIGHT: mark_advance(zz); break;
    case 'U':
    case '-':
    case K_LEFT: unmark_advance(zz); break;
    case 'A':
    case K_CTRL_RIGHT: mark_all(zz); break;
    case 'L':
    case K_CTRL_LEFT: unmark_all(zz); break;
    }
}

// The terminal's size changed: the list is laid out again at the new height
// with the same member highlighted, kept on screen.
static void relayout(ZRZIP& zz) {
    if (!take_screen_size()) return; // the same height: the console repaints it
    zz.rows = std::max<int>(video.screenheight, 5);
    zz.visible = zz.rows - 3;
    if (zz.cur_entry > zz.top_entry + zz.visible) zz.top_entry = zz.cur_entry - zz.visible;
    if (zz.top_entry + zz.visible > zz.last_entry)
        zz.top_entry = std::max(zz.last_entry - zz.visible, 0);
    zz.top_entry = std::min(zz.top_entry, zz.cur_entry);
    redraw_all(zz);
}

void main_loop(ZRZIP& zz) {
    zz.mouse_present = got_mouse() != 0;
    if (zz.cur_entry != 0 && zz.cur_entry + zz.visible > zz.last_entry)
        zz.top_entry = std::max(zz.last_entry - zz.visible, 0);
    else
        zz.top_entry = zz.cur_entry;
    for (;;) {
        want_resize_keys(true);
        int code = zz.mouse_present ? poll_mouse(zz, MODE_LIST) : 0;
        if (zz.cur_entry == -1) {
            hide_cursor();
            break;
        }
        if (!code) {
            unsigned char scan;
            code = bgetch(&scan);
        }
        want_resize_keys(false);
        if (code == K_RESIZE) {
            relayout(zz);
            continue;
        }
        if (code < 256 && search_start_char(code)) file_search(zz, code);
        run_command(zz, code);
        if (code == K_ESC) break;
    }
}
