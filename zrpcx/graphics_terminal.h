// The terminal's picture, apart for tests.
#pragma once
#include <cstdint>
#include <string>

struct TERMGEOM {
    int cols = 80, rows = 25;
    int cell_w = 10, cell_h = 20; // pixels of a character cell
};

enum { TERM_SYMBOLS, TERM_SIXELS, TERM_KITTY };

// Cells of the window the picture fills at 4:3.
void picture_area(const TERMGEOM& g, int* cols, int* rows);

#ifdef ZR_HAVE_CHAFA
typedef struct ChafaTermInfo ChafaTermInfo;
int term_pixel_mode(ChafaTermInfo* info);
// Bytes that draw the picture centred in the window.
std::string term_picture(const uint8_t* rgb, int width, int height, const TERMGEOM& g,
                         ChafaTermInfo* info, int pixel_mode);
#endif
