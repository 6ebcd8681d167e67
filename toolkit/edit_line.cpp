#include "edit_line.h"

#include <cstring>
#include "conio.h"
#include "keys.h"
#include "video.h"

namespace {

void show_field(const EDIT_FIELD& f, const char* text, int width) {
    char cells[256];
    int n = int(strlen(text));
    memset(cells, ' ', sizeof cells);
    memcpy(cells, text, size_t(n < width ? n : width));
    video.attribute = uint8_t(f.attr);
    put_st(f.x, f.y, cells, width);
}

void place_cursor(const EDIT_FIELD& f, int pos) {
    con::gotoxy(f.x + pos - video.windowx1, f.y - video.windowy1);
}

bool inserting(const EDIT_FIELD& f) { return f.insert_mode && *f.insert_mode; }

void set_shape(const EDIT_FIELD& f) {
    con::setcursortype(inserting(f) ? con::SOLIDCURSOR : con::NORMALCURSOR);
}

int keyboard() {
    unsigned char scan;
    return bgetch(&scan);
}

} // namespace

int edit_field(char* text, const EDIT_FIELD& f) {
    const int length = f.length > 256 ? 256 : f.length;
    const int width = length - 1;
    text[length - 1] = 0;
    int pos = 0;
    bool first_key = true;
    show_field(f, text, width);
    place_cursor(f, pos);
    set_shape(f);
    for (;;) {
        int c = f.next_key ? f.next_key() : keyboard();
        if (c == K_BS || c < 27 || c > 126) first_key = false;
        int len = int(strlen(text));
        if (c >= 32 && c <= 126) {
            if (pos < length - 1) {
                if (first_key) {
                    text[0] = 0;
                    len = 0;
                    first_key = false;
                }
                if (pos >= len || !inserting(f)) {
                    while (len < pos) text[len++] = ' ';
                    text[pos] = char(c);
                    if (pos == len) text[pos + 1] = 0;
                } else {
                    // A full field drops its last character.
                    int keep = len < length - 2 ? len : length - 2;
                    memmove(text + pos + 1, text + pos, size_t(keep - pos));
                    text[keep + 1] = 0;
                    text[pos] = char(c);
                }
                pos++;
            }
        } else {
            switch (c) {
            case K_BS:
                if (pos > 0) {
                    if (pos <= len) memmove(text + pos - 1, text + pos, size_t(len - pos + 1));
                    pos--;
                }
                break;
            case K_DEL:
                if (pos < len) memmove(text + pos, text + pos + 1, size_t(len - pos));
                break;
            case K_HOME: pos = 0; break;
            case K_END: pos = len; break;
            case K_LEFT:
                if (pos > 0) pos--;
                break;
            case K_RIGHT:
                if (pos < length - 2) pos++;
                break;
            case K_INS:
                if (f.insert_mode) {
                    *f.insert_mode = !*f.insert_mode;
                    set_shape(f);
                }
                break;
            }
        }
        show_field(f, text, width);
        place_cursor(f, pos);
        if (c > 0 && c < 256 && strchr(f.enders, c)) return c;
    }
}
