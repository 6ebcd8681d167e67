// Drawing the text rows 2 .. R-1.
#include <algorithm>
#include <array>
#include "frame.h"
#include "mouse.h"
#include "video.h"

int text_rows() { return std::max(int(video.screenheight) - 2, 0); }

void show_line(const DOCVIEW& dv, int row, const uint8_t* cells, int ncells) {
    // Past the end of the built line (Right has no limit) the cells are blank.
    char out[80];
    for (int i = 0; i < 80; i++) {
        int64_t k = int64_t(dv.left_column) + i;
        out[i] = k < ncells ? char(cells[k]) : ' ';
    }
    put_st(1, row, out, 80);
}

void draw_from_top(DOCVIEW& dv) {
    const DOCFILTER& f = *dv.filter;
    hide_cursor();
    video.attribute = uint8_t(viewer.text_color);
    top_in_window(dv);
    if (dv.top > WINDOW_SIZE) dv.top = 0;
    dv.position = dv.top;
    std::array<uint8_t, 512> cells;
    int n = std::min(f.line_cells, int(cells.size()));
    for (int row = 2; row < 2 + text_rows(); row++) {
        cells.fill(' ');
        f.build_line(dv, cells.data());
        show_line(dv, row, cells.data(), n);
    }
    show_cursor();
}

void draw_screen(DOCVIEW& dv) {
    if (dv.filter->draw) dv.filter->draw(dv);
    else draw_from_top(dv);
}
