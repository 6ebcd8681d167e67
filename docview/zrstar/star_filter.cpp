// WordStar: 7-bit text, tabs, extended sequences and centred lines.
#include <cstring>
#include "star.h"

namespace {

constexpr int END_OF_TEXT = 26;
constexpr int SEQUENCE = 29; // 29, 16-bit length n, n bytes
constexpr int SEQUENCE_TYPE_AT = 3, CENTRE_TYPE = 9;
constexpr int SEQUENCE_MARK_AT = 8, CENTRE_MARK = '!';

// pos on the 29 that opens a sequence: to its last byte.  True for the
// sequence that centres the rest of its line.
bool skip_sequence(DOCVIEW& dv, int& pos) {
    int len[2] = {0, 0};
    for (int& b : len)
        if (!step(dv, pos) || (b = byte_at(dv, pos)) < 0) return false;
    int n = len[0] | len[1] << 8;
    int type = -1;
    bool centring = false;
    int i = SEQUENCE_TYPE_AT;
    for (; i < n + 3 && i <= SEQUENCE_MARK_AT; i++) {
        int b;
        if (!step(dv, pos) || (b = byte_at(dv, pos)) < 0) return false;
        if (i == SEQUENCE_TYPE_AT) type = b;
        if (i == SEQUENCE_MARK_AT) centring = type == CENTRE_TYPE && b == CENTRE_MARK;
    }
    advance(dv, pos, n + 3 - i);
    return centring;
}

// The text since the centring column goes to the middle of the 80-column
// line; text too wide for that stays where it stands.
void centre(uint8_t* cells, int from, int col) {
    int w = col - from;
    int start = (80 - w) / 2;
    if (start < from) return;
    memmove(cells + start, cells + from, size_t(w));
    memset(cells + from, ' ', size_t(start - from));
}

} // namespace

void star_find_text(DOCVIEW& dv) { dv.text_start = STAR_TEXT; }

void star_build_line(DOCVIEW& dv, uint8_t* cells) {
    int& p = dv.position;
    int col = 0, centre_col = 0;
    bool centring = false;
    const int64_t start = dv.window_start + p;
    int64_t placed = 0; // bytes that took a column
    for (;;) {
        int c = byte_at(dv, p);
        if (c < 0 || c == END_OF_TEXT) break;
        if (c == '\t') {
            col = (col / STAR_TAB + 1) * STAR_TAB;
            placed++;
        } else if (c >= 32 && c <= 126) {
            cells[col++] = uint8_t(c);
            placed++;
        } else if (c >= 160 && c <= 254) {
            placed++;
            // The high bit marks a justified word's last letter (160 a soft
            // space): the letter is still part of the word.
            cells[col++] = uint8_t(c & 0x7f);
        } else if (c == SEQUENCE) {
            if (skip_sequence(dv, p)) {
                centre_col = col;
                centring = true;
            }
        }
        step(dv, p);
        if (c == 10 || col >= STAR_COLUMNS) break;
        if (dv.window_start + p - start - placed >= ZERO_WIDTH_LINE) break;
    }
    if (centring) centre(cells, centre_col, col);
}

void star_scan_forward(DOCVIEW& dv, int n) {
    int& t = dv.top;
    if (!data_end(dv, dv.position) && dv.position < WINDOW_SIZE &&
        dv.buffer[size_t(dv.position)] == END_OF_TEXT)
        return;
    for (int i = 0; i < n; i++) {
        if (data_end(dv, dv.position)) return;
        int64_t line_start = dv.window_start + t;
        for (int count = 0;; count++) {
            int c = byte_at(dv, t);
            if (c < 0 || c == 10 || count >= STAR_COLUMNS) break;
            if (c == END_OF_TEXT) {
                // The top never passes the end of the text: it stays on the
                // line that holds it.
                if (line_start >= dv.window_start) t = int(line_start - dv.window_start);
                return;
            }
            if (c == SEQUENCE) skip_sequence(dv, t);
            step(dv, t);
        }
        int c = byte_at(dv, t);
        if (c >= 0 && c != END_OF_TEXT) step(dv, t);
    }
}

void star_scan_back(DOCVIEW& dv, int n) {
    int& t = dv.top;
    for (int count = 0, done = 0;;) {
        if (!step_back(dv, t)) return;
        if (dv.buffer[size_t(t)] == SEQUENCE && room_before(dv, t, 2)) {
            int len = dv.buffer[size_t(t - 2)] | dv.buffer[size_t(t - 1)] << 8;
            if (!back_by(dv, t, len + 2)) return;
        }
        bool starts =
            !room_before(dv, t, 1) || dv.buffer[size_t(t - 1)] == 10 || ++count >= STAR_COLUMNS;
        if (starts) {
            count = 0;
            if (++done == n) return;
        }
    }
}

namespace {
const std::string help = docview_help("zrstar", "WordStar", true);
const PROGRAM_DESC program = docview_program("zrstar", help.c_str(), false);
} // namespace

const DOCFILTER star_filter = {
    &program,
    "zrstar",
    "ESC EXIT \xb3Up     \xb3"
    "Dn     \xb3PgUp   \xb3PgDn   \xb3\x11\xc4\xc4\xc4   \xb3\xc4\xc4\xc4\x10   \xb3",
    7,
    STAR_CELLS,
    star_find_text,
    star_build_line,
    star_scan_forward,
    star_scan_back,
    nullptr,
    nullptr,
};
