// Mouse driver calls (positions in units of 8 per cell) and the routines
// the programs share on top of them.
#pragma once
#include <cstdint>
#include <functional>

struct mparams {
    uint16_t m1, m2, m3, m4; // AX, BX, CX, DX
};

// The one call block and the set-up flag (CONSOLE_STATE::mp, ::mouse_installed).
extern mparams& mp;
extern mparams* const tail;
extern int& mouse_installed;

void mouse(mparams* block);
int mouse_init();
void show_cursor();
void hide_cursor();
void get_status(int* button, int* curx, int* cury);
void pos_mouse(int x, int y);
void sethbounds(int l, int r);
void setvbounds(int t, int b);
void settext(int cursor, int scrnmask, int cursmask);
void setspeed(int x, int y);

int got_mouse();
// The pointer's vertical range set to the screen's rows, as got_mouse does.
void mouse_fit_rows();
// The pointer's cell, counted from 1, and the buttons.
void mouse_cell(int* buttons, int* col, int* row);

// A table of click zones: columns first..last (from 1) of one row give key.
struct CLICK_ZONE {
    int first, last, key;
};
// The key of the zone holding col, 0 when none does.
int zone_key(const CLICK_ZONE* zones, int count, int col);

// What the poll needs beside the click zones.
struct POLL_RULES {
    // A read that gives no code clears the repeat flag; when false the flag
    // stays until a key is waiting.
    bool idle_clears_repeat = true;
    // Asked after each look at the keyboard: true ends the poll with 0.
    std::function<bool()> stop;
};
// The poll a program runs before it reads a key: the held-button repeat,
// then status reads until a key is waiting (0) or a press gives a code
// through click(buttons, col, row), col and row counted from 1 (0 from
// click: nothing there, poll on).
int poll_zones(int& repeat, const std::function<int(int buttons, int col, int row)>& click,
               const POLL_RULES& rules = {});
void chk_rpts(int* flag);
void wait_any();
