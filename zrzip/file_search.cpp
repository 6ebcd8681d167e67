// Incremental search: the highlight follows the beginning of a base name
// as it is typed.
#include <cstring>
#include <strings.h>
#include "conio.h"
#include "keys.h"
#include "mouse.h"
#include "video.h"
#include "zrzip.h"

namespace {

const char start_set[] =
    "!#$%&'()-.0123456789<>@ABCDEFGHIJKLMNOPQRSTUVWXYZ^_`abcdefghijklmnopqrstuvwxyz{|}~";
constexpr int SEARCH_MAX = 12;

bool continues(int c) { return c == K_TAB || c == K_BS || c == ' ' || search_start_char(c); }

// The first member from match_index on whose name begins with the text.
int find_match() {
    size_t n = strlen(zz.search_text);
    for (int i = zz.match_index; i <= zz.last_entry; i++)
        if (strncasecmp(zz.entry_table[size_t(i)].name, zz.search_text, n) == 0) return i;
    return -1;
}

void open_search_box() {
    open_box(zz.search_save, 44, 1, 80, 9, false);
    con::gotoxy(14, 1);
    con::cputs("File Search");
    con::textattr(zz.alert_attr);
    con::gotoxy(2, 5);
    con::cputs("[ Press Non Alpha Key To Cancel ]");
    con::gotoxy(2, 7);
    con::cputs("[ Press TAB Key For Next Match  ]");
    cur_norm();
    con::textattr(zz.text_color);
    con::gotoxy(14, 3);
    con::cputs("            ");
    con::gotoxy(14, 3);
    con::cputs(zz.search_text);
    show_cursor();
}

void close_search_box() {
    close_box(zz.search_save, 44, 1, 80, 9);
    show_cursor();
}

} // namespace

bool search_start_char(int c) { return c > 0 && c < 128 && c != ' ' && strchr(start_set, c); }

void file_search(int c) {
    ZRZIP& z = zz;
    z.search_text[0] = 0;
    z.match_index = 0;
    for (;;) {
        size_t len = strlen(z.search_text);
        if (c == K_BS) {
            // Backspace on an empty text leaves it empty.
            if (len) z.search_text[len - 1] = 0;
        } else if (c != K_TAB && len < SEARCH_MAX) {
            z.search_text[len] = char(c);
            z.search_text[len + 1] = 0;
        }
        int found = find_match();
        if (found < 0) break;
        z.match_index = found;
        hide_cursor();
        jump_to(z.match_index);
        show_cursor();
        open_search_box();
        if (strlen(z.search_text) == SEARCH_MAX) {
            close_search_box();
            break;
        }
        c = next_key(MODE_SEARCH);
        z.match_index = c == K_TAB ? z.match_index + 1 : 0;
        close_search_box();
        if (!continues(c)) break;
    }
    con::window(1, 1, 80, z.rows);
    cur_off();
}
