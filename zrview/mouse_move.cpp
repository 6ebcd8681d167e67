// Clicks on the heading row become the key values of its labels.
#include "zrview.h"

#include <iterator>
#include <keys.h>
#include <mouse.h>

// Key value of the label under column col (from 1); 0 on a separator.
int heading_key(const ZRVIEW& zv, int col) {
    static const CLICK_ZONE zones[] = {
        {1, 8, K_ESC},    {10, 15, K_UP},   {17, 22, K_DOWN},  {24, 29, K_PGUP},
        {31, 36, K_PGDN}, {38, 43, K_HOME}, {45, 50, K_END},   {52, 59, K_F1},
        {61, 67, K_F2},   {69, 73, K_LEFT}, {75, 80, K_RIGHT},
    };
    // "F2 Wrap Off" reaches over the arrows' first columns while wrap is on.
    if (zv.wrapped && col >= 68 && col <= 71) return K_F2;
    return zone_key(zones, int(std::size(zones)), col);
}

// Waits until a heading label is clicked (its key value) or a key is
// waiting (0: the caller reads it).
int mouse_move(ZRVIEW& zv, unsigned char* scan) {
    *scan = 0;
    POLL_RULES rules;
    rules.idle_clears_repeat = false; // the repeat ends only with a key
    return poll_zones(
        zv.repeat, [&zv](int, int col, int row) { return row == 1 ? heading_key(zv, col) : 0; },
        rules);
}
