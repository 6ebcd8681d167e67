// A picture as terminal output, with libchafa: sixel or kitty pixels where
// the terminal has them, colour block symbols otherwise, filling the window
// at the monitor's 4:3 shape whatever the picture's pixel count.
#pragma once
#include <string>
#include "platform/backend.h"

struct ChafaTermInfo;

struct TERM_GEOMETRY {
    int cols = 80, rows = 25;
    int cell_w = 10, cell_h = 20; // pixels of a character cell
};

// Cells of the window the picture fills at 4:3.
void picture_area(const TERM_GEOMETRY& g, int* cols, int* rows);

class TERM_PICTURE {
public:
    ~TERM_PICTURE();
    // False when the terminal's kind is not known (or no libchafa).
    bool available();
    // Bytes that draw the picture centred in the window, on black.
    std::string draw(const PICTURE& p, const TERM_GEOMETRY& g);
    // Bytes that take the picture away.
    std::string clear();

private:
    ChafaTermInfo* info_ = nullptr;
    bool looked_ = false;
};
