// Pictures for the tests: a PCX writer of our own for every layout, and the
// netpbm and ImageMagick tools for files made by other programs.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pictest {

struct IMAGE {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    const uint8_t* at(int x, int y) const {
        return &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
    }
};

struct PCX_PLAN {
    int bpp = 8, planes = 1;
    int width = 1, height = 1;
    int bytes_per_line = 0; // 0: the least that holds a line
    bool rle = true;
    std::vector<uint8_t> header_palette; // up to 48 bytes
    bool vga_palette = false;            // 256 colours after the picture
    std::vector<uint8_t> vga;            // 768 bytes (default: colour i = i, 255 - i, i / 2)
    // Pixel value: a colour number, or for direct colour 0xRRGGBB (and the
    // intensity in the top byte for 4 planes).
    std::function<uint32_t(int x, int y)> pixel;
};

// The PCX file those fields describe.
std::string make_pcx(const PCX_PLAN& s);
// The default 256-colour palette of make_pcx.
std::vector<uint8_t> default_vga();

// P6 file bytes and back.
std::string ppm_bytes(const IMAGE& im);
bool parse_ppm(const std::string& bytes, IMAGE* im);
// A test picture: blocks of distinct colours, `colours` of them.
IMAGE pattern(int width, int height, int colours);

// Shell helpers (tests only): true when the tool exists.
bool have(const std::string& tool);
int sh(const std::string& cmd);
// netpbm's decoding of a file.
bool netpbm_decode(const std::string& pcx, IMAGE* im);

} // namespace pictest
