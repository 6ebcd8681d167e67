// Where the graphics screen is seen: the terminal (as pixels through
// libchafa), or under the headless console a PPM file named by ZR_GRAPHICS.
#pragma once
#include "framebuf.h"


// The graphics mode comes on: false when it cannot be shown.
bool gfx_open(int width, int height);
// Shows the screen as it now stands.
void gfx_show(const FRAMEBUF& fb);
// Back to text mode: the text screen is shown again.
void gfx_close();
// While the picture waits for a key: shows it again when the window has
// changed size (the console has repainted its text over it).
void gfx_poll();

// The two ways, chosen by the console in use.
bool gfx_headless();
bool ppm_open(int width, int height);
void ppm_show(const FRAMEBUF& fb);
void ppm_close();
bool term_open(int width, int height);
void term_show(const FRAMEBUF& fb);
void term_close();
void term_poll();
