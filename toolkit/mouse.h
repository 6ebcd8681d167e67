// Mouse driver calls (positions in units of 8 per cell) and the routines
// the programs share on top of them.
#pragma once
#include <cstdint>

struct mparams {
    uint16_t m1, m2, m3, m4; // AX, BX, CX, DX
};

extern mparams mp;
extern mparams* tail;
extern int mouse_installed;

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
void chk_rpts(int* flag);
void wait_any();
