#include "pcx_kit.h"
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include "files.h"
#include "picture.h"
#include "pcx_decode.h"

namespace {

int open_file(const char* name) {
    int fd;
    do fd = open(name, O_RDONLY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// Header of an open file; PCX_OK, or why it is not a PCX picture.
int file_header(int fd, PCXHEADER* h) {
    uint8_t raw[PCX_HEADER_SIZE];
    if (read_at(fd, raw, sizeof raw, 0) != sizeof raw || raw[0] != PCX_MARKER)
        return PCX_ERR_NOT_PCX;
    pcx_parse_header(raw, h);
    return PCX_OK;
}

bool known(int type) { return type >= 0 && type < DISPLAY_TYPES; }

} // namespace

void pcx_set_buffer(PCXKIT& kit, uint8_t* buffer, size_t size) {
    kit.work = buffer;
    kit.work_size = buffer ? size : 0;
}

int pcx_select_display(PCXKIT& kit, int type) {
    if (!known(type)) return PCX_ERR_TYPE;
    kit.display_type = type;
    return PCX_OK;
}

int pcx_set_display(PCXKIT& kit, int on) {
    if (!on) {
        if (kit.video_mode != TEXT_MODE) picture_close();
        kit.video_mode = TEXT_MODE;
        kit.screen = FRAMEBUF{};
        return PCX_OK;
    }
    if (!known(kit.display_type)) return PCX_ERR_TYPE;
    const DISPLAYTYPE& t = display_types[kit.display_type];
    if (t.mode < 0) return PCX_ERR_DISPLAY;
    if (kit.video_mode != TEXT_MODE) picture_close();
    kit.video_mode = TEXT_MODE;
    if (!picture_open()) return PCX_ERR_DISPLAY;
    // A mode switch clears the screen and loads the adapter's own colours.
    kit.video_mode = t.mode;
    fb_reset(kit.screen, t.width, t.height);
    pcx_default_palette(&kit.palette);
    picture_show(kit.screen.width, kit.screen.height, kit.screen.rgb.data());
    return PCX_OK;
}

int pcx_read_header(const char* name, PCXHEADER* h) {
    memset(h, 0, sizeof *h);
    int fd = open_file(name);
    if (fd < 0) return PCX_ERR_OPEN;
    int r = file_header(fd, h);
    if (r != PCX_OK) memset(h, 0, sizeof *h);
    close(fd);
    return r;
}

int pcx_file_palette(PCXKIT& kit, int type, const char* name, PCXPALETTE* p) {
    if (!known(type)) return PCX_ERR_TYPE;
    int fd = open_file(name);
    if (fd < 0) return PCX_ERR_OPEN;
    PCXHEADER h;
    PCXLAYOUT l;
    int r = file_header(fd, &h);
    // A layout the kit cannot draw keeps the header's colours: drawing it
    // is what fails, with the message that the file is not one we show.
    bool drawable = r == PCX_OK && pcx_layout(h, &l);
    if (r == PCX_OK && (!drawable || l.kind == PCX_INDEXED)) {
        if (!drawable || pcx_colours(l) <= 16) {
            if (!pcx_header_palette(h, p)) pcx_default_palette(p);
        } else {
            // At the end of the file; failing that, right after the picture
            // (files with bytes after their palette).
            int64_t size = file_length(fd);
            uint8_t tail[PCX_VGA_PALETTE];
            bool found = size >= PCX_HEADER_SIZE + PCX_VGA_PALETTE &&
                         read_at(fd, tail, sizeof tail, size - PCX_VGA_PALETTE) == sizeof tail &&
                         pcx_vga_palette(tail, p);
            if (!found && kit.work && kit.work_size &&
                lseek(fd, PCX_HEADER_SIZE, SEEK_SET) == PCX_HEADER_SIZE) {
                PCX_SOURCE s;
                pcx_source_file(s, fd, kit.work, kit.work_size);
                s.base = PCX_HEADER_SIZE;
                pcx_skip_lines(s, h, l, kit.line);
                found = read_at(fd, tail, sizeof tail, int64_t(pcx_offset(s))) == sizeof tail &&
                        pcx_vga_palette(tail, p);
            }
            if (!found) r = PCX_ERR_PALETTE;
        }
    }
    close(fd);
    return r;
}

int pcx_set_palette(PCXKIT& kit, const PCXPALETTE* p) {
    if (!p) return PCX_ERR_PALETTE;
    if (!known(kit.display_type)) return PCX_ERR_TYPE;
    // Pixels take their colours as they are drawn: set it before the picture.
    if (p != &kit.palette) kit.palette = *p;
    return PCX_OK;
}

int pcx_display_file(PCXKIT& kit, const char* name, int page, int x, int y) {
    (void)page; // one page in every mode
    if (!known(kit.display_type) || kit.video_mode != display_types[kit.display_type].mode ||
        kit.video_mode == TEXT_MODE)
        return PCX_ERR_MODE;
    if (!kit.work || kit.work_size == 0) return PCX_ERR_BUFFER;
    int fd = open_file(name);
    if (fd < 0) return PCX_ERR_OPEN;
    PCXHEADER h;
    PCXLAYOUT l;
    int r = file_header(fd, &h);
    if (r == PCX_OK && !pcx_layout(h, &l)) r = PCX_ERR_FORMAT;
    if (r == PCX_OK) {
        PCX_SOURCE s;
        pcx_source_file(s, fd, kit.work, kit.work_size);
        uint8_t skip[PCX_HEADER_SIZE];
        pcx_read(s, skip, sizeof skip);
        pcx_draw(s, h, l, kit.screen, kit.palette, x, y, kit.line);
        picture_show(kit.screen.width, kit.screen.height, kit.screen.rgb.data());
    }
    close(fd);
    return r;
}
