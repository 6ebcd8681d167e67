// Search: a prompt on the footer row, then the file streamed block by block
// for the text (ASCII letters in either case) or, in hex mode, for hex byte
// pairs; the match is brought to the top of the screen and marked.
#include "zrview.h"

#include <algorithm>
#include <cctype>
#include <conio.h>
#include <cstring>
#include <edit_line.h>
#include <files.h>
#include <keys.h>
#include <mouse.h>
#include <video.h>
#include <viewer.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr size_t BLOCK = 1 << 20; // read at a time; Esc is looked for between blocks

// Bytes of a pattern up to 79; the letters fold when text was typed.
bool letter(uint8_t c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }
uint8_t fold(uint8_t c) { return letter(c) ? uint8_t(c | 0x20) : c; }

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = char(c | 0x20);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

} // namespace

// Hex byte pairs separated by blanks ("50 4b 03 04") when hex is allowed,
// else the text itself.
bool parse_pattern(const char* text, bool hex, PATTERN& p) {
    p.len = 0;
    p.fold = false;
    if (hex) {
        const char* s = text;
        bool pairs = true;
        while (*s && pairs) {
            while (*s == ' ') s++;
            if (!*s) break;
            int hi = hex_digit(s[0]), lo = hi < 0 ? -1 : hex_digit(s[1]);
            pairs = lo >= 0 && (s[2] == ' ' || s[2] == 0);
            if (pairs) {
                p.bytes[p.len++] = uint8_t(hi << 4 | lo);
                s += 2;
            }
        }
        if (pairs && p.len > 0) return true;
        p.len = 0;
    }
    for (const char* s = text; *s && p.len < int(sizeof p.bytes); s++)
        p.bytes[p.len++] = uint8_t(*s);
    p.fold = true;
    return p.len > 0;
}

// The first match starting in buf[from, n - len], or -1.  Candidates are
// the places where the first and the last byte fit (16 at a time), each
// then compared whole.
int64_t match_in(const uint8_t* buf, size_t n, const PATTERN& p, size_t from) {
    const size_t L = size_t(p.len);
    if (n < L) return -1;
    const uint8_t f0 = p.fold ? fold(p.bytes[0]) : p.bytes[0];
    const uint8_t fl = p.fold ? fold(p.bytes[L - 1]) : p.bytes[L - 1];
    const uint8_t m0 = p.fold && letter(f0) ? 0x20 : 0, ml = p.fold && letter(fl) ? 0x20 : 0;
    auto whole = [&](size_t i) {
        if (!p.fold) return memcmp(buf + i, p.bytes, L) == 0;
        for (size_t k = 0; k < L; k++)
            if (fold(buf[i + k]) != fold(p.bytes[k])) return false;
        return true;
    };
    size_t i = from;
#if defined(__SSE2__)
    const __m128i c0 = _mm_set1_epi8(char(f0)), cl = _mm_set1_epi8(char(fl));
    const __m128i o0 = _mm_set1_epi8(char(m0)), ol = _mm_set1_epi8(char(ml));
    for (; i + L - 1 + 16 <= n; i += 16) {
        __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(buf + i));
        __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(buf + i + L - 1));
        unsigned bits = unsigned(_mm_movemask_epi8(_mm_and_si128(
            _mm_cmpeq_epi8(_mm_or_si128(a, o0), c0), _mm_cmpeq_epi8(_mm_or_si128(b, ol), cl))));
        for (; bits; bits &= bits - 1) {
            size_t at = i + size_t(__builtin_ctz(bits));
            if (whole(at)) return int64_t(at);
        }
    }
#endif
    for (; i + L <= n; i++)
        if (uint8_t(buf[i] | m0) == f0 && whole(i)) return int64_t(i);
    return -1;
}

namespace {

uint8_t block[BLOCK];

// Long work shows on the footer, and Esc can stop it.
bool stop_asked(ZRVIEW& zv, bool& shown) {
    if (!shown && !zv.dump) {
        show_note(zv, "Searching... (Esc stops)");
        zr_flush();
        shown = true;
    }
    return esc_waiting();
}

} // namespace

// The first match at or after from, or -1 (-2 when Esc stopped the search).
int64_t find_forward(ZRVIEW& zv, const PATTERN& p, int64_t from) {
    bool shown = false;
    for (int64_t pos = std::max<int64_t>(from, 0); pos + p.len <= zv.len;) {
        size_t n = read_at(zv.handle, block, size_t(std::min<int64_t>(BLOCK, zv.len - pos)), pos);
        int64_t at = match_in(block, n, p, 0);
        if (at >= 0) return pos + at;
        if (n < size_t(p.len) || pos + int64_t(n) >= zv.len) break;
        pos += int64_t(n) - (p.len - 1); // a match may cross into the next block
        if (stop_asked(zv, shown)) return -2;
    }
    return -1;
}

// The last match starting before limit, or -1 (-2 when stopped).
int64_t find_backward(ZRVIEW& zv, const PATTERN& p, int64_t limit) {
    bool shown = false;
    int64_t end = std::min<int64_t>(limit + p.len - 1, zv.len); // bytes before end are read
    while (end - p.len >= 0) {
        const int64_t start = std::max<int64_t>(end - int64_t(BLOCK), 0);
        size_t n = read_at(zv.handle, block, size_t(end - start), start);
        int64_t last = -1;
        for (int64_t at = match_in(block, n, p, 0); at >= 0;
             at = match_in(block, n, p, size_t(at) + 1))
            last = at;
        if (last >= 0) return start + last;
        if (start == 0) break;
        end = start + p.len - 1;
        if (stop_asked(zv, shown)) return -2;
    }
    return -1;
}

// File position of the top line of the screen; the window is left as it was.
int64_t top_pos(ZRVIEW& zv) {
    if (!zv.ascii) return zv.hex_top;
    if (zv.row == 0) return page_pos(zv, zv.cur_page);
    const int64_t saved_offset = zv.file_offset;
    const int saved_char = zv.char_no;
    seek_page(zv);
    walk_lines(zv, zv.row);
    const int64_t top = zv.file_offset + zv.char_no;
    zv.char_no = 0;
    place_window(zv, saved_offset);
    zv.char_no = saved_char;
    return top;
}

// Text mode: the line holding pos on top.  From the page on screen, or
// the nearest page before pos that the table holds, the pages are walked
// as End walks them, then the lines of the page that holds pos.
void show_text_at(ZRVIEW& zv, int64_t pos) {
    int64_t k = zv.cur_page;
    while (k > 0 && page_pos(zv, k) > pos)
        k = zv.page.has(k - 1) ? k - 1 : (k - 1) / zv.page.stride * zv.page.stride;
    const uint64_t e = page_entry(zv, k);
    zv.char_no = 0;
    place_window(zv, PAGE_TABLE::pos_of(e) - PAGE_TABLE::offset_of(e));
    zv.cur_page = k;
    zv.row = 0;
    zv.display_flag = 0;
    full_screen(zv);
    if (walk_pages(zv, pos)) {
        seek_page(zv);
        int r = 0;
        for (; r < zv.rows - 3; r++) {
            walk_lines(zv, 1);
            if (zv.file_offset + zv.char_no > pos) break;
        }
        zv.row = r;
    }
    zv.display_flag = 1;
    full_screen(zv);
}

// Hex mode: the row holding pos on top, rows at multiples of 16.
void show_hex_at(ZRVIEW& zv, int64_t pos) {
    const int64_t row_start = pos & ~int64_t(15);
    zv.char_no = 0;
    place_window(zv, row_start / HALF * HALF);
    zv.char_no = int(row_start - zv.file_offset);
    hex_screen(zv);
}

namespace {

void report(ZRVIEW& zv, int64_t at, int len) {
    if (at == -2) {
        show_note(zv, "Search stopped");
        return;
    }
    if (at < 0) {
        show_note(zv, "Not found");
        return;
    }
    zv.found_at = at;
    zv.found_len = len;
    if (zv.ascii)
        show_text_at(zv, at);
    else
        show_hex_at(zv, at);
    if (zv.footer_note) // "Searching..." was shown
        footer(zv);
}

} // namespace

// direction 1 the next match, -1 the one before; 0 the first from the top
// line of the screen on.
void search(ZRVIEW& zv, int direction) {
    PATTERN p;
    if (!parse_pattern(zv.find_text, !zv.ascii, p)) {
        show_note(zv, "Nothing to search for: press / first");
        return;
    }
    const int64_t top = top_pos(zv);
    const bool from_match = zv.found_len && zv.found_at >= top;
    int64_t at;
    if (direction < 0)
        at = find_backward(zv, p, from_match ? zv.found_at : top);
    else
        at = find_forward(zv, p, direction && from_match ? zv.found_at + 1 : top);
    report(zv, at, p.len);
}

// / and Ctrl+F: the text to look for, edited on the footer row.
void search_prompt(ZRVIEW& zv) {
    static int insert = 1;
    const char* label = zv.ascii ? "Search: " : "Search (text or hex bytes): ";
    const int R = zv.rows, n = int(strlen(label));
    con::window(1, 1, 80, R);
    video.attribute = uint8_t(zv.heading_color);
    put_st(1, R, label, n);
    char text[sizeof zv.find_text];
    memcpy(text, zv.find_text, sizeof text);
    EDIT_FIELD f;
    f.x = n + 1;
    f.y = R;
    f.length = 80 - n + 1;
    f.attr = zv.heading_color;
    f.insert_mode = &insert;
    f.next_key = [] {
        unsigned char scan;
        return bgetch(&scan);
    };
    int key = edit_field(text, f);
    con::setcursortype(con::NOCURSOR);
    footer(zv);
    if (key != K_ENTER) return;
    memcpy(zv.find_text, text, sizeof text);
    search(zv, 0);
}
