#include "pcx_decode.h"
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

bool refill(PCX_SOURCE& s) {
    if (s.at_end) return false;
    if (s.fd < 0) {
        s.at_end = true;
        return false;
    }
    ssize_t n;
    do n = read(s.fd, s.buf, s.buf_size);
    while (n < 0 && errno == EINTR);
    if (n <= 0) {
        s.at_end = true; // read errors only shorten the picture
        return false;
    }
    s.base += s.len;
    s.data = s.buf;
    s.len = size_t(n);
    s.pos = 0;
    return true;
}

// One line of an indexed picture: bpp bits a pixel, the planes' bits
// together make the colour number.
void index_line(const uint8_t* line, int bpp, int planes, size_t bpl, uint8_t* out, int count) {
    if (bpp == 8 && planes == 1) {
        memcpy(out, line, size_t(count));
        return;
    }
    if (bpp == 1) {
        for (int i = 0; i < count; i++) {
            size_t at = size_t(i) >> 3;
            int shift = 7 - (i & 7);
            int v = 0;
            for (int p = 0; p < planes; p++) v |= ((line[p * bpl + at] >> shift) & 1) << p;
            out[i] = uint8_t(v);
        }
        return;
    }
    int mask = (1 << bpp) - 1;
    for (int i = 0; i < count; i++) {
        size_t bit = size_t(i) * size_t(bpp);
        int shift = 8 - bpp - int(bit & 7);
        int v = 0;
        for (int p = 0; p < planes; p++)
            v |= ((line[p * bpl + (bit >> 3)] >> shift) & mask) << (p * bpp);
        out[i] = uint8_t(v);
    }
}

// One line of a 24-bit picture (red, green, blue planes), or 32-bit with a
// fourth plane that scales the other three.
void rgb_line(const uint8_t* line, int planes, size_t bpl, uint8_t* out, int count) {
    const uint8_t *r = line, *g = line + bpl, *b = line + 2 * bpl;
    if (planes == 3) {
        for (int i = 0; i < count; i++, out += 3) {
            out[0] = r[i];
            out[1] = g[i];
            out[2] = b[i];
        }
        return;
    }
    const uint8_t* in = line + 3 * bpl;
    for (int i = 0; i < count; i++, out += 3) {
        out[0] = uint8_t(r[i] * in[i] >> 8);
        out[1] = uint8_t(g[i] * in[i] >> 8);
        out[2] = uint8_t(b[i] * in[i] >> 8);
    }
}

} // namespace

void pcx_source_file(PCX_SOURCE& s, int fd, uint8_t* buf, size_t size) {
    s = PCX_SOURCE{};
    s.fd = fd;
    s.buf = buf;
    s.buf_size = size;
}

void pcx_source_mem(PCX_SOURCE& s, const uint8_t* data, size_t len) {
    s = PCX_SOURCE{};
    s.data = data;
    s.len = len;
}

size_t pcx_read(PCX_SOURCE& s, uint8_t* out, size_t n) {
    size_t got = 0;
    while (got < n) {
        if (s.pos == s.len && !refill(s)) break;
        size_t k = std::min(n - got, s.len - s.pos);
        memcpy(out + got, s.data + s.pos, k);
        s.pos += k;
        got += k;
    }
    return got;
}

size_t pcx_unpack(PCX_SOURCE& s, uint8_t* out, size_t n, bool rle) {
    if (!rle) return pcx_read(s, out, n);
    size_t got = 0;
    for (;;) {
        if (s.run > 0) {
            // A run may go on past the end of a line into the next one.
            size_t k = std::min(n - got, size_t(s.run));
            memset(out + got, s.run_value, k);
            got += k;
            s.run -= int(k);
        }
        if (got == n) return got;
        if (s.pos == s.len && !refill(s)) return got;
        const uint8_t* d = s.data;
        size_t pos = s.pos, len = s.len;
        while (got < n && pos < len) {
            uint8_t b = d[pos++];
            if (b < 0xC0) {
                out[got++] = b;
                continue;
            }
            if (pos == len) {
                s.pos = pos;
                if (!refill(s)) return got;
                d = s.data;
                pos = s.pos;
                len = s.len;
            }
            s.run = b & 0x3F;
            s.run_value = d[pos++];
            size_t k = std::min(n - got, size_t(s.run));
            memset(out + got, s.run_value, k);
            got += k;
            s.run -= int(k);
        }
        s.pos = pos;
    }
}

void pcx_skip_lines(PCX_SOURCE& s, const PCXHEADER& h, const PCXLAYOUT& l,
                    std::vector<uint8_t>& line) {
    line.resize(l.line_size);
    for (int r = 0; r < l.height; r++)
        if (pcx_unpack(s, line.data(), l.line_size, h.encoding != 0) < l.line_size) return;
}

void pcx_draw(PCX_SOURCE& s, const PCXHEADER& h, const PCXLAYOUT& l, FRAMEBUF& fb,
              const PCXPALETTE& p, int x, int y, std::vector<uint8_t>& line) {
    if (x < 0 || y < 0 || x >= fb.width || y >= fb.height) return;
    int count = std::min({l.width, l.line_pixels, fb.width - x});
    int rows = std::min(l.height, fb.height - y);
    bool rle = h.encoding != 0;
    size_t bpl = h.bytes_per_line;
    line.resize(l.line_size + size_t(count));
    uint8_t* index = line.data() + l.line_size;
    for (int r = 0; r < rows; r++) {
        size_t got = pcx_unpack(s, line.data(), l.line_size, rle);
        if (got == 0) return;
        if (got < l.line_size) memset(line.data() + got, 0, l.line_size - got);
        uint8_t* o = fb.rgb.data() + (size_t(y + r) * size_t(fb.width) + size_t(x)) * 3;
        if (l.kind == PCX_DIRECT) {
            rgb_line(line.data(), h.planes, bpl, o, count);
            continue;
        }
        index_line(line.data(), h.bits_per_pixel, h.planes, bpl, index, count);
        for (int i = 0; i < count; i++, o += 3) {
            const uint8_t* c = p.rgb[index[i]];
            o[0] = c[0];
            o[1] = c[1];
            o[2] = c[2];
        }
    }
}
