// The screen: menu bar, contents line, column letters, grid lines of
// formatted cells with the cell cursor, and the file name at the bottom.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include "boxes.h"
#include "calc.h"
#include "codepage.h"
#include "conio.h"
#include "mouse.h"
#include "video.h"
#include "viewer.h"

HEADER_RESULT load_sheet(CALC& calc, int fd) {
    frame_box(19, 5, 61, 8, calc.colours.box, calc.colours.heading, false);
    con::gotoxy(4, 2);
    con::cputs("Reading and processing spreadsheet.");
    con::window(1, 1, 80, video.screenheight);
    zr_flush();

    return read_sheet(calc, fd);
}

namespace {

const char menu_bar[] = "ESC EXIT\xB3"
                        "Up     \xB3"
                        "Dn     \xB3"
                        "PgUp   \xB3"
                        "PgDn   \xB3"
                        "\x11\xC4\xC4\xC4  \xB3"
                        "\xC4\xC4\xC4\x10   \xB3";

// Format letters by format type; a blank means none.
const char format_letters[] = "FSCP,   ";

// Start of column c on the grid line: the widths from first_col to c - 1.
int col_start(const CALC& calc, int c) {
    int x = 0;
    for (int k = calc.first_col; k < c; k++) x += col_w(calc, k);
    return x;
}

void write_row(int y, const char* text, int attr) {
    char row[80];
    memset(row, ' ', sizeof row);
    memcpy(row, text, std::min(strlen(text), sizeof row));
    video.attribute = uint8_t(attr);
    put_st(1, y, row, 80);
}

} // namespace

void column_name(int c, char* out) {
    if (c < 26) {
        out[0] = char('A' + c);
        out[1] = 0;
    } else {
        out[0] = char('A' - 1 + c / 26);
        out[1] = char('A' + c % 26);
        out[2] = 0;
    }
}

void compute_right_col(CALC& calc) {
    int s = 0, c = calc.first_col;
    while (s < GRID_WIDTH && c < NUM_COLS) s += col_w(calc, c++);
    // Past IV there is no column whose edge could reach the end of the grid.
    calc.right_col = s < GRID_WIDTH ? c - 1 : c - 2;
}

void build_heading(const CALC& calc, char* row80) {
    memset(row80, ' ', 80);
    int start = 4;
    for (int c = calc.first_col; start < 75 && c < NUM_COLS; c++) {
        char name[3];
        column_name(c, name);
        int w = col_w(calc, c), len = int(strlen(name));
        int at = start + w / 2 - len / 2;
        for (int k = 0; k < len; k++)
            if (at + k >= 0 && at + k < 80) row80[at + k] = name[k];
        start += w;
    }
}

void build_grid_line(CALC& calc, int i, char* line, LINE_CHARS* chars) {
    memset(line, ' ', LINE_SIZE);
    if (chars)
        for (LINE_CHAR& c : chars->at) c.len = 0;
    int r = calc.top_row + i;
    if (r > calc.last_row) return;
    each_cell(calc, r, [&](int col, int64_t offset) {
        if (col < calc.first_col) return true;
        if (col > calc.right_col) return false;
        RECORD rec = fetch_record(calc, offset, FETCH_GRID);
        if (rec.opcode == OP_EOF) return false;
        int x = col_start(calc, col), w = col_w(calc, col);
        switch (rec.opcode) {
        case OP_INTEGER: format_integer(line, x, w, rec.body, rec.len); break;
        case OP_NUMBER:
        case OP_FORMULA: format_number(line, x, w, rec.body, rec.len); break;
        case OP_LABEL: format_label(line, x, w, rec.body, rec.len, calc.variant, chars); break;
        default: break;
        }
        // A number's text is plain bytes over the whole column.
        if (chars && rec.opcode != OP_LABEL)
            for (int k = std::max(x, 0); k < std::min(x + w, int(LINE_SIZE)); k++)
                chars->at[k].len = 0;
        return true;
    });
}

void build_row_number(const CALC& calc, int i, char* out) {
    snprintf(out, 16, "%-4d", calc.top_row + i + 1);
}

void build_contents_line(CALC& calc, char* out) {
    int r = calc.top_row + calc.cur_line;
    int64_t found = -1;
    if (r >= 0 && r <= calc.last_row)
        each_cell(calc, r, [&](int col, int64_t offset) {
            if (col < calc.cur_col) return true;
            if (col == calc.cur_col) found = offset;
            return false;
        });
    char wnote[8] = "";
    if (col_w(calc, calc.cur_col) != 9)
        snprintf(wnote, sizeof wnote, "[W%d]", col_w(calc, calc.cur_col));
    char contents[CONTENTS_SIZE - 64] = "";
    if (found >= 0) {
        RECORD rec = fetch_record(calc, found, FETCH_CONTENTS);
        const uint8_t* b = rec.body;
        int len = rec.len;
        char value[64] = "";
        char note[16] = "";
        if (rec.opcode >= OP_INTEGER && rec.opcode <= OP_FORMULA && rec.opcode != OP_LABEL) {
            int fmt = body_u8(b, len, 0);
            char letter = format_letters[fmt >> 4 & 7];
            if (letter != ' ') snprintf(note, sizeof note, "(%c%d)", letter, fmt & 15);
        }
        switch (rec.opcode) {
        case OP_LABEL: {
            // Prefix character first, then the text as stored.
            int n = 0, limit, from;
            if (calc.variant == V_WQ1) {
                from = 7;
                limit = 1 + body_u8(b, len, 6);
            } else {
                from = 6;
                limit = 75;
            }
            if (len > 5) contents[n++] = char(b[5]);
            if (codepage_utf8()) {
                // Whole characters; the limit counts cells, the stored
                // length bytes.
                int cells = n, end = from;
                while (end < len && b[end] && (calc.variant != V_WQ1 || end - from < limit - 1))
                    end++;
                for (int k = from; k < end;) {
                    FILE_CHAR f = decode_file_char(b + k, size_t(end - k));
                    if (calc.variant != V_WQ1 && cells + f.cells > limit) break;
                    if (n + f.bytes >= int(sizeof contents)) break;
                    memcpy(contents + n, b + k, size_t(f.bytes));
                    n += f.bytes;
                    cells += f.cells;
                    k += f.bytes;
                }
            } else {
                for (int k = from; n < limit && k < len && b[k]; k++) contents[n++] = char(b[k]);
            }
            contents[n] = 0;
            break;
        }
        case OP_INTEGER:
            snprintf(value, sizeof value, "%d", int(int16_t(body_u16(b, len, 5))));
            snprintf(contents, sizeof contents, "%s %s", note, value);
            break;
        case OP_NUMBER:
            snprintf(value, sizeof value, "%g", body_double(b, len, 5));
            snprintf(contents, sizeof contents, "%s %s", note, value);
            break;
        case OP_FORMULA: snprintf(contents, sizeof contents, "%s %s", note, "Formula"); break;
        default: break;
        }
    }
    char name[3];
    column_name(calc.cur_col, name);
    // In a one-byte code page a byte is a cell; UTF-8 is cut by cells as drawn.
    snprintf(out, codepage_utf8() ? CONTENTS_SIZE : 81, "%s%d: %s %s", name, r + 1, wnote,
             contents);
}

void draw_frame(const CALC& calc, const char* name) {
    con::window(1, 1, 80, calc.rows);
    con::textattr(calc.colours.text);
    con::clrscr();
    write_row(calc.rows, name, calc.colours.heading);
    write_row(1, menu_bar, calc.colours.heading);
}

void draw_grid_line(CALC& calc, int i) {
    char line[LINE_SIZE], number[16];
    static LINE_CHARS chars;
    const bool utf8 = codepage_utf8();
    build_grid_line(calc, i, line, utf8 ? &chars : nullptr);
    build_row_number(calc, i, number);
    video.attribute = uint8_t(calc.colours.heading);
    put_st(1, i + 4, number, 4);
    video.attribute = uint8_t(calc.colours.text);
    if (utf8) {
        std::string text = line_utf8(line, chars, 0, GRID_WIDTH);
        put_file(5, i + 4, text.data(), int(text.size()), GRID_WIDTH);
    } else {
        put_file(5, i + 4, line, GRID_WIDTH, GRID_WIDTH);
    }
}

void redraw_grid(CALC& calc) {
    char heading[80];
    compute_right_col(calc);
    hide_cursor();
    build_heading(calc, heading);
    video.attribute = uint8_t(calc.colours.heading);
    put_st(1, 3, heading, 80);
    for (int i = 0; i < calc.rows - 4; i++) draw_grid_line(calc, i);
    show_cursor();
}

void show_cursor_cell(CALC& calc, bool on) {
    int x = 5 + col_start(calc, calc.cur_col), y = calc.cur_line + 4;
    int attr = on ? calc.colours.highlight : calc.colours.text;
    hide_cursor();
    for (int k = 0; k < col_w(calc, calc.cur_col) && x + k <= 80; k++)
        if (uint8_t* cell = cell_at(x + k, y)) cell[1] = uint8_t(attr);
    show_cursor();
    if (on) draw_contents_line(calc);
}

void draw_contents_line(CALC& calc) {
    char text[CONTENTS_SIZE];
    build_contents_line(calc, text);
    // All but a label's text is ASCII: the row is file text as a whole.
    video.attribute = uint8_t(calc.colours.text);
    put_file(1, 2, text, int(strlen(text)), 80);
}
