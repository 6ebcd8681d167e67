// Clicks on the heading row become the key values of its labels.
#include "zrview.h"

#include <keys.h>
#include <mouse.h>

// Key value of the label under column col (from 1); 0 on a separator.
int heading_key(int col)
{
    struct Zone {
        int first, last, key;
    };
    static const Zone zones[] = {
        {1, 8, K_ESC},    {10, 15, K_UP},   {17, 22, K_DOWN}, {24, 29, K_PGUP},
        {31, 36, K_PGDN}, {38, 43, K_HOME}, {45, 50, K_END},  {52, 59, K_F1},
        {61, 67, K_F2},   {69, 73, K_LEFT}, {75, 80, K_RIGHT},
    };
    // "F2 Wrap Off" reaches over the arrows' first columns while wrap is on.
    if (zv.wrapped && col >= 68 && col <= 71)
        return K_F2;
    for (const Zone& z : zones)
        if (col >= z.first && col <= z.last)
            return z.key;
    return 0;
}

// Waits until a heading label is clicked (its key value) or a key is
// waiting (0: the caller reads it).
int mouse_move(unsigned char* scan)
{
    *scan = 0;
    chk_rpts(&zv.repeat);
    while (!kb_hit()) {
        int x = 0, y = 0;
        get_status(&zv.button, &x, &y);
        if (zv.button && y / 8 == 0) {
            int k = heading_key(x / 8 + 1);
            if (k)
                return k;
        }
    }
    zv.repeat = 0;
    return 0;
}
