#include "framebuf.h"

void fb_reset(FRAMEBUF& fb, int width, int height) {
    fb.width = width;
    fb.height = height;
    fb.rgb.assign(size_t(width) * size_t(height) * 3, 0);
}

std::string fb_ppm(const FRAMEBUF& fb) {
    std::string out = "P6\n" + std::to_string(fb.width) + " " + std::to_string(fb.height) + "\n255\n";
    out.append(reinterpret_cast<const char*>(fb.rgb.data()), fb.rgb.size());
    return out;
}
