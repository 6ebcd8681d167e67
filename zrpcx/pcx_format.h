// The ZSoft PCX file: its 128-byte header, the palettes and the picture
// layouts the kit can draw.
#pragma once
#include <cstddef>
#include <cstdint>

enum {
    PCX_HEADER_SIZE = 128,
    PCX_MARKER = 10,       // first byte of every PCX file
    PCX_VGA_MARKER = 12,   // byte before the 256-colour palette
    PCX_VGA_PALETTE = 769, // marker + 256 x RGB, at the end of the file
};

struct PCXHEADER {
    uint8_t manufacturer, version, encoding, bits_per_pixel;
    uint16_t xmin, ymin, xmax, ymax;
    uint16_t hdpi, vdpi;
    uint8_t colormap[48]; // 16 x RGB
    uint8_t reserved;
    uint8_t planes; // byte 65
    uint16_t bytes_per_line;
    uint16_t palette_info, hscreen, vscreen;
};

// Adapter palette: RGB, 8 bits a component; the border colour.
struct PCXPALETTE {
    uint8_t rgb[256][3];
    uint8_t border;
};

// How a picture's lines become pixels.
enum PCX_KIND { PCX_INDEXED, PCX_DIRECT };

struct PCXLAYOUT {
    int kind;
    int width, height; // picture size in pixels
    int bits;          // bits per pixel x planes (indexed); 24 or 32 (direct)
    size_t line_size;  // decoded bytes per scan line (all planes)
    int line_pixels;   // pixels a line can hold (bytes per line x 8 / bits per pixel)
};

void pcx_parse_header(const uint8_t* raw, PCXHEADER* h);
// The picture as the header describes it; false when the kit cannot draw it
// (not a PCX header, an unknown depth or plane count, an empty line size).
bool pcx_layout(const PCXHEADER& h, PCXLAYOUT* l);
// Colours a layout indexes: 2 to 256, or 0 for direct colour.
int pcx_colours(const PCXLAYOUT& l);

// The palette of one-plane pictures: colour 0 black, 1 to 15 bright white.
void pcx_bw_palette(PCXPALETTE* p);
// The adapter's own 16 colours, for headers that carry no palette.
void pcx_default_palette(PCXPALETTE* p);
// Header colours into p; false when the header's palette is all black.
bool pcx_header_palette(const PCXHEADER& h, PCXPALETTE* p);
// The 769 bytes at the end of a 256-colour file into p; false without the marker.
bool pcx_vga_palette(const uint8_t* tail, PCXPALETTE* p);
