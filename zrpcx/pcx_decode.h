// Reading a PCX file's scan lines and drawing them on the graphics screen.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>
#include "framebuf.h"
#include "pcx_format.h"

// Bytes of a picture: a file read through the work buffer, or memory.
struct PCX_SOURCE {
    int fd = -1;            // -1: all bytes are at data
    uint8_t* buf = nullptr; // work buffer the file is read into
    size_t buf_size = 0;
    const uint8_t* data = nullptr; // bytes at hand
    size_t len = 0, pos = 0;
    uint64_t base = 0; // offset in the file of data[0]
    bool at_end = false;
    int run = 0; // bytes still owed by a run that crossed a line
    uint8_t run_value = 0;
};

void pcx_source_file(PCX_SOURCE& s, int fd, uint8_t* buf, size_t size);
void pcx_source_mem(PCX_SOURCE& s, const uint8_t* data, size_t len);
// Offset in the file (or memory) of the next byte.
inline uint64_t pcx_offset(const PCX_SOURCE& s) { return s.base + s.pos; }
// The next n bytes as stored; returns how many there were.
size_t pcx_read(PCX_SOURCE& s, uint8_t* out, size_t n);
// The next n bytes of picture data, runs undone when rle; returns how many
// there were (fewer only at the end of the file).
size_t pcx_unpack(PCX_SOURCE& s, uint8_t* out, size_t n, bool rle);

// Draws the picture whose lines follow in s with its top left corner at
// (x, y), clipped to the screen; lines below the screen are not read.  A short
// file draws what it holds.  Colour numbers take their colours from p.
// line is scratch space.
// Reads past the picture's lines without drawing them.
void pcx_skip_lines(PCX_SOURCE& s, const PCXHEADER& h, const PCXLAYOUT& l,
                    std::vector<uint8_t>& line);

void pcx_draw(PCX_SOURCE& s, const PCXHEADER& h, const PCXLAYOUT& l, FRAMEBUF& fb,
              const PCXPALETTE& p, int x, int y, std::vector<uint8_t>& line);
