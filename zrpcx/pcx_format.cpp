#include "pcx_format.h"
#include <cstring>

namespace {

uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// Intensities of the 16 text colours: 0xAA and 0x55 steps, brown's green halved.
const uint8_t default_colours[16][3] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

} // namespace

void pcx_parse_header(const uint8_t* raw, PCXHEADER* h) {
    h->manufacturer = raw[0];
    h->version = raw[1];
    h->encoding = raw[2];
    h->bits_per_pixel = raw[3];
    h->xmin = le16(raw + 4);
    h->ymin = le16(raw + 6);
    h->xmax = le16(raw + 8);
    h->ymax = le16(raw + 10);
    h->hdpi = le16(raw + 12);
    h->vdpi = le16(raw + 14);
    memcpy(h->colormap, raw + 16, 48);
    h->reserved = raw[64];
    h->planes = raw[65];
    h->bytes_per_line = le16(raw + 66);
    h->palette_info = le16(raw + 68);
    h->hscreen = le16(raw + 70);
    h->vscreen = le16(raw + 72);
}

bool pcx_layout(const PCXHEADER& h, PCXLAYOUT* l) {
    int bpp = h.bits_per_pixel, planes = h.planes;
    if (h.manufacturer != PCX_MARKER) return false;
    if (bpp != 1 && bpp != 2 && bpp != 4 && bpp != 8) return false;
    if (planes < 1 || planes > 4) return false;
    if (h.xmax < h.xmin || h.ymax < h.ymin || h.bytes_per_line == 0) return false;
    if (bpp == 8 && planes >= 3) {
        l->kind = PCX_DIRECT;
        l->bits = 8 * planes;
    } else if (bpp * planes <= 8) {
        l->kind = PCX_INDEXED;
        l->bits = bpp * planes;
    } else {
        return false; // 8 bits in 2 planes, 4 bits in 3 or 4: no such pictures
    }
    l->width = h.xmax - h.xmin + 1;
    l->height = h.ymax - h.ymin + 1;
    l->line_size = size_t(h.bytes_per_line) * size_t(planes);
    l->line_pixels = int(size_t(h.bytes_per_line) * 8 / size_t(bpp));
    return true;
}

int pcx_colours(const PCXLAYOUT& l) { return l.kind == PCX_DIRECT ? 0 : 1 << l.bits; }

void pcx_bw_palette(PCXPALETTE* p) {
    memset(p, 0, sizeof *p);
    // 63 is full intensity on the adapter's 6-bit scale.
    for (int i = 1; i < 16; i++) p->rgb[i][0] = p->rgb[i][1] = p->rgb[i][2] = 255;
}

void pcx_default_palette(PCXPALETTE* p) {
    memset(p, 0, sizeof *p);
    memcpy(p->rgb, default_colours, sizeof default_colours);
}

bool pcx_header_palette(const PCXHEADER& h, PCXPALETTE* p) {
    bool any = false;
    for (uint8_t c : h.colormap) any |= c != 0;
    if (!any) return false;
    memcpy(p->rgb, h.colormap, sizeof h.colormap);
    return true;
}

bool pcx_vga_palette(const uint8_t* tail, PCXPALETTE* p) {
    if (tail[0] != PCX_VGA_MARKER) return false;
    memcpy(p->rgb, tail + 1, 768);
    return true;
}
