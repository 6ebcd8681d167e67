// The sheet as text: CSV of the cells as the grid shows them or of their
// values, and the grid's pages as plain lines.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include "calc.h"
#include "codepage.h"
#include "export.h"

namespace {

// Wide enough for any formatted value and its blank (SCRATCH_SIZE holds it).
constexpr int FULL_WIDTH = SCRATCH_SIZE - 2;

// A number as the grid shows it at width w, or its whole text when the
// column is too narrow for it.  Only the width's positions are written.
std::string shown_number(const RECORD& rec, int w) {
    char line[LINE_SIZE];
    // Most values fit 64 positions; the full width costs its blanks.
    for (int width : {std::min(w, FULL_WIDTH), std::max(w, 64), FULL_WIDTH}) {
        if (width > FULL_WIDTH) continue;
        if (rec.opcode == OP_INTEGER)
            format_integer(line, 0, width, rec.body, rec.len);
        else
            format_number(line, 0, width, rec.body, rec.len);
        // Asterisks only ever stand for a value that did not fit.
        if (!memchr(line, '*', size_t(width))) return trimmed_text(line, width);
    }
    return trimmed_text(line, FULL_WIDTH);
}

std::string shown_cell(const CALC& calc, const RECORD& rec, int w) {
    if (rec.opcode == OP_LABEL) {
        // A label's text runs on past its column on the grid; all of it is
        // the cell.  It stays within its length or the width.
        const uint8_t* text;
        int extent = std::min(std::max(w, label_text(rec.body, rec.len, calc.variant, &text)),
                              int(LINE_SIZE));
        char line[LINE_SIZE];
        memset(line, ' ', size_t(extent));
        if (codepage_utf8()) {
            static LINE_CHARS chars;
            for (int k = 0; k < extent; k++) chars.at[k].len = 0;
            format_label(line, 0, w, rec.body, rec.len, calc.variant, &chars);
            std::string text = line_utf8(line, chars, 0, extent);
            return trimmed_text(text.data(), int(text.size()));
        }
        format_label(line, 0, w, rec.body, rec.len, calc.variant);
        return trimmed_text(line, extent);
    }
    if (rec.opcode == OP_INTEGER || rec.opcode == OP_NUMBER || rec.opcode == OP_FORMULA)
        return shown_number(rec, w);
    return "";
}

std::string raw_cell(const CALC& calc, const RECORD& rec) {
    char t[64];
    switch (rec.opcode) {
    case OP_INTEGER:
        snprintf(t, sizeof t, "%d", int(int16_t(body_u16(rec.body, rec.len, 5))));
        return t;
    case OP_NUMBER:
    case OP_FORMULA: { // a formula's stored result
        double v = body_double(rec.body, rec.len, 5);
        if (std::isnan(v)) return "nan";
        auto r = std::to_chars(t, t + sizeof t, v); // the shortest text that reads back
        return std::string(t, r.ptr);
    }
    case OP_LABEL: {
        const uint8_t* text;
        int n = label_text(rec.body, rec.len, calc.variant, &text);
        if (const void* nul = memchr(text, 0, size_t(n)))
            n = int(static_cast<const uint8_t*>(nul) - text);
        std::string out;
        append_text(out, reinterpret_cast<const char*>(text), size_t(n));
        return out;
    }
    default: return "";
    }
}

bool row_has_cell(const CALC& calc, int r) {
    const ROW_ENTRY& e = calc.row_table[r];
    return e.head >= 0 || e.first < calc.row_table[r + 1].first;
}

int last_row_with_cell(const CALC& calc) {
    int r = calc.last_row;
    while (r > 0 && !row_has_cell(calc, r)) r--;
    return r;
}

} // namespace

void export_csv(CALC& calc, bool raw) {
    int last_row = last_row_with_cell(calc), last_col = 0;
    for (size_t k = 0; k < calc.node_count; k++)
        last_col = std::max(last_col, int(calc.nodes[k].col));
    int64_t cells[NUM_COLS];
    std::string line;
    for (int r = 0; r <= last_row; r++) {
        for (int64_t& c : cells) c = -1;
        each_cell(calc, r, [&](int col, int64_t offset) {
            // The grid draws repeats of a cell over each other; the
            // contents line shows the first.
            if (!raw || cells[col] < 0) cells[col] = offset;
            return true;
        });
        line.clear();
        for (int c = 0; c <= last_col; c++) {
            std::string text;
            if (cells[c] >= 0) {
                RECORD rec = fetch_record(calc, cells[c], FETCH_GRID);
                text = raw ? raw_cell(calc, rec) : shown_cell(calc, rec, col_w(calc, c));
            }
            csv_field(line, text, c == 0);
        }
        out_line(line, true);
    }
}

void dump_grid(CALC& calc) {
    // The pages PgDn shows, from the first to the one with the last row.
    calc.top_row = calc.first_col = 0;
    compute_right_col(calc);
    static LINE_CHARS chars;
    const bool utf8 = codepage_utf8();
    do {
        char row[LINE_SIZE + 4];
        build_heading(calc, row);
        out_screen_row(row, 80);
        for (int i = 0; i < calc.rows - 4; i++) {
            build_row_number(calc, i, row); // 16 bytes; the grid line covers all but four
            build_grid_line(calc, i, row + 4, utf8 ? &chars : nullptr);
            // Labels in the code page in use, as the screen shows them.
            if (utf8) {
                std::string text = std::string(row, 4) + line_utf8(row + 4, chars, 0, GRID_WIDTH);
                out_screen_row(text.data(), text.size(), true);
            } else {
                out_screen_row(row, 80, true);
            }
        }
    } while (next_page(calc));
}
