#include "test_pictures.h"
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace pictest {

std::vector<uint8_t> default_vga() {
    std::vector<uint8_t> v(768);
    for (int i = 0; i < 256; i++) {
        v[i * 3] = uint8_t(i);
        v[i * 3 + 1] = uint8_t(255 - i);
        v[i * 3 + 2] = uint8_t(i / 2);
    }
    return v;
}

std::string make_pcx(const PCX_PLAN& s) {
    int bpl = s.bytes_per_line ? s.bytes_per_line : (s.width * s.bpp + 7) / 8;
    std::string h(128, '\0');
    auto put16 = [&](int at, int v) {
        h[at] = char(v & 0xFF);
        h[at + 1] = char(v >> 8 & 0xFF);
    };
    h[0] = 10;
    h[1] = 5;
    h[2] = s.rle ? 1 : 0;
    h[3] = char(s.bpp);
    put16(8, s.width - 1);
    put16(10, s.height - 1);
    for (size_t i = 0; i < s.header_palette.size() && i < 48; i++)
        h[16 + i] = char(s.header_palette[i]);
    h[65] = char(s.planes);
    put16(66, bpl);
    put16(68, 1);
    std::string body;
    std::vector<uint8_t> line(size_t(bpl) * size_t(s.planes));
    bool direct = s.bpp == 8 && s.planes >= 3;
    for (int y = 0; y < s.height; y++) {
        std::fill(line.begin(), line.end(), 0);
        for (int x = 0; x < s.width; x++) {
            uint32_t v = s.pixel ? s.pixel(x, y) : 0;
            for (int p = 0; p < s.planes; p++) {
                if (size_t(x) * size_t(s.bpp) / 8 >= size_t(bpl))
                    break; // lines too short for the picture
                if (direct) {
                    static const int shift[4] = {16, 8, 0, 24};
                    line[size_t(p) * bpl + size_t(x)] = uint8_t(v >> shift[p]);
                    continue;
                }
                uint32_t part = (v >> (p * s.bpp)) & ((1u << s.bpp) - 1);
                size_t bit = size_t(x) * size_t(s.bpp);
                line[size_t(p) * bpl + bit / 8] |= uint8_t(part << (8 - s.bpp - int(bit % 8)));
            }
        }
        for (size_t i = 0; i < line.size();) {
            if (!s.rle) {
                body += char(line[i++]);
                continue;
            }
            size_t n = 1;
            while (i + n < line.size() && line[i + n] == line[i] && n < 63) n++;
            if (n > 1 || line[i] >= 0xC0) {
                body += char(0xC0 | n);
                body += char(line[i]);
            } else {
                body += char(line[i]);
            }
            i += n;
        }
    }
    std::string out = h + body;
    if (s.vga_palette) {
        std::vector<uint8_t> v = s.vga.empty() ? default_vga() : s.vga;
        out += char(12);
        out.append(reinterpret_cast<const char*>(v.data()), v.size());
    }
    return out;
}

std::string ppm_bytes(const IMAGE& im) {
    std::string out =
        "P6\n" + std::to_string(im.width) + " " + std::to_string(im.height) + "\n255\n";
    out.append(reinterpret_cast<const char*>(im.rgb.data()), im.rgb.size());
    return out;
}

bool parse_ppm(const std::string& bytes, IMAGE* im) {
    int w = 0, h = 0, max = 0, used = 0;
    if (sscanf(bytes.c_str(), "P6 %d %d %d%n", &w, &h, &max, &used) != 3 || max != 255)
        return false;
    size_t start = size_t(used) + 1, n = size_t(w) * size_t(h) * 3;
    if (bytes.size() < start + n) return false;
    im->width = w;
    im->height = h;
    im->rgb.assign(bytes.begin() + long(start), bytes.begin() + long(start + n));
    return true;
}

IMAGE pattern(int width, int height, int colours) {
    IMAGE im;
    im.width = width;
    im.height = height;
    im.rgb.resize(size_t(width) * size_t(height) * 3);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            int c = ((x / 3) + (y / 2) * 7 + (x * y) % 5) % colours;
            uint8_t* p = &im.rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
            // Distinct colours, not in palette order.
            p[0] = uint8_t(c * 97 % 256);
            p[1] = uint8_t(c * 57 % 256);
            p[2] = uint8_t(255 - c * 13 % 256);
        }
    return im;
}

bool have(const std::string& tool) { return sh("command -v " + tool + " >/dev/null 2>&1") == 0; }

int sh(const std::string& cmd) { return system(cmd.c_str()); }

bool netpbm_decode(const std::string& pcx, IMAGE* im) {
    std::string out = pcx + ".netpbm.ppm";
    if (sh("pcxtoppm '" + pcx + "' > '" + out + "' 2>/dev/null") != 0) return false;
    std::ifstream in(out, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return parse_ppm(ss.str(), im);
}

} // namespace pictest
