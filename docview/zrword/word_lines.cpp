// zrword's screen: the line table and the keys that page through it.
#include <algorithm>
#include <array>
#include "keys.h"
#include "mouse.h"
#include "video.h"
#include "word.h"

namespace {

// The table grows with the document, so any document pages to its end.
void record_line(DOCVIEW& dv) {
    dv.line_count++;
    int64_t next = dv.window_start + dv.position;
    if (size_t(dv.line_count) < dv.line_table.size())
        dv.line_table[size_t(dv.line_count)] = next;
    else
        dv.line_table.push_back(next);
}

// Makes the line-table entry for the line count the position, moving the
// window back (or forward) until it holds that line's start.
void seek_line(DOCVIEW& dv) {
    dv.line_count = std::clamp(dv.line_count, 0, int(dv.line_table.size()) - 1);
    int64_t at = dv.line_table[size_t(dv.line_count)];
    while (at < dv.window_start && dv.window_start > dv.text_start) window_back(dv);
    while (at - dv.window_start > WINDOW_SIZE) window_forward(dv);
    dv.position = int(std::max<int64_t>(at - dv.window_start, 0));
}

} // namespace

void word_draw(DOCVIEW& dv) {
    hide_cursor();
    video.attribute = uint8_t(viewer.text_color);
    std::array<uint8_t, WORD_LINE_BYTES> cells;
    for (int row = 2; row < 2 + text_rows(); row++) {
        cells.fill(' ');
        word_build_line(dv, cells.data());
        record_line(dv);
        show_line(dv, row, cells.data(), int(cells.size())); // zrword never scrolls sideways
    }
    show_cursor();
}

// The drawing goes on from the line after the screen: back to its top.
void word_rewind(DOCVIEW& dv, int rows) {
    dv.line_count = std::max(dv.line_count - rows, 0);
    seek_line(dv);
}

void word_key(DOCVIEW& dv, int key) {
    int rows = video.screenheight;
    switch (key) {
    case K_PGDN: break;
    case K_DOWN:
        if (word_at_end(dv)) return;
        dv.line_count = std::max(dv.line_count - (rows - 3), 0);
        seek_line(dv);
        break;
    case K_UP:
    case K_PGUP:
        if (dv.line_count <= 0) return;
        dv.line_count = std::max(dv.line_count - (key == K_UP ? rows - 1 : 2 * rows - 3), 0);
        seek_line(dv);
        break;
    default: return;
    }
    if (!word_at_end(dv)) word_draw(dv);
}

namespace {
const std::string help = docview_help("zrword", "Word for DOS and Word for Windows 1.x/2.0", false);
const PROGRAM_DESC program = docview_program("zrword", help.c_str(), true);
} // namespace

const DOCFILTER word_filter = {
    &program,
    "zrword",
    "ESC EXIT \xb3Up     \xb3"
    "Dn     \xb3PgUp   \xb3PgDn   \xb3",
    5,
    WORD_LINE_BYTES,
    word_find_text,
    word_build_line,
    nullptr,
    nullptr,
    word_draw,
    word_key,
    word_rewind,
};
