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
int find_match(const ZRZIP& zz) {
    size_t n = strlen(zz.search_text);
    for (int i = zz.match_index; i <= zz.last_entry; i++)
        if (strncasecmp(zz.entry_table[size_t(i)].name, zz.search_text, n) == 0) return i;
    return -1;
}

void open_search_box(ZRZIP& zz) {
    open_box(zz, zz.search_save, 44, 1, 80, 9, false);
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

void close_search_box(const ZRZIP& zz) {
    close_box(zz, zz.search_save, 44, 1, 80, 9);
    show_cursor();
}

} // namespace

bool search_start_char(int c) { return c > 0 && c < 128 && c != ' ' && strchr(start_set, c); }

void file_search(ZRZIP& zz, int c) {
    zz.search_text[0] = 0;
    zz.match_index = 0;
    for (;;) {
        size_t len = strlen(zz.search_text);
        if (c == K_BS) {
            // Backspace on an empty text leaves it empty.
            if (len) zz.search_text[len - 1] = 0;
        } else if (c != K_TAB && len < SEARCH_MAX) {
            zz.search_text[len] = char(c);
            zz.search_text[len + 1] = 0;
        }
        int found = find_match(zz);
        if (found < 0) break;
        zz.match_index = found;
        hide_cursor();
        jump_to(zz, zz.match_index);
        show_cursor();
        open_search_box(zz);
        if (strlen(zz.search_text) == SEARCH_MAX) {
            close_search_box(zz);
            break;
        }
        c = next_key(zz, MODE_SEARCH);
        zz.match_index = c == K_TAB ? zz.match_index + 1 : 0;
        close_search_box(zz);
        if (!continues(c)) break;
    }
    con::window(1, 1, 80, zz.rows);
    cur_off();
}
