#include "mouse.h"
#include <algorithm>
#include "conio.h"
#include "console.h"
#include "keys.h"
#include "video.h"
#include "viewer.h"

mparams& mp = console.mp;
mparams* const tail = &console.mp;
int& mouse_installed = console.mouse_installed;

namespace {

MOUSE_DRIVER& drv = console.mouse;

void place(int x, int y) {
    drv.x = std::clamp(x, drv.xmin, std::max(drv.xmin, drv.xmax));
    drv.y = std::clamp(y, drv.ymin, std::max(drv.ymin, drv.ymax));
}

// The program's repeat zone and step of the auto-repeat.
bool in_repeat_zone(int x, int y) {
    const PROGRAM_DESC::MOUSE& m = running_program().mouse;
    return m.repeat_zone ? m.repeat_zone(x, y) : y == 0;
}

unsigned repeat_step() { return running_program().mouse.repeat_ms; }

} // namespace

void mouse_screen_state(SCREEN_STATE& s) {
    s.mouse_shown = drv.reset && drv.counter == 0;
    s.scrnmask = drv.scrnmask;
    s.cursmask = drv.cursmask;
    s.mouse_col = drv.x / 8;
    s.mouse_row = drv.y / 8;
}

void mouse(mparams* b) {
    BACKEND* be = console.backend;
    switch (b->m1) {
    case 0:
        if (!be->has_mouse()) {
            b->m1 = 0;
            break;
        }
        {
            // A terminal's pointer stays where the user left it: a reset
            // restores the driver's settings, not the position.
            MOUSE_DRIVER fresh;
            fresh.moves = drv.moves;
            fresh.seen_col = drv.seen_col;
            fresh.seen_row = drv.seen_row;
            fresh.x = drv.x;
            fresh.y = drv.y;
            drv = fresh;
        }
        drv.reset = true;
        drv.ymax = (video.screenheight - 1) * 8;
        place(drv.x, drv.y);
        be->mouse_reset();
        b->m1 = 0xFFFF;
        b->m2 = 3;
        break;
    case 1:
        if (drv.counter < 0) drv.counter++;
        break;
    case 2: drv.counter--; break;
    case 3: {
        zr_flush();
        MOUSE_STATE ms = be->mouse_status();
        // The program may have placed the cursor itself: only a real move
        // of the pointer takes it away from there.
        if (ms.moves != drv.moves || ms.col != drv.seen_col || ms.row != drv.seen_row) {
            drv.moves = ms.moves;
            drv.seen_col = ms.col;
            drv.seen_row = ms.row;
            place(ms.col * 8, ms.row * 8);
        }
        b->m2 = uint16_t(ms.buttons);
        b->m3 = uint16_t(drv.x);
        b->m4 = uint16_t(drv.y);
        break;
    }
    case 4: place(int16_t(b->m3), int16_t(b->m4)); break;
    case 7:
        drv.xmin = std::min<int16_t>(b->m3, b->m4);
        drv.xmax = std::max<int16_t>(b->m3, b->m4);
        place(drv.x, drv.y);
        break;
    case 8:
        drv.ymin = std::min<int16_t>(b->m3, b->m4);
        drv.ymax = std::max<int16_t>(b->m3, b->m4);
        place(drv.x, drv.y);
        break;
    case 10:
        drv.scrnmask = b->m3;
        drv.cursmask = b->m4;
        break;
    case 15: // mickey ratio: the terminal reports cells, nothing to scale
        break;
    }
}

namespace {
void call(int fn, int bx = 0, int cx = 0, int dx = 0) {
    tail->m1 = uint16_t(fn);
    tail->m2 = uint16_t(bx);
    tail->m3 = uint16_t(cx);
    tail->m4 = uint16_t(dx);
    mouse(tail);
}
} // namespace

int mouse_init() {
    mp = {};
    mouse(tail);
    return int16_t(mp.m1);
}

void show_cursor() {
    if (mouse_installed) call(1);
}

void hide_cursor() {
    if (mouse_installed) call(2);
}

void get_status(int* button, int* curx, int* cury) {
    call(3);
    *button = tail->m2;
    *curx = tail->m3;
    *cury = tail->m4;
}

void pos_mouse(int x, int y) {
    if (mouse_installed) call(4, 0, x, y);
}

void sethbounds(int l, int r) { call(7, 0, l, r); }
void setvbounds(int t, int b) { call(8, 0, t, b); }
void settext(int cursor, int scrnmask, int cursmask) { call(10, cursor, scrnmask, cursmask); }
void setspeed(int x, int y) { call(15, 0, x, y); }

void mouse_fit_rows() {
    int rows = video.screenheight;
    setvbounds(0, running_program().mouse.row_below_screen ? rows * 8 : (rows - 1) * 8);
}

int got_mouse() {
    if (mouse_init() == 0) return 0;
    mouse_installed = 1;
    const PROGRAM_DESC::MOUSE& m = running_program().mouse;
    sethbounds(0, 632);
    mouse_fit_rows();
    int mode = video.currmode;
    bool colour_mask = mode <= 3 || (m.colour_mask_above_7 && mode >= 8);
    settext(0, 0x77FF, colour_mask ? 0x3800 : 0x7700);
    setspeed(4, 15);
    if (m.place) pos_mouse(m.start_x, m.start_y);
    show_cursor();
    return 1;
}

void chk_rpts(int* flag) {
    int b, x, y;
    get_status(&b, &x, &y);
    if (!b) {
        *flag = 0;
        return;
    }
    while (b) {
        get_status(&b, &x, &y);
        if (!b || !in_repeat_zone(x, y)) continue;
        for (int i = 0; i < 9; i++) {
            con::delay(repeat_step());
            get_status(&b, &x, &y);
            if (!b) {
                *flag = 0;
                return;
            }
            if (*flag == 1) return;
        }
        get_status(&b, &x, &y);
        *flag = b ? 1 : 0;
        return;
    }
}

void wait_any() {
    int b = 0, x, y;
    if (mouse_installed) do
            get_status(&b, &x, &y);
        while (b);
    show_cursor();
    bool key = false;
    for (;;) {
        if (mouse_installed) {
            get_status(&b, &x, &y);
            if (b) break;
        }
        if (kb_hit()) {
            key = true;
            break;
        }
    }
    unsigned char scan;
    if (key) bgetch(&scan);
}

void mouse_cell(int* buttons, int* col, int* row) {
    int x, y;
    get_status(buttons, &x, &y);
    *col = x / 8 + 1;
    *row = y / 8 + 1;
}

int zone_key(const CLICK_ZONE* zones, int count, int col) {
    for (int i = 0; i < count; i++)
        if (col >= zones[i].first && col <= zones[i].last) return zones[i].key;
    return 0;
}

int poll_zones(int& repeat, const std::function<int(int, int, int)>& click,
               const POLL_RULES& rules) {
    chk_rpts(&repeat);
    for (;;) {
        if (kb_hit()) {
            if (!rules.idle_clears_repeat) repeat = 0;
            return 0;
        }
        if (rules.stop && rules.stop()) return 0;
        int b, col, row;
        mouse_cell(&b, &col, &row);
        if (b)
            if (int code = click(b, col, row)) return code;
        if (rules.idle_clears_repeat) repeat = 0;
    }
}
