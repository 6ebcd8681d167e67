// Drawing the text rows 2 .. R-1.
#include <algorithm>
#include <array>
#include "codepage.h"
#include "export.h"
#include "frame.h"
#include "keys.h"
#include "mouse.h"
#include "video.h"

int text_rows() { return std::max(int(video.screenheight) - 2, 0); }

std::string visible_cells(const uint8_t* bytes, int n, int left) {
    std::string out;
    const int utf8 = codepage_index_utf8();
    int cell = 0;
    bool joined = false; // the last character went out whole: marks join it
    for (int i = 0; i < n;) {
        FILE_CHAR f = decode_file_char(bytes + i, size_t(n - i), utf8);
        const char* p = reinterpret_cast<const char*>(bytes + i);
        i += f.bytes;
        int width = f.cells == 0 && cell == 0 ? 1 : f.cells; // put_file gives it a blank
        if (width == 0) {
            if (joined) out.append(p, size_t(f.bytes));
            continue;
        }
        int x = cell - left;
        if (x >= 80) break;
        cell += width;
        joined = x >= 0 && x + width <= 80;
        if (joined && f.cells == 0) out += ' '; // the blank put_file would give it, for --dump too
        if (joined)
            out.append(p, size_t(f.bytes));
        else if (x + width > 0)
            out.append(size_t(std::min(x + width, 80) - std::max(x, 0)), ' ');
    }
    return out;
}

void show_line(const DOCVIEW& dv, int row, const uint8_t* cells, int ncells) {
    if (codepage_utf8()) {
        std::string out = visible_cells(cells, ncells, dv.left_column);
        if (dv.dump)
            dv.dump->push_back(out);
        else
            put_file(1, row, out.data(), int(out.size()), 80);
        return;
    }
    // Past the end of the built line (Right has no limit) the cells are blank.
    char out[80];
    for (int i = 0; i < 80; i++) {
        int64_t k = int64_t(dv.left_column) + i;
        out[i] = k < ncells ? char(cells[k]) : ' ';
    }
    if (dv.dump)
        dv.dump->emplace_back(out, 80);
    else
        put_file(1, row, out, 80, 80);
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
    if (dv.filter->draw)
        dv.filter->draw(dv);
    else
        draw_from_top(dv);
}

void dump_document(DOCVIEW& dv, int rows) {
    video.screenheight = uint8_t(rows);
    std::vector<std::string> page;
    dv.dump = &page;
    draw_screen(dv);
    // PgDn at the last page draws nothing (zrword) or leaves the top where
    // it was; pages that look alike (runs of blank lines) go on.
    int64_t top = dv.window_start + dv.top;
    while (!page.empty()) {
        for (const std::string& row : page) out_screen_row(row.data(), row.size(), true);
        page.clear();
        if (dv.filter->key) {
            dv.filter->key(dv, K_PGDN);
        } else {
            scroll_key(dv, K_PGDN);
            if (dv.window_start + dv.top == top) break;
            top = dv.window_start + dv.top;
        }
    }
    dv.dump = nullptr;
}
