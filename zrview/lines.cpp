// Screen lines and pages of text mode.
#include "zrview.h"

#include <algorithm>
#include <cstring>
#include <video.h>
#include <mouse.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

inline bool special(uint8_t c)
{
    return c == 9 || c == 10 || c == 13;
}

// Index of the first TAB, LF or CR among n bytes, or n: every other byte
// takes exactly one column.
int plain_run(const uint8_t* p, int n)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i tab = _mm_set1_epi8(9), lf = _mm_set1_epi8(10), cr = _mm_set1_epi8(13);
    for (; i + 16 <= n; i += 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, tab), _mm_cmpeq_epi8(v, lf)),
                                   _mm_cmpeq_epi8(v, cr));
        unsigned m = unsigned(_mm_movemask_epi8(hit));
        if (m)
            return i + __builtin_ctz(m);
    }
#endif
    for (; i < n; i++)
        if (special(p[i]))
            return i;
    return n;
}

// Makes sure buffer[char_no] is inside the window.
inline void keep_in_window()
{
    while (zv.char_no >= BUF_SIZE)
        next_clump(1);
}

} // namespace

// One line from char_no on: only CR ends it, or reaching wrap_col.
// Columns left_col .. left_col + 79 land in cells.
int build_line(char cells[80])
{
    memset(cells, ' ', 80);
    int col = 0;
    for (;;) {
        if (at_eof())
            break;
        keep_in_window();
        uint8_t c = zv.buffer[zv.char_no];
        int width = 1;
        char glyph = char(c);
        if (c == 10 || c == 13) {
            width = 0;
        } else if (c == 9) {
            width = 4 - col % 4;
            glyph = ' ';
        } else if (c == 0) {
            glyph = ' ';
        }
        for (int k = 0; k < width; k++, col++) {
            int x = col - zv.left_col;
            if (x >= 0 && x < 80)
                cells[x] = glyph;
        }
        zv.char_no++;
        if (c == 13 || col >= zv.wrap_col)
            break;
    }
    return col;
}

// build_line's walk through the file, a run of plain bytes at a time (End
// crosses whole files this way).
void walk_line()
{
    int col = 0;
    const int wrap = zv.wrap_col;
    for (;;) {
        int64_t left = zv.len - (zv.file_offset + zv.char_no);
        if (left <= 0)
            return;
        keep_in_window();
        int span = int(std::min<int64_t>({left, BUF_SIZE - zv.char_no, wrap - col}));
        const uint8_t* p = zv.buffer + zv.char_no;
        int n = plain_run(p, span);
        col += n;
        zv.char_no += n;
        if (col >= wrap)
            return;
        if (n == span) // window end or end of file: look again
            continue;
        uint8_t c = p[n];
        zv.char_no++;
        if (c == 13)
            return;
        if (c == 9) {
            col += 4 - col % 4;
            if (col >= wrap)
                return;
        }
    }
}

void show_line(int line, int flag)
{
    if (!flag) {
        walk_line();
        return;
    }
    char cells[80];
    build_line(cells);
    put_st(1, line, cells, 80);
}

void set_page(int k)
{
    if (size_t(k) >= zv.page.size()) {
        zv.page.resize(k + 1);
        zv.page_pos.resize(k + 1);
    }
    zv.page[k] = uint16_t(zv.char_no);
    zv.page_pos[k] = zv.file_offset + zv.char_no;
}

// char_no = start of page cur_page.  The paging rules have already moved
// the window back where their entries asked; a page that reaches further
// back than that (a long run of bytes that take no column) moves it on, in
// one read when it is more than one move.
void seek_page()
{
    int64_t pos = zv.page_pos[zv.cur_page];
    if (pos < zv.file_offset) {
        int64_t moves = (zv.file_offset - pos + HALF - 1) / HALF;
        if (moves == 1)
            next_clump(0);
        else
            place_window(zv.file_offset - moves * HALF);
    } else if (pos - zv.file_offset >= BUF_SIZE + HALF) {
        place_window(pos / HALF * HALF);
    }
    zv.char_no = int(pos - zv.file_offset);
    keep_in_window();
}

void full_screen()
{
    const int R = zv.rows;
    seek_page();
    for (int i = 0; i < zv.row; i++)
        show_line(0, 0);
    if (zv.display_flag)
        hide_cursor();
    for (int i = 0; i <= R - 3; i++) {
        show_line(i + 2, zv.display_flag);
        if (i + zv.row == R - 3)
            set_page(zv.cur_page + 1);
    }
    if (zv.display_flag)
        show_cursor();
}
