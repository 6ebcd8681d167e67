// The key loop and what each key does in either mode.
#include "zrview.h"

#include <algorithm>
#include <keys.h>
#include <mouse.h>
#include <viewer.h>
#include <files.h>
#include <video.h>
#include <codepage.h>
#include <string>

// The keys of the pager habit stand for the keys they copy.
int pager_key(int k) {
    switch (k) {
    case ' ': return K_PGDN;
    case 'b': return K_PGUP;
    case 'g': return K_HOME;
    case 'G': return K_END;
    case 'j': return K_DOWN;
    case 'k': return K_UP;
    case 'q': return K_ESC;
    default: return k;
    }
}

void do_key(ZRVIEW& zv, int k) {
    const bool text = zv.ascii;
    if (zv.footer_note) footer(zv);
    switch (pager_key(k)) {
    case '/':
    case 6: search_prompt(zv); break; // 6: Ctrl+F
    case 'n': search(zv, 1); break;
    case 'N': search(zv, -1); break;
    case K_F1: switch_mode(zv); break;
    case K_F2: wrap_switch(zv); break;
    case K_F8: print_file(zv); break;
    case 'u': switch_utf8(zv); break;
    case K_HOME: home(zv); break;
    case K_UP:
        if (text) line_up(zv);
        break;
    case K_PGUP:
        if (text)
            page_up(zv);
        else
            hex_page_up(zv);
        break;
    case K_LEFT:
        if (text) scroll_left(zv);
        break;
    case K_RIGHT:
        if (text) scroll_right(zv);
        break;
    case K_END:
        if (text) end_key(zv);
        break;
    case K_DOWN:
        if (text) line_dn(zv);
        break;
    case K_PGDN:
        if (text)
            page_down(zv);
        else
            hex_screen(zv);
        break;
    default: break;
    }
}

// The terminal's size changed: the screen is laid out again at the new
// height with the same first line on top.  Pages are counted from that line
// on (Home counts them from the start of the file again).
void relayout(ZRVIEW& zv) {
    if (!take_screen_size()) // the same height: the console repaints it
        return;
    int64_t top = zv.hex_top;
    if (zv.ascii) {
        seek_page(zv);
        if (zv.row) walk_lines(zv, zv.row);
        top = zv.file_offset + zv.char_no;
    }
    zv.rows = std::max<int>(video.screenheight, 5);
    zv.char_no = 0;
    place_window(zv, top / HALF * HALF);
    zv.char_no = int(top - zv.file_offset);
    mouse_heading(zv);
    show_cursor();
    if (!zv.ascii) return hex_screen(zv);
    zv.row = 0;
    zv.cur_page = 0;
    set_page(zv, 0);
    full_screen(zv);
}

// This view in UTF-8, or back in the code page chosen (437 when that was
// UTF-8).  Pages change length: they are walked again, and the line that
// started the page shown comes on top.
void switch_utf8(ZRVIEW& zv) {
    const int utf8 = codepage_index_utf8();
    const int chosen = codepage_chosen() == utf8 ? CODEPAGE_437 : codepage_chosen();
    codepage_use(codepage_utf8() ? chosen : utf8);
    if (zv.ascii) {
        const int64_t pos = page_pos(zv, zv.cur_page);
        zv.page.clear();
        zv.page.set(0, 0, 0);
        zv.cur_page = 0;
        show_text_at(zv, pos);
    }
    const std::string note = std::string("Characters: ") + codepage_name(codepage_current());
    show_note(zv, note.c_str());
}

void display_more(ZRVIEW& zv) {
    for (;;) {
        unsigned char scan = 0;
        int k = 0;
        want_resize_keys(true);
        if (mouse_installed) k = mouse_move(zv, &scan);
        if (k == 0) k = bgetch(&scan);
        want_resize_keys(false);
        if (k == K_ENTER || pager_key(k) == K_ESC) return;
        if (k == K_RESIZE)
            relayout(zv);
        else
            do_key(zv, k);
    }
}

void view_open(ZRVIEW& zv, int fd, const char* name, int rows, int heading_color, int text_color) {
    zv.handle = fd;
    zv.name = name;
    zv.len = file_length(fd);
    // A page needs a text line and the hex screen a row, whatever the
    // command line says: fewer rows would leave End walking nowhere.
    zv.rows = std::max(rows, 5);
    zv.heading_color = heading_color;
    zv.text_color = text_color;
    zv.wrapped = 1;
    zv.wrap_col = 80;
    zv.ascii = 1;
    view_at_start(zv);
    zv.repeat = 0;
    zv.page.clear();
    zv.page.set(0, 0, 0);
}

void dump_pages(ZRVIEW& zv) {
    // The pages PgDn shows, with the screen's paging rules.
    zv.dump = true;
    home(zv);
    while (!at_eof(zv)) page_down(zv);
}
