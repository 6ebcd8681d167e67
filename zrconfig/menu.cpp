// Pop-up menu: a framed list chosen by cursor keys or hot keys; it cannot
// be cancelled.
#include "zrconfig.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "boxes.h"
#include "conio.h"
#include "keys.h"
#include "video.h"
#include "viewer.h"

static void menu_item(int x1, int y1, int width, const char* item, int i, int attr) {
    video.attribute = uint8_t(attr);
    // Items are written a fixed width; a shorter one is padded with blanks.
    std::vector<char> line(size_t(width), ' ');
    memcpy(line.data(), item, std::min(strlen(item), size_t(width)));
    put_st(x1 + 1, y1 + 1 + i, line.data(), width);
}

char pop_up_menu(int x1, int y1, int x2, int y2, const char* hot_keys, int count,
                 const char* const* items) {
    std::vector<uint8_t> under(size_t((x2 - x1 + 1) * (y2 - y1 + 1) * 2));
    con::gettext(x1, y1, x2, y2, under.data());
    frame_box(x1, y1, x2, y2, 112, 112, false);
    int width = x2 - x1 - 1;
    for (int i = 0; i < count; i++) menu_item(x1, y1, width, items[i], i, 112);
    int sel = 0;
    menu_item(x1, y1, width, items[sel], sel, selection_attr());

    for (;;) {
        unsigned char scan;
        int key = bgetch(&scan);
        int up = key >= 'a' && key <= 'z' ? key - 32 : key;
        int next = sel;
        for (int i = 0; i < count && hot_keys[i]; i++)
            if (up == hot_keys[i]) {
                next = i;
                key = K_ENTER;
                break;
            }
        switch (key) {
        case K_HOME: case K_PGUP: next = 0; break;
        case K_END: case K_PGDN: next = count - 1; break;
        case K_UP: next = sel > 0 ? sel - 1 : count - 1; break;
        case K_DOWN: next = sel < count - 1 ? sel + 1 : 0; break;
        }
        if (next != sel) {
            menu_item(x1, y1, width, items[sel], sel, 112);
            sel = next;
            menu_item(x1, y1, width, items[sel], sel, selection_attr());
        }
        if (key == K_ENTER) break;
    }
    con::window(1, 1, 80, display_rows());
    con::puttext(x1, y1, x2, y2, under.data());
    return hot_keys[sel];
}
