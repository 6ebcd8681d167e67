// Cell values as the grid shows them: the format byte picks the text, the
// column width decides whether it fits, and the text lands in the grid line.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include "calc.h"
#include "codepage.h"
#include "cp437.h"

namespace {

const char* const month_names[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const int month_days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Serials this far out have no calendar day; they show as asterisks.
constexpr double MAX_SERIAL = 9e18;

void put(char* line, long long pos, char c) {
    if (pos >= 0 && pos < LINE_SIZE) line[pos] = c;
}

// The width rule and the placement: too long gives width asterisks; bars
// stand left-justified, everything else right-justified.
void place(char* line, int x, int width, const char* t, bool left) {
    int len = int(strlen(t));
    if (len > width) {
        for (int i = 0; i < width; i++) put(line, x + i, '*');
        return;
    }
    int start = left ? x : x + width - len;
    for (int i = 0; i < width; i++) put(line, x + i, ' ');
    for (int i = 0; i < len; i++) put(line, start + i, t[i]);
}

// "%.*g" with the most significant digits (15 down to 1) whose text and
// trailing blank fit the width.
void general(char* t, double v, int width) {
    for (int p = 15; p >= 1; p--) {
        snprintf(t, SCRATCH_SIZE, "%.*g ", p, v);
        if (int(strlen(t)) <= width) return;
    }
}

// Time of day of the serial's fraction, rounded to the second.
void time_of_day(char* t, double v, int code) {
    long long secs = llround((v - floor(v)) * 86400.0) % 86400;
    int h = int(secs / 3600), m = int(secs / 60 % 60), s = int(secs % 60);
    const char* half = h < 12 ? "AM" : "PM";
    int h12 = h % 12 == 0 ? 12 : h % 12;
    switch (code) {
    case 7: snprintf(t, SCRATCH_SIZE, "%02d:%02d:%02d %s ", h12, m, s, half); break;
    case 8: snprintf(t, SCRATCH_SIZE, "%02d:%02d %s ", h12, m, half); break;
    case 11: snprintf(t, SCRATCH_SIZE, "%02d:%02d:%02d ", h, m, s); break;
    default: snprintf(t, SCRATCH_SIZE, "%02d:%02d ", h, m); break;
    }
}

// A +/- bar of |v| signs, or asterisks when the column is narrower.
void bar(char* t, double v, int width) {
    double a = fabs(v);
    long long n = 0;
    char c = v > 0 ? '+' : '-';
    if (width < a) {
        n = width;
        c = '*';
    } else {
        n = (long long)a; // at most the width here
    }
    for (long long i = 0; i < n; i++) t[i] = c;
    t[n] = 0;
}

// Special codes 2-4 and 9-10: the serial as a date.
void date_text(char* t, double v, int code, int width) {
    if (fabs(v) >= MAX_SERIAL) {
        memset(t, '*', size_t(width) + 1);
        t[width + 1] = 0;
        return;
    }
    DATE d = serial_to_date(v);
    switch (code) {
    case 2: snprintf(t, SCRATCH_SIZE, "%02lld-%s-%02lld ", d.day, d.name, d.year); break;
    case 3: snprintf(t, SCRATCH_SIZE, "%02lld-%s ", d.day, d.name); break;
    case 4: snprintf(t, SCRATCH_SIZE, "%s-%02lld ", d.name, d.year); break;
    case 9: snprintf(t, SCRATCH_SIZE, "%02d/%02lld/%02lld ", d.month, d.day, d.year); break;
    default: snprintf(t, SCRATCH_SIZE, "%02d/%02lld ", d.month, d.day); break;
    }
}

} // namespace

double body_double(const uint8_t* body, int len, int i) {
    uint64_t bits = 0;
    for (int k = 7; k >= 0; k--) bits = bits << 8 | uint64_t(body_u8(body, len, i + k));
    return std::bit_cast<double>(bits);
}

void insert_commas(char* text, int decimals, size_t cap) {
    int len = int(strlen(text));
    int e = len - (decimals ? decimals + 1 : 0);
    for (int pos = e - 3; pos > 0; pos -= 3) {
        if (text[pos - 1] < '0' || text[pos - 1] > '9') break;
        if (size_t(len) + 2 > cap) break;
        memmove(text + pos + 1, text + pos, size_t(len - pos) + 1);
        text[pos] = ',';
        len++;
    }
}

DATE serial_to_date(double v) {
    long long n = (long long)v; // the time of day is dropped
    long long y = 0;
    if (n > 1461) { // whole four-year cycles first: every fourth year is a leap year
        long long k = (n - 1) / 1461;
        n -= k * 1461;
        y = 4 * k;
    }
    for (;;) {
        int len = y % 4 == 0 ? 366 : 365;
        if (n <= len) break;
        n -= len;
        y++;
    }
    int m = 0;
    for (; m < 11; m++) {
        int days = month_days[m] + (m == 1 && y % 4 == 0 ? 1 : 0);
        if (n <= days) break;
        n -= days;
    }
    return DATE{y, m + 1, month_names[m], n};
}

void format_number(char* line, int x, int width, const uint8_t* body, int len) {
    char t[SCRATCH_SIZE], s[SCRATCH_SIZE - 32];
    int fmt = body_u8(body, len, 0);
    int type = fmt >> 4 & 7, dec = fmt & 15;
    double v = body_double(body, len, 5);
    bool left = false;
    t[0] = 0;
    switch (type) {
    case 1: snprintf(t, sizeof t, "%.*E ", dec, v); break;
    case 2:
        snprintf(s, sizeof s, "%.*f", dec, fabs(v));
        insert_commas(s, dec, sizeof s);
        snprintf(t, sizeof t, v > 0 ? "$%s " : "($%s)", s);
        break;
    case 3: snprintf(t, sizeof t, "%.*f%%", dec, v * 100.0); break;
    case 4:
        snprintf(s, sizeof s, "%.*f", dec, v);
        insert_commas(s, dec, sizeof s);
        snprintf(t, sizeof t, "%s ", s);
        break;
    case 7:
        switch (dec) {
        case 0:
            left = true;
            if (std::isnan(v))
                snprintf(t, sizeof t, "%g", v);
            else
                bar(t, v, width);
            break;
        case 1:
        case 5: general(t, v, width); break;
        case 2:
        case 3:
        case 4:
        case 9:
        case 10:
            if (std::isfinite(v))
                date_text(t, v, dec, width);
            else
                snprintf(t, sizeof t, "%g ", v);
            break;
        case 7:
        case 8:
        case 11:
        case 12:
            if (std::isfinite(v))
                time_of_day(t, v, dec);
            else
                snprintf(t, sizeof t, "%g ", v);
            break;
        case 15: snprintf(t, sizeof t, "%g ", v); break;
        default: break; // hidden, 13, 14: blank
        }
        break;
    default: snprintf(t, sizeof t, "%.*f ", dec, v); break; // 0, 5, 6
    }
    place(line, x, width, t, left);
}

void format_integer(char* line, int x, int width, const uint8_t* body, int len) {
    char t[SCRATCH_SIZE], s[SCRATCH_SIZE - 32], suffix[17] = "";
    int fmt = body_u8(body, len, 0);
    int type = fmt >> 4 & 7, dec = fmt & 15;
    int v = int16_t(body_u16(body, len, 5));
    bool left = false;
    if (dec) {
        suffix[0] = '.';
        memset(suffix + 1, '0', size_t(dec));
        suffix[dec + 1] = 0;
    }
    t[0] = 0;
    switch (type) {
    case 1: snprintf(t, sizeof t, "%.*E ", dec, double(v)); break;
    case 2:
        snprintf(s, sizeof s, "%d", v < 0 ? -v : v);
        insert_commas(s, 0, sizeof s);
        snprintf(t, sizeof t, v > 0 ? "$%s%s " : "($%s%s)", s, suffix);
        break;
    case 3: snprintf(t, sizeof t, "%d%s%%", v * 100, suffix); break;
    case 4:
        snprintf(s, sizeof s, "%d%s", v, suffix);
        insert_commas(s, dec, sizeof s);
        snprintf(t, sizeof t, "%s ", s);
        break;
    case 7:
        switch (dec) {
        case 0:
            left = true;
            bar(t, v, width);
            break;
        case 1:
        case 5:
        case 15: snprintf(t, sizeof t, "%d ", v); break;
        default: break; // never a date or a time
        }
        break;
    default: snprintf(t, sizeof t, "%d%s ", v, suffix); break; // 0, 5, 6
    }
    place(line, x, width, t, left);
}

int label_text(const uint8_t* body, int len, VARIANT variant, const uint8_t** text) {
    int n = 0;
    if (variant == V_WQ1) {
        *text = body + 7;
        n = len > 7 ? std::min(body_u8(body, len, 6), len - 7) : 0;
    } else {
        *text = body + 6;
        int avail = len > 6 ? len - 6 : 0;
        while (n < avail && (*text)[n]) n++;
    }
    return n;
}

namespace {

// One character of a label laid out in UTF-8: its cells and text.
struct LABEL_CHAR {
    int cells;     // 1 or 2
    uint8_t shown; // the byte the screen cell shows
    uint8_t len;   // bytes of text
    char text[CHAR_BYTES];
};

// The label's characters in UTF-8; returns how many, `cells` their width.
// Combining marks join the character before (a leading one, a blank).
int label_chars(const uint8_t* t, int n, LABEL_CHAR* out, int& cells) {
    int count = 0, marks = 0;
    cells = 0;
    for (int i = 0; i < n;) {
        FILE_CHAR f = decode_file_char(t + i, size_t(n - i), codepage_index_utf8());
        std::string u;
        if (f.cells == 0 && count > 0) {
            LABEL_CHAR& c = out[count - 1];
            append_utf8(u, f.code);
            // The screen keeps three marks on a character; more are dropped.
            if (marks < 3 && c.len + u.size() <= sizeof c.text) {
                memcpy(c.text + c.len, u.data(), u.size());
                c.len = uint8_t(c.len + u.size());
                marks++;
            }
            i += f.bytes;
            continue;
        }
        LABEL_CHAR& c = out[count++];
        marks = 0;
        c.cells = f.cells == 2 ? 2 : 1;
        c.len = 0;
        if (f.cells == 0) { // a mark with nothing before it: on a blank
            c.shown = ' ';
            u = " ";
            append_utf8(u, f.code);
            marks = 1;
        } else if (f.code) {
            int g = cp437_from_unicode(f.code);
            c.shown = g >= 0x20 ? uint8_t(g) : '?';
            append_utf8(u, f.code);
        } else if (t[i] >= 0x80) { // an invalid byte: its glyph
            c.shown = t[i];
            append_utf8(u, cp437_unicode(t[i]));
        } else {
            c.shown = t[i];
            u = char(t[i]);
        }
        memcpy(c.text, u.data(), u.size());
        c.len = uint8_t(u.size());
        cells += c.cells;
        i += f.bytes;
    }
    return count;
}

} // namespace

void format_label(char* line, int x, int width, const uint8_t* body, int len, VARIANT variant,
                  LINE_CHARS* chars) {
    int prefix = body_u8(body, len, 5);
    const uint8_t* text;
    int n = label_text(body, len, variant, &text);
    const bool utf8 = codepage_utf8();
    // Positions put here are plain bytes; a character's text goes in `chars`.
    auto put_byte = [&](long long pos, char c) {
        put(line, pos, c);
        if (chars && pos >= 0 && pos < LINE_SIZE) chars->at[pos].len = 0;
    };
    LABEL_CHAR units[LINE_SIZE];
    int count = 0;
    if (utf8) {
        // The text is the window's bytes; a label wider than the line shows
        // no more of it.
        count = label_chars(text, std::min(n, int(LINE_SIZE)), units, n);
    }
    auto put_char = [&](long long pos, const LABEL_CHAR& u) {
        put_byte(pos, char(u.shown));
        if (chars && pos >= 0 && pos < LINE_SIZE && u.len) {
            LINE_CHAR& c = chars->at[pos];
            c.len = u.len;
            c.cells = uint8_t(u.cells);
            memcpy(c.bytes, u.text, u.len);
        }
        if (u.cells == 2) {
            put_byte(pos + 1, ' ');
            if (chars && pos + 1 >= 0 && pos + 1 < LINE_SIZE)
                chars->at[pos + 1] = LINE_CHAR{1, 0, {' '}};
        }
    };
    auto write_text = [&](long long at) {
        if (!utf8) {
            for (int i = 0; i < n; i++) put(line, at + i, char(text[i]));
            return;
        }
        for (int k = 0; k < count; at += units[k++].cells) put_char(at, units[k]);
    };
    auto blank_last = [&] {
        if (width > 0) put_byte(x + width - 1, ' ');
    };
    switch (prefix) {
    case '\'': write_text(x); break;
    case '"':
        write_text(x);
        if (variant == V_WQ1) {
            for (int i = n; i < width; i++) put_byte(x + i, ' ');
            blank_last();
        }
        break;
    case '^':
        write_text(n >= width ? x : x + (width - n) / 2);
        if (variant == V_WQ1) blank_last();
        break;
    case '\\': {
        if (utf8 && count > 0) {
            // The first character as often as it fits; a wide one leaves
            // an odd cell blank.
            int i = 0;
            for (; i + units[0].cells <= width; i += units[0].cells) put_char(x + i, units[0]);
            for (; i < width; i++) put_byte(x + i, ' ');
            break;
        }
        char c = n > 0 ? char(text[0]) : 0;
        for (int i = 0; i < width; i++) put_byte(x + i, c);
        break;
    }
    default: break;
    }
}

std::string line_utf8(const char* line, const LINE_CHARS& chars, int from, int count) {
    std::string out;
    const int end = std::min(from + count, int(LINE_SIZE));
    for (int p = std::max(from, 0); p < end; p++) {
        const LINE_CHAR& c = chars.at[p];
        uint8_t b = uint8_t(line[p]);
        if (c.len == 0) {
            if (b < 0x80)
                out += char(b);
            else
                append_utf8(out, cp437_unicode(b)); // a byte put by no character
        } else if (c.cells == 0) {
            // The rest of a wide character: drawn with it, or blank when
            // the character before is no longer there.
            const LINE_CHAR* head = p > from ? &chars.at[p - 1] : nullptr;
            if (!head || head->len == 0 || head->cells != 2) out += ' ';
        } else if (c.cells == 2 &&
                   (p + 1 >= end || chars.at[p + 1].len == 0 || chars.at[p + 1].cells != 0)) {
            out += ' '; // no room, or its second cell written over
        } else {
            out.append(c.bytes, c.len);
        }
    }
    return out;
}
