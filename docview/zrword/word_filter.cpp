// Word documents: header, byte filter, fields and the word break.
#include <algorithm>
#include <cstring>
#include "codepage.h"
#include "word.h"

namespace {

constexpr uint8_t WINWORD_1[4] = {0x9b, 0xa5, 0x21, 0x00};
constexpr uint8_t WINWORD_2[4] = {0xdb, 0xa5, 0x2d, 0x00};
constexpr int WINWORD_TEXT = 384, DOSWORD_TEXT = 128;
constexpr int WINWORD_END_AT = 28, DOSWORD_END_AT = 14;

constexpr int FIELD_BEGIN = 19, FIELD_SEPARATOR = 20, FIELD_END = 21;

uint32_t le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }

int64_t file_pos(const DOCVIEW& dv) { return dv.window_start + dv.position; }

// From the 19 that opens a field to the 20 that ends its instructions, so
// that only the result shows.  A field without a result ends at its 21, and
// fields nested in the instructions are skipped whole.  False when the text
// ends first; instructions longer than a line's worth of bytes end there.
bool skip_field(DOCVIEW& dv) {
    int depth = 0;
    for (int n = 1; n < ZERO_WIDTH_LINE; n++) {
        if (!step(dv, dv.position) || file_pos(dv) >= dv.text_end) return false;
        int b = byte_at(dv, dv.position);
        if (b < 0) return false;
        if (b == FIELD_BEGIN)
            depth++;
        else if (b == FIELD_SEPARATOR && depth == 0)
            return true;
        else if (b == FIELD_END && depth-- == 0)
            return true;
    }
    return true;
}

// At 79 columns: back to the last space or hyphen of this line, counting a
// column per byte; without one the line keeps all its cells.
int word_break(DOCVIEW& dv, uint8_t* cells, int col, int64_t line_start) {
    int64_t placed = file_pos(dv);
    while (col > 0) {
        col--;
        if (col == 0 || file_pos(dv) - 1 < line_start || !step_back(dv, dv.position)) break;
        uint8_t b = dv.buffer[size_t(dv.position)];
        if (b == ' ' || b == '-') {
            memset(cells + col, ' ', size_t(80 - col));
            dv.position++;
            return col;
        }
    }
    dv.position = int(placed - dv.window_start) + 1;
    return WORD_COLUMNS;
}

// The character at the position as UTF-8: its bytes are read from the file
// when the window's end cuts them, never past the text end.
FILE_CHAR char_here(DOCVIEW& dv, int first, uint8_t seq[4]) {
    seq[0] = uint8_t(first);
    int n = int(std::min<int64_t>(4, dv.text_end - file_pos(dv)));
    int in_window =
        (dv.valid_length == WINDOW_FULL ? WINDOW_SIZE : int(dv.valid_length)) - dv.position;
    if (in_window >= n)
        memcpy(seq, dv.buffer.data() + dv.position, size_t(n));
    else
        n = std::max(read_at(dv, file_pos(dv), seq, n), 1);
    return decode_file_char(seq, size_t(n), codepage_index_utf8());
}

// word_build_line in UTF-8: columns are cells.  A character's bytes go in
// together, marks stay with the cell before them (up to three, as a cell
// holds), a wide character that would pass column 79 starts the next line,
// and the break goes back to the last space or hyphen placed.
void build_line_utf8(DOCVIEW& dv, uint8_t* out) {
    int col = 0, len = 0, marks = 0; // cells, bytes, marks on the last cell
    int keep = 0;                    // bytes up to the last space or hyphen
    int64_t resume = 0;              // and where the line after it starts
    bool full = false;               // 79 columns: only marks may follow
    const int64_t line_start = file_pos(dv);
    int64_t placed = 0;
    for (;;) {
        int c = file_pos(dv) < dv.text_end ? byte_at(dv, dv.position) : -1;
        FILE_CHAR f;
        uint8_t seq[4] = {uint8_t(c)};
        if (c >= 0x80 && c <= 254) f = char_here(dv, c, seq);
        if (full && (c < 0x80 || c > 254 || f.cells > 0)) {
            if (keep > 0) {
                memset(out + keep, ' ', size_t(len - keep));
                back_by(dv, dv.position, file_pos(dv) - resume);
            }
            return;
        }
        if (c < 0) return;
        if (c == '\t') {
            int to = (col / 8 + 1) * 8;
            memset(out + len, ' ', size_t(to - col));
            len += to - col;
            col = to;
            marks = 0;
            placed++;
        } else if (c == 10 || c == 11 || c == 12 || c == 14) {
            step(dv, dv.position);
            return;
        } else if (c == FIELD_BEGIN) {
            if (!skip_field(dv)) return;
        } else if (c >= 32 && c <= 254) {
            int width = f.cells == 0 && col == 0 ? 1 : f.cells; // a leading mark sits on a blank
            if (width > 0 && col + width > WORD_COLUMNS) {
                full = true; // it starts the next line
                continue;
            }
            if ((width > 0 || marks < 3) && len + f.bytes <= WORD_LINE_BYTES) {
                memcpy(out + len, seq, size_t(f.bytes));
                len += f.bytes;
                marks = width > 0 ? (f.cells == 0) : marks + 1;
            }
            col += width;
            placed++;
            advance(dv, dv.position, f.bytes - 1);
            if (col < WORD_COLUMNS && (c == ' ' || c == '-')) {
                keep = len;
                resume = file_pos(dv) + 1;
            }
        }
        if (col >= WORD_COLUMNS) full = true;
        step(dv, dv.position);
        if (file_pos(dv) - line_start - placed >= ZERO_WIDTH_LINE) return;
    }
}

} // namespace

void word_find_text(DOCVIEW& dv) {
    uint8_t h[32] = {};
    read_at(dv, 0, h, sizeof h);
    bool winword = memcmp(h, WINWORD_1, 4) == 0 || memcmp(h, WINWORD_2, 4) == 0;
    dv.text_start = winword ? WINWORD_TEXT : DOSWORD_TEXT;
    dv.text_end = le32(h + (winword ? WINWORD_END_AT : DOSWORD_END_AT));
    // A text end past the end of the file: only the bytes there are text.
    if (dv.file_size >= 0) dv.text_end = std::min(dv.text_end, dv.file_size);
    dv.line_table.assign(1, dv.text_start);
    dv.line_count = 0;
}

bool word_at_end(const DOCVIEW& dv) {
    return file_pos(dv) >= dv.text_end || at_end(dv, dv.position);
}

void word_build_line(DOCVIEW& dv, uint8_t* cells) {
    if (codepage_utf8()) {
        build_line_utf8(dv, cells);
        return;
    }
    int col = 0;
    int64_t line_start = file_pos(dv);
    int64_t placed = 0; // bytes that took a column
    for (;;) {
        if (file_pos(dv) >= dv.text_end) return;
        int c = byte_at(dv, dv.position);
        if (c < 0) return;
        if (c == '\t') {
            col = (col / 8 + 1) * 8;
            placed++;
        } else if (c == 10 || c == 11 || c == 12 || c == 14) {
            step(dv, dv.position);
            return;
        } else if (c == FIELD_BEGIN) {
            if (!skip_field(dv)) return;
        } else if (c >= 32 && c <= 254) {
            cells[col++] = uint8_t(c);
            placed++;
        }
        if (col >= WORD_COLUMNS) {
            word_break(dv, cells, col, line_start);
            return;
        }
        step(dv, dv.position);
        if (file_pos(dv) - line_start - placed >= ZERO_WIDTH_LINE) return;
    }
}
