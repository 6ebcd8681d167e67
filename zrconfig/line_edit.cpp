// One-line editor for every typed answer: paths and names, the printer
// set-up string with its control codes, and colour numbers.
#include "zrconfig.h"

#include <cstring>

#include "conio.h"
#include "keys.h"
#include "video.h"

namespace {

struct FIELD {
    char* text;
    int size;  // buffer size: at most size - 1 characters
    int x0, y; // absolute start of the field
    int len;
};

void show_from(const FIELD& f, int from) { put_st(f.x0 + from, f.y, f.text + from, f.len - from); }

// The whole field: the text, then blanks up to size - 1 cells.
void show_field(const FIELD& f) {
    show_from(f, 0);
    for (int i = f.len; i < f.size - 1; i++) put_st(f.x0 + i, f.y, " ", 1);
}

void set_shape(const CONFIG& cfg) {
    if (cfg.insert)
        cur_big();
    else
        cur_norm();
}

bool taken(int key, bool digits_only, bool control_codes) {
    if (control_codes) return key <= 126 && key != K_ENTER;
    if (digits_only) return key >= '0' && key <= '9';
    return key >= 28 && key <= 126;
}

void remove_at(FIELD& f, int pos) {
    if (pos >= f.len) return;
    memmove(f.text + pos, f.text + pos + 1, size_t(f.len - pos));
    f.len--;
}

} // namespace

int line_editor(CONFIG& cfg, char* text, int size, bool digits_only, bool control_codes) {
    FIELD f{text, size, con::wherex() + video.windowx1, con::wherey() + video.windowy1, 0};
    // A field from a damaged file may lack its NUL: it ends at size - 1.
    f.len = int(strnlen(text, size_t(size - 1)));
    text[f.len] = 0;

    video.attribute = uint8_t(highlight_attr());
    show_field(f);
    cursor_at(f.x0, f.y);
    set_shape(cfg);
    bool armed = true; // the first character typed replaces the old value
    int pos = 0;

    for (;;) {
        unsigned char scan;
        int key = bgetch(&scan);
        if (key == K_BS || key < 27 || key > 126) armed = false;

        if (taken(key, digits_only, control_codes) && pos < size - 1) {
            if (armed) {
                f.len = 0;
                text[0] = 0;
                show_field(f);
                armed = false;
            }
            if (pos > f.len) { // past the end: the gap becomes blanks
                memset(text + f.len, ' ', size_t(pos - f.len));
                f.len = pos;
                text[f.len] = 0;
            }
            if (pos >= f.len || !cfg.insert) {
                text[pos] = char(key);
                if (pos == f.len) text[++f.len] = 0;
                put_st(f.x0 + pos, f.y, text + pos, 1);
            } else {
                // Insert inside the text; a full field drops its last character.
                int keep = f.len < size - 1 ? f.len : size - 2;
                memmove(text + pos + 1, text + pos, size_t(keep - pos));
                f.len = keep + 1;
                text[f.len] = 0;
                text[pos] = char(key);
                show_from(f, pos);
            }
            pos++;
        } else {
            switch (key) {
            case K_BS:
                if (pos > 0) {
                    remove_at(f, --pos);
                    show_from(f, 0);
                    put_st(f.x0 + f.len, f.y, " ", 1);
                }
                break;
            case K_DEL:
                remove_at(f, pos);
                show_from(f, 0);
                put_st(f.x0 + f.len, f.y, " ", 1);
                break;
            case K_HOME: pos = 0; break;
            case K_END: pos = f.len; break;
            case K_LEFT:
                if (pos > 0) pos--;
                break;
            case K_RIGHT:
                if (pos < size - 2) pos++;
                break;
            case K_INS:
                cfg.insert = !cfg.insert;
                set_shape(cfg);
                break;
            }
        }
        cursor_at(f.x0 + pos, f.y);
        if (key == K_ENTER || key == K_F10 || key == K_UP || key == K_DOWN) return key;
    }
}
