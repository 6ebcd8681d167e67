// The PCX decoder over arbitrary bytes: header, palettes and scan lines drawn
// on a screen, once from memory and once read through a tiny work buffer,
// which must draw the same picture.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>
#include "framebuf.h"
#include "pcx_decode.h"
#include "pcx_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < PCX_HEADER_SIZE) return 0;
    PCXHEADER h;
    pcx_parse_header(data, &h);
    PCXLAYOUT l;
    if (!pcx_layout(h, &l)) return 0;
    PCXPALETTE p;
    pcx_bw_palette(&p);
    if (!pcx_header_palette(h, &p)) pcx_default_palette(&p);
    if (size >= PCX_HEADER_SIZE + PCX_VGA_PALETTE)
        pcx_vga_palette(data + size - PCX_VGA_PALETTE, &p);

    static const int modes[4][2] = {{320, 200}, {640, 350}, {640, 480}, {37, 5}};
    const int* m = modes[data[size - 1] % 4];
    static FRAMEBUF a, b;
    static std::vector<uint8_t> line;
    fb_reset(a, m[0], m[1]);
    fb_reset(b, m[0], m[1]);
    int x = data[4] % 8, y = data[6] % 8; // positions other than (0, 0) too

    PCX_SOURCE s;
    pcx_source_mem(s, data + PCX_HEADER_SIZE, size - PCX_HEADER_SIZE);
    pcx_draw(s, h, l, a, p, x, y, line);

    static int fd = memfd_create("zrpcx_fuzz", 0);
    if (fd < 0) return 0;
    if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != ssize_t(size) ||
        lseek(fd, 0, SEEK_SET) != 0)
        return 0;
    uint8_t work[7];
    pcx_source_file(s, fd, work, sizeof work);
    uint8_t skip[PCX_HEADER_SIZE];
    if (pcx_read(s, skip, sizeof skip) != sizeof skip) abort();
    pcx_draw(s, h, l, b, p, x, y, line);
    if (a.rgb != b.rgb) abort();
    return 0;
}
