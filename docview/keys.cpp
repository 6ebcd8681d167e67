// The key loop: keys from the keyboard or from clicks on the heading.
#include "frame.h"
#include "keys.h"
#include "mouse.h"

namespace {

struct ZONE {
    int first, last; // columns, from 0
    int key;
};

// The labels of the heading, left to right; zrword has the first five.
const ZONE zones_table[] = {
    {0, 8, K_ESC},    {10, 16, K_UP},    {18, 24, K_DOWN}, {26, 32, K_PGUP},
    {34, 40, K_PGDN}, {42, 48, K_LEFT},  {50, 56, K_RIGHT},
};

constexpr int MAX_LEFT = 65535;

} // namespace

int zone_key(int zones, int col) {
    for (int i = 0; i < zones && i < int(std::size(zones_table)); i++)
        if (col >= zones_table[i].first && col <= zones_table[i].last) return zones_table[i].key;
    return 0;
}

int mouse_key(DOCVIEW& dv) {
    chk_rpts(&dv.repeat);
    while (!kb_hit()) {
        int button, x, y;
        get_status(&button, &x, &y);
        if (button && y / 8 == 0) {
            int key = zone_key(dv.filter->zones, x / 8);
            if (key) return key;
        }
        dv.repeat = 0;
    }
    return 0;
}

void scroll_key(DOCVIEW& dv, int key) {
    const DOCFILTER& f = *dv.filter;
    if (key == K_UP || key == K_PGUP || key == K_DOWN || key == K_PGDN) top_in_window(dv);
    switch (key) {
    case K_UP: f.scan_back(dv, 1); break;
    case K_PGUP: f.scan_back(dv, PAGE_LINES); break;
    case K_LEFT:
        if (dv.left_column > 0) dv.left_column--;
        break;
    case K_RIGHT:
        if (dv.left_column < MAX_LEFT) dv.left_column++;
        break;
    case K_DOWN: f.scan_forward(dv, 1); break;
    case K_PGDN: f.scan_forward(dv, PAGE_LINES); break;
    default: return;
    }
    draw_screen(dv);
}

void key_loop(DOCVIEW& dv) {
    for (;;) {
        int key = 0;
        unsigned char scan = 0;
        if (mouse_installed) key = mouse_key(dv);
        if (!key) key = bgetch(&scan);
        if (key == K_ESC || key == K_ENTER) return;
        if (dv.filter->key) dv.filter->key(dv, key);
        else scroll_key(dv, key);
    }
}
