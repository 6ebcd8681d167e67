// The key loop: keys from the keyboard or from clicks on the heading.
#include "frame.h"
#include "keys.h"
#include "mouse.h"

namespace {

// The labels of the heading, left to right; zrword has the first five.
const CLICK_ZONE zones_table[] = {
    {1, 9, K_ESC},    {11, 17, K_UP},   {19, 25, K_DOWN},  {27, 33, K_PGUP},
    {35, 41, K_PGDN}, {43, 49, K_LEFT}, {51, 57, K_RIGHT},
};

constexpr int MAX_LEFT = 65535;

} // namespace

int heading_zone_key(int zones, int col) {
    return zone_key(zones_table, std::min(zones, int(std::size(zones_table))), col);
}

int mouse_key(DOCVIEW& dv) {
    int zones = dv.filter->zones;
    return poll_zones(dv.repeat, [zones](int, int col, int row) {
        return row == 1 ? heading_zone_key(zones, col) : 0;
    });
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
        want_resize_keys(true);
        if (mouse_installed) key = mouse_key(dv);
        if (!key) key = bgetch(&scan);
        want_resize_keys(false);
        if (key == K_ESC || key == K_ENTER) return;
        if (key == K_RESIZE) {
            // Laid out again at the new height from the same top line.
            int rows = text_rows();
            if (take_screen_size()) {
                if (dv.filter->rewind) dv.filter->rewind(dv, rows);
                viewer_frame(dv.filter->heading);
                draw_screen(dv);
            }
            continue;
        }
        if (dv.filter->key)
            dv.filter->key(dv, key);
        else
            scroll_key(dv, key);
    }
}
