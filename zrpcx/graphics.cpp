#include "graphics.h"
#include <cstdlib>
#include <cstring>

bool gfx_headless() {
    const char* c = getenv("ZR_CONSOLE");
    return c && strcmp(c, "headless") == 0;
}

bool gfx_open(int width, int height) {
    return gfx_headless() ? ppm_open(width, height) : term_open(width, height);
}

void gfx_show(const FRAMEBUF& fb) {
    if (gfx_headless()) ppm_show(fb);
    else term_show(fb);
}

void gfx_close() {
    if (gfx_headless()) ppm_close();
    else term_close();
}

void gfx_poll() {
    if (!gfx_headless()) term_poll();
}
