// Video state shared by the direct writes and the console text library.
#pragma once
#include <cstdint>

struct VIDEOREC {
    uint8_t windowx1, windowy1, windowx2, windowy2; // text window, from 0
    uint8_t attribute;                              // current text attribute
    uint8_t currmode;                               // 3, 7 or 64
    uint8_t screenheight;
    uint8_t screenwidth;
};

extern VIDEOREC& video; // CONSOLE_STATE::video

// Rows the display buffer really has (the screen the user sees).
int display_rows();
// Cell address or nullptr when (x, y), counted from 1, is off the buffer.
uint8_t* cell_at(int x, int y);

// Direct screen write: exactly len cells from (x, y) on, in video.attribute.
void put_st(int x, int y, const char* p, int len);
// File text: the bytes p[0..len) shown in the chosen character set in the
// width cells of row y from x on, blanks after them; the bytes that fit.
// In code page 437 exactly put_st of min(len, width) bytes.
int put_file(int x, int y, const char* p, int len, int width);
// Cells len bytes of file text take in the current code page.
int file_cells(const char* p, int len);
// put_file in width cells in code page `codepage`; text longer than that
// ends in a » at the last cell (in code page 437, as the program draws it).
void put_file_field(int x, int y, const char* p, int len, int width, int codepage);

// Hardware cursor shapes.
void cur_size(int start, int end);
void cur_norm();
void cur_big();
void cur_off();

// One-line scroll of a rectangle: direction 6 up, anything else down.
void scr_win(int direction, int count, int left, int top, int right, int bottom);
