// The one-line editor of the extraction dialog and the arguments box.
#include <cstring>
#include "conio.h"
#include "keys.h"
#include "video.h"
#include "zrzip.h"

namespace {

struct Field {
    int x, y;  // absolute screen position of the field's first cell
    int width; // length - 1 columns
};

void show_field(const Field& f, const char* text) {
    char cells[256];
    int n = int(strlen(text));
    memset(cells, ' ', sizeof cells);
    memcpy(cells, text, size_t(n < f.width ? n : f.width));
    video.attribute = uint8_t(zz.text_color);
    put_st(f.x, f.y, cells, f.width);
}

void place_cursor(const Field& f, int pos) {
    con::gotoxy(f.x + pos - video.windowx1, f.y - video.windowy1);
}

void set_shape() { con::setcursortype(zz.insert_mode ? con::SOLIDCURSOR : con::NORMALCURSOR); }

} // namespace

int edit_line(char* text, int length, int mode, const char* enders) {
    if (length > 256) length = 256;
    // The field starts at the console cursor, inside the current window.
    Field f{video.windowx1 + con::wherex(), video.windowy1 + con::wherey(), length - 1};
    text[length - 1] = 0;
    int pos = 0;
    bool first_key = true;
    show_field(f, text);
    place_cursor(f, pos);
    set_shape();
    for (;;) {
        int c = next_key(mode);
        if (c == K_BS || c < 27 || c > 126) first_key = false;
        int len = int(strlen(text));
        if (c >= 32 && c <= 126) {
            if (pos < length - 1) {
                if (first_key) {
                    text[0] = 0;
                    len = 0;
                    first_key = false;
                }
                if (pos >= len || !zz.insert_mode) {
                    // Typing past the end pads the text with blanks up to the cursor.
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
            case K_LEFT: if (pos > 0) pos--; break;
            case K_RIGHT: if (pos < length - 2) pos++; break;
            case K_INS:
                zz.insert_mode = !zz.insert_mode;
                set_shape();
                break;
            }
        }
        show_field(f, text);
        place_cursor(f, pos);
        if (c > 0 && c < 256 && strchr(enders, c)) return c;
    }
}
