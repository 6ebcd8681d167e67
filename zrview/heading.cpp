// Heading, footer and the wrap switch.
#include "zrview.h"

#include <algorithm>
#include <conio.h>
#include <cstring>
#include <mouse.h>
#include <video.h>

const char TEXT_HEADING[] = "ESC EXIT\xB3Up    \xB3"
                            "Dn    \xB3PgUp  \xB3PgDn  \xB3Home  \xB3"
                            "End   \xB3"
                            "F1 HEX  \xB3";
const char HEX_HEADING[] = "ESC EXIT\xB3             \xB3PgUp  \xB3PgDn  \xB3Home  \xB3"
                           "End   \xB3"
                           "F1 ASCII\xB3"
                           "                    ";
const char HEX_COLUMNS[] =
    "BYTE         00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F    0123456789ABCDEF";
const char WRAP_ON_LABEL[] = "F2 Wrap Off\xB3       ";
const char WRAP_OFF_LABEL[] = "F2 Wrap\xB3\x11\xC4\xC4\xC4\xC4\xB3\xC4\xC4\xC4\xC4\x10";

static_assert(sizeof TEXT_HEADING == 61 && sizeof HEX_HEADING == 81 && sizeof HEX_COLUMNS == 81);
static_assert(sizeof WRAP_ON_LABEL == 20 && sizeof WRAP_OFF_LABEL == 20);

// Drawn at start and whenever the mode changes; sets the mouse up again.
void mouse_heading(ZRVIEW& zv) {
    const int R = zv.rows;
    video.attribute = uint8_t(zv.text_color);
    con::window(1, 1, 80, R - 1);
    con::clrscr();
    con::window(1, 1, 80, R);

    footer(zv);
    video.attribute = uint8_t(zv.heading_color);
    con::gotoxy(1, 1);
    if (zv.ascii) {
        con::cputs(TEXT_HEADING);
        wrap_menu(zv);
    } else {
        con::cputs(HEX_HEADING);
        video.attribute = 11;
        put_st(1, 3, HEX_COLUMNS, 80);
    }
    video.attribute = uint8_t(zv.text_color);
    got_mouse();
}

namespace {

// One text on the last row in the heading colour, cut at the row's end: a
// long path must not wrap onto the screen's last cell and scroll the screen.
void footer_row(const ZRVIEW& zv, const char* text) {
    const int R = zv.rows;
    con::window(1, 1, 80, R);
    video.attribute = uint8_t(zv.heading_color);
    con::gotoxy(1, R);
    con::clreol();
    put_st(1, R, text, int(std::min<size_t>(strlen(text), 80)));
    video.attribute = uint8_t(zv.text_color);
}

} // namespace

void footer(ZRVIEW& zv) {
    footer_row(zv, zv.name); // word 1 as passed
    zv.footer_note = false;
}

void show_note(ZRVIEW& zv, const char* text) {
    footer_row(zv, text);
    zv.footer_note = true;
}

// The label for the wrap state, 20 cells from column 61 (the 20th is the
// text's terminating NUL, a blank cell).
void wrap_menu(const ZRVIEW& zv) {
    hide_cursor();
    video.attribute = uint8_t(zv.heading_color);
    put_st(61, 1, zv.wrapped ? WRAP_ON_LABEL : WRAP_OFF_LABEL, 20);
    video.attribute = uint8_t(zv.text_color);
    show_cursor();
}

// F2: in hex mode the wrap state stays; the label is drawn all the same.
void wrap_switch(ZRVIEW& zv) {
    if (zv.ascii) {
        zv.wrapped = !zv.wrapped;
        zv.wrap_col = zv.wrapped ? 80 : 150;
    }
    wrap_menu(zv);
    home(zv);
}
