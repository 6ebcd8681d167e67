// WordPerfect 5.x: byte classes, function codes, tabs, indents and centring.
#include <cstring>
#include "wp.h"

namespace {

constexpr int CENTRE_END = 131; // end of centred text
constexpr int TAB_CODE = 193;   // 9 bytes; its flags say tab or centre
constexpr int TAB_CODE_SIZE = 9;
constexpr int INDENT_CODE = 194; // 11 bytes
constexpr int INDENT_CODE_SIZE = 11;
constexpr int FIXED_FIRST = 192; // 192-207 fixed length
constexpr int VARIABLE_FIRST = 208;

bool line_end(int c) { return c == 10 || c == 13 || c == 11; }
int next_tab(int col) { return (col / WP_TAB + 1) * WP_TAB; }

// Steps pos k bytes on (stopping at the end of the data).
void skip(DOCVIEW& dv, int& pos, int k) { advance(dv, pos, k); }

// A fixed-length function runs to the next byte equal to its code; one
// that has none within a line's worth of bytes ends there.
void skip_fixed(DOCVIEW& dv, int& pos, int code) {
    for (int n = 1; n < ZERO_WIDTH_LINE && step(dv, pos); n++) {
        int b = byte_at(dv, pos);
        if (b < 0 || b == code) return;
    }
}

// code, subfunction, 16-bit length n, n bytes: pos ends on the last byte.
void skip_variable(DOCVIEW& dv, int& pos) {
    int len[2] = {0, 0};
    skip(dv, pos, 1);
    for (int& b : len) {
        if (!step(dv, pos) || (b = byte_at(dv, pos)) < 0) return;
    }
    skip(dv, pos, len[0] | len[1] << 8);
}

void skip_function(DOCVIEW& dv, int& pos, int code) {
    if (code >= VARIABLE_FIRST)
        skip_variable(dv, pos);
    else
        skip_fixed(dv, pos, code);
}

// The text since the centring column goes to the middle of the 80-column
// line; text too wide to centre stays where it stands.
void centre(uint8_t* cells, int from, int col) {
    int w = col - from;
    int start = 40 - w / 2;
    if (start < from) return;
    memmove(cells + start, cells + from, size_t(w + 1));
    memset(cells + from, ' ', size_t(start - from));
}

// pos on the last byte of a function: back to its first byte.  False, with
// pos at the text start, when the function would begin before it.
bool function_back(DOCVIEW& dv, int& pos, int code) {
    if (code >= VARIABLE_FIRST) {
        if (!room_before(dv, pos, 3)) {
            pos = 0;
            return false;
        }
        int n = dv.buffer[size_t(pos - 3)] | dv.buffer[size_t(pos - 2)] << 8;
        return back_by(dv, pos, 3 + n);
    }
    // As far back as skip_fixed reaches forward: no opener within it, and
    // the byte stands for itself.
    int64_t from = dv.window_start + pos;
    for (int n = 1; n < ZERO_WIDTH_LINE; n++) {
        if (!step_back(dv, pos)) return false;
        if (dv.buffer[size_t(pos)] == code) return true;
    }
    advance(dv, pos, from - (dv.window_start + pos));
    return true;
}

} // namespace

void wp_find_text(DOCVIEW& dv) {
    uint8_t h[8] = {};
    int n = read_at(dv, 0, h, sizeof h);
    // Bytes 4-7 point at the document area; a file too short to hold them
    // has no text.
    dv.text_start = n < 8 ? 8 : int64_t(h[4] | h[5] << 8 | h[6] << 16 | uint32_t(h[7]) << 24);
}

void wp_build_line(DOCVIEW& dv, uint8_t* cells) {
    int& p = dv.position;
    int col = 0, centre_col = 0;
    bool placed = false, centring = false, ended = false;
    const int64_t start = dv.window_start + p;
    int64_t took = 0; // bytes that took a column
    for (;;) {
        int c = byte_at(dv, p);
        if (c < 0) break;
        if (line_end(c) || col >= WP_COLUMNS) {
            ended = true;
            break;
        }
        if (c >= 32 && c <= 127) {
            cells[col++] = uint8_t(c);
            placed = true;
            took++;
        } else if (c == CENTRE_END) {
            if (centring && col > centre_col) centre(cells, centre_col, col);
        } else if (c == TAB_CODE) {
            step(dv, p);
            int flags = byte_at(dv, p);
            if (flags < 0) break;
            if ((flags >> 6) == 0) {
                col = next_tab(col);
                took++;
            } else if ((flags >> 6) == 3) {
                if (placed) { // centred text starts a line of its own
                    p--;
                    break;
                }
                centre_col = col;
                centring = true;
            }
            skip(dv, p, TAB_CODE_SIZE - 2);
        } else if (c == INDENT_CODE) {
            col = next_tab(col);
            took++;
            skip(dv, p, INDENT_CODE_SIZE - 1);
        } else if (c >= FIXED_FIRST) {
            skip_function(dv, p, c);
        }
        step(dv, p);
        if (dv.window_start + p - start - took >= ZERO_WIDTH_LINE) break;
    }
    if (ended && !at_end(dv, p)) step(dv, p);
}

void wp_scan_forward(DOCVIEW& dv, int n) {
    int& t = dv.top;
    for (int i = 0; i < n; i++) {
        if (data_end(dv, dv.position)) return;
        for (int count = 0;; count++) {
            int c = byte_at(dv, t);
            if (c < 0 || line_end(c) || count >= WP_COLUMNS) break;
            if (c >= FIXED_FIRST) skip_function(dv, t, c);
            step(dv, t);
        }
        if (!at_end(dv, t)) step(dv, t);
    }
}

void wp_scan_back(DOCVIEW& dv, int n) {
    int& t = dv.top;
    if (!step_back(dv, t)) return;
    for (int count = 0, done = 0;; count++) {
        int c = dv.buffer[size_t(t)];
        if (c >= FIXED_FIRST && !function_back(dv, t, c)) return;
        if (!room_before(dv, t, 1)) return; // the text start begins a line
        int before = dv.buffer[size_t(t - 1)];
        if (line_end(before) || count > WP_COLUMNS - 1) {
            count = 0;
            if (++done == n) return;
        }
        if (!step_back(dv, t)) return;
    }
}

namespace {
const std::string help = docview_help("zrwp", "WordPerfect 5.x", true);
const PROGRAM_DESC program = docview_program("zrwp", help.c_str(), false);
} // namespace

const DOCFILTER wp_filter = {
    &program,
    "zrwp",
    "ESC EXIT \xb3Up     \xb3"
    "Dn     \xb3PgUp   \xb3PgDn   \xb3\x11\xc4\xc4\xc4   \xb3\xc4\xc4\xc4\x10   \xb3",
    7,
    WP_CELLS,
    wp_find_text,
    wp_build_line,
    wp_scan_forward,
    wp_scan_back,
    nullptr,
    nullptr,
};
