// Small screen helpers shared by the menu, the questions and the editors.
#include "zrconfig.h"

#include "conio.h"
#include "video.h"
#include "viewer.h"

void clear_black(int top, int bottom) {
    for (int y = top; y <= bottom; y++)
        for (int x = 1; x <= 80; x++)
            if (uint8_t* c = cell_at(x, y)) c[0] = c[1] = 0;
}

void clear_black_all() { clear_black(1, display_rows()); }

void write_at(int x, int y, const char* text) {
    con::gotoxy(x, y);
    con::cputs(text);
}

void cursor_at(int x, int y) { con::gotoxy(x - video.windowx1, y - video.windowy1); }

int highlight_attr() { return video.currmode >= 7 ? 112 : 79; }
int selection_attr() { return video.currmode >= 7 ? 7 : 79; }

// 50 Hz for 7 clock ticks on the speaker; here the bell and the same pause.
void tone() {
    zr_bell();
    long t0 = bios_ticks();
    for (int i = 0; i < 100 && bios_ticks() - t0 < 7; i++) con::delay(10);
}

int field_len(const uint8_t* field, int size) {
    int n = 0;
    while (n < size - 1 && field[n]) n++;
    return n;
}

void field_upper(uint8_t* field, int size) {
    for (int i = 0; i < size && field[i]; i++)
        if (field[i] >= 'a' && field[i] <= 'z') field[i] = uint8_t(field[i] - 32);
}
