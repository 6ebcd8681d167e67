// Screen lines and pages of text mode.
#include "zrview.h"

#include <algorithm>
#include <cstring>
#include <video.h>
#include <mouse.h>
#include <viewer.h>
#include <export.h>
#include <files.h>
#include <codepage.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Set bits of a mask; LFs are few, so one or none is the common answer.
inline int ones(uint64_t x) {
    if ((x & (x - 1)) == 0) return x != 0;
    x = x - ((x >> 1) & 0x5555555555555555ull);
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return int((x * 0x0101010101010101ull) >> 56);
}

#if defined(__SSE2__)
// LF, TAB and CR bytes among the 32 at p, one bit each.
inline void block_masks(const uint8_t* p, uint64_t& lfs, uint64_t& tabs, uint64_t& crs) {
    auto mask = [p](char c) {
        const __m128i v = _mm_set1_epi8(c);
        __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
        return uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(a, v)))) |
               uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(b, v)))) << 16;
    };
    lfs = mask(10);
    tabs = mask(9);
    crs = mask(13);
}
#endif

// Makes sure buffer[char_no] is inside the window.
inline void keep_in_window(ZRVIEW& zv) {
    while (zv.char_no >= BUF_SIZE) next_clump(zv, 1);
}

// The byte before char_no is a CR: an LF there belongs to the line the CR
// ended and takes no column.  Only a line starting a window needs a read.
bool after_cr(const ZRVIEW& zv) {
    if (zv.char_no > 0) return zv.buffer[zv.char_no - 1] == 13;
    const int64_t pos = zv.file_offset + zv.char_no;
    uint8_t b = 0;
    return pos > 0 && read_at(zv.handle, &b, 1, pos - 1) == 1 && b == 13;
}

} // namespace

// One line from char_no on: a CR ends it, an LF that does not follow a CR
// ends it, and so does reaching wrap_col.  An LF after a CR takes no column.
// Columns left_col .. left_col + 79 land in cells; where hit is given, the
// cells showing bytes of the match found are marked in it.
int build_line(ZRVIEW& zv, char cells[80], bool* hit) {
    memset(cells, ' ', 80);
    if (hit) memset(hit, 0, 80);
    int col = 0;
    bool first = true;
    for (;;) {
        if (at_eof(zv)) break;
        keep_in_window(zv);
        if (at_eof(zv)) // the move found the file shorter than it was
            break;
        uint8_t c = zv.buffer[zv.char_no];
        int width = 1;
        char glyph = char(c);
        // Inside a line the byte before is never a CR: it would have ended it.
        if (c == 10 && !(first && after_cr(zv))) {
            zv.char_no++;
            break;
        }
        first = false;
        if (c == 10 || c == 13) {
            width = 0;
        } else if (c == 9) {
            width = 4 - col % 4;
            glyph = ' ';
        } else if (c == 0) {
            glyph = ' ';
        }
        const bool in_match = hit && in_found(zv, zv.file_offset + zv.char_no);
        for (int k = 0; k < width; k++, col++) {
            int x = col - zv.left_col;
            if (x >= 0 && x < 80) {
                cells[x] = glyph;
                if (in_match) hit[x] = true;
            }
        }
        zv.char_no++;
        if (c == 13 || col >= zv.wrap_col) break;
    }
    return col;
}

// build_line in UTF-8: columns are cells.  A wide character that would
// cross the wrap column starts the next line; combining marks stay with the
// character before them, on its line; a wide character cut by either edge
// of the screen shows as a blank, never half of it.
int build_line_utf8(ZRVIEW& zv, LINE_TEXT& t, bool* hit) {
    t.len = 0;
    if (hit) memset(hit, 0, 80);
    int col = 0;
    int marks = -1; // marks on the cell shown last; -1: none to join
    for (bool first = true;; first = false) {
        if (at_eof(zv)) break;
        keep_in_window(zv);
        if (at_eof(zv)) break;
        const int64_t pos = zv.file_offset + zv.char_no;
        // A sequence the window's end cuts is read whole from the file.
        uint8_t seq[4];
        const uint8_t* p = zv.buffer + zv.char_no;
        int avail = int(std::min<int64_t>(zv.len - zv.file_offset, BUF_SIZE)) - zv.char_no;
        if (avail < 4 && zv.len - pos > avail) {
            const int got =
                int(read_at(zv.handle, seq, size_t(std::min<int64_t>(zv.len - pos, 4)), pos));
            if (got > avail) {
                p = seq;
                avail = got;
            }
        }
        const uint8_t c = p[0];
        const FILE_CHAR f = decode_file_char(p, size_t(avail), codepage_index_utf8());
        if (f.cells == 0 && col > 0) { // a mark on the cell before
            if (marks >= 0 && marks < 3) {
                memcpy(t.bytes + t.len, p, size_t(f.bytes));
                t.len += f.bytes;
                marks++;
            }
            zv.char_no += f.bytes;
            continue;
        }
        if (col >= zv.wrap_col || (f.cells == 2 && col + 2 > zv.wrap_col))
            break; // the character starts the next line
        // Inside a line the byte before is never a CR: it would have ended it.
        if (c == 10 && !(first && after_cr(zv))) {
            zv.char_no++;
            break;
        }
        int width = f.cells ? f.cells : 1; // a mark starting a line sits on a blank
        const bool blank = c == 9 || c == 0;
        if (c == 10 || c == 13)
            width = 0;
        else if (c == 9)
            width = 4 - col % 4;
        if (width > 0) {
            const int x = col - zv.left_col;
            const bool in_match = hit && in_found(zv, pos);
            const bool whole = !blank && x >= 0 && x + width <= 80;
            if (whole) {
                memcpy(t.bytes + t.len, p, size_t(f.bytes));
                t.len += f.bytes;
            }
            for (int k = std::max(0, -x); k < width && x + k < 80; k++) {
                if (!whole) t.bytes[t.len++] = ' ';
                if (in_match) hit[x + k] = true;
            }
            // put_file joins a mark to the last cell it wrote, a blank too;
            // half a wide character takes none.
            const bool last_shown = x + width - 1 >= 0 && x + width - 1 < 80;
            marks = whole ? (f.cells ? 0 : 1) : blank && last_shown ? 0 : -1;
        }
        col += width;
        zv.char_no += f.bytes;
        if (c == 13) break;
    }
    return col;
}

// count lines walked as build_line ends them, without the cells (End crosses
// whole files this way): 32 bytes at a time, the TABs, CRs and line-ending
// LFs of a block taken from its masks, an LF after a CR taking no column;
// byte by byte in a window's last bytes.  A line ending inside a block lets
// the next one go on from there.
void walk_lines(ZRVIEW& zv, int count) {
    if (codepage_utf8()) { // a character's bytes are not its columns
        LINE_TEXT t;
        while (count-- > 0 && !at_eof(zv)) build_line_utf8(zv, t, nullptr);
        return;
    }
    int col = 0; // columns of the line so far
    const int wrap = zv.wrap_col;
    for (;;) {
        if (at_eof(zv)) // the lines left take nothing
            return;
        keep_in_window(zv);
        const int end = int(std::min<int64_t>(zv.len - zv.file_offset, BUF_SIZE));
        const uint8_t* b = zv.buffer;
        int i = zv.char_no;
        const bool cr0 = i == 0 && after_cr(zv); // the byte before the window
        auto cr_before = [&](int at) { return at > 0 ? b[at - 1] == 13 : cr0; };
#if defined(__SSE2__)
        for (; i + 32 <= end; i += 32) {
            uint64_t lf, tabs, crs;
            block_masks(b + i, lf, tabs, crs);
            const uint64_t lfs = lf & (crs << 1 | uint64_t(cr_before(i))); // no column
            uint64_t stops = tabs | crs | (lf & ~lfs);
            if (!stops) { // the common block: only LFs to leave out
                int cols = 32 - ones(lfs);
                if (col + cols < wrap) {
                    col += cols;
                    continue;
                }
            }
            int from = 0; // first byte of the block not yet counted
            for (;;) {
                int upto = stops ? __builtin_ctzll(stops) : 32; // the next stop
                uint64_t span = ((1ull << upto) - 1) & ~((1ull << from) - 1);
                uint64_t l = lfs & span;
                int cols = upto - from - ones(l);
                if (col + cols >= wrap) {
                    // The line ends just after the byte that reaches the wrap
                    // column: the first at which the bytes from `from` on, less
                    // their LFs, make the columns still wanted.
                    const int last = from + (wrap - col) - 1;
                    int at = last;
                    for (int lfs_before = 0;; at = last + lfs_before) {
                        int n = ones(lfs & ((2ull << at) - 1) & ~((1ull << from) - 1));
                        if (n == lfs_before) break;
                        lfs_before = n;
                    }
                    if (--count == 0) {
                        zv.char_no = i + at + 1;
                        return;
                    }
                    col = 0;
                    from = at + 1;
                    continue;
                }
                col += cols;
                if (!stops) break;
                bool line_ends = true; // CR, or an LF that ends its line
                if (b[i + upto] == 9) {
                    col = (col + 4) & ~3; // TAB: to the next multiple of 4
                    line_ends = col >= wrap;
                }
                if (line_ends) {
                    if (--count == 0) {
                        zv.char_no = i + upto + 1;
                        return;
                    }
                    col = 0;
                }
                from = upto + 1;
                stops &= stops - 1;
            }
        }
#endif
        // Byte by byte: the window's last bytes.
        while (i < end) {
            uint8_t c = b[i];
            bool ends = c == 13;
            if (c == 9)
                col = (col + 4) & ~3;
            else if (c == 10)
                ends = !cr_before(i);
            else if (c != 13)
                col++;
            i++;
            if (ends || col >= wrap) {
                if (--count == 0) {
                    zv.char_no = i;
                    return;
                }
                col = 0;
            }
        }
        zv.char_no = i; // end of the data in the window: move it, or end of file
    }
}

void show_line(ZRVIEW& zv, int line, int flag) {
    if (!flag) {
        walk_lines(zv, 1);
        return;
    }
    bool hit[80];
    if (codepage_utf8()) {
        LINE_TEXT t;
        build_line_utf8(zv, t, zv.found_len ? hit : nullptr);
        if (zv.dump)
            out_screen_row(t.bytes, size_t(t.len), true);
        else
            put_file(1, line, t.bytes, t.len, 80);
        if (zv.found_len && !zv.dump) mark_cells(zv, line, nullptr, hit);
        return;
    }
    char cells[80];
    build_line(zv, cells, zv.found_len ? hit : nullptr);
    if (zv.dump)
        out_screen_row(cells, 80, true);
    else
        put_file(1, line, cells, 80, 80);
    if (zv.found_len && !zv.dump)
        mark_cells(zv, line, codepage_current() == CODEPAGE_437 ? cells : nullptr, hit);
}

// The cells of the match on a drawn row again, in the select attribute
// (only the attribute: the cells keep the file text's characters; cells
// null: what put_file wrote stays, its other character sets with it).
void mark_cells(const ZRVIEW& zv, int line, const char* cells, const bool* hit) {
    for (int x = 0; x < 80; x++)
        if (hit[x])
            if (uint8_t* c = cell_at(x + 1, line)) {
                if (cells) c[0] = uint8_t(cells[x]);
                c[1] = uint8_t(select_color(zv));
            }
}

void set_page(ZRVIEW& zv, int64_t k) { zv.page.set(k, zv.char_no, zv.file_offset + zv.char_no); }

// The walk End makes, from the checkpoint's window and offset on, so that
// the entries come out as End recorded them.
uint64_t page_entry(ZRVIEW& zv, int64_t k) {
    if (zv.page.has(k)) return zv.page.entry(k);
    const int64_t saved_offset = zv.file_offset;
    const int saved_char = zv.char_no;
    const int64_t first = k / zv.page.stride * zv.page.stride;
    const uint64_t e = zv.page.entry(first);
    zv.char_no = 0;
    place_window(zv, PAGE_TABLE::pos_of(e) - PAGE_TABLE::offset_of(e));
    zv.char_no = PAGE_TABLE::offset_of(e);
    zv.page.restart(first);
    for (int64_t j = first; j < k; j++) {
        walk_lines(zv, zv.rows - 2);
        set_page(zv, j + 1);
    }
    zv.char_no = 0;
    place_window(zv, saved_offset);
    zv.char_no = saved_char;
    return zv.page.entry(k);
}

// char_no = start of page cur_page.  The paging rules have already moved
// the window back where their entries asked; a page that reaches further
// back than that (a long run of bytes that take no column) moves it on, in
// one read when it is more than one move.
void seek_page(ZRVIEW& zv) {
    int64_t pos = page_pos(zv, zv.cur_page);
    if (pos < zv.file_offset) {
        int64_t moves = (zv.file_offset - pos + HALF - 1) / HALF;
        if (moves == 1)
            next_clump(zv, 0);
        else
            place_window(zv, zv.file_offset - moves * HALF);
    } else if (pos - zv.file_offset >= BUF_SIZE + HALF) {
        place_window(zv, pos / HALF * HALF);
    }
    // The readers move the window on when this is past its end.
    zv.char_no = int(pos - zv.file_offset);
}

void full_screen(ZRVIEW& zv) {
    const int R = zv.rows;
    seek_page(zv);
    if (!zv.display_flag) { // the same steps, the lines walked in runs
        if (zv.row) walk_lines(zv, zv.row);
        walk_lines(zv, R - 2 - zv.row);
        set_page(zv, zv.cur_page + 1);
        if (zv.row) walk_lines(zv, zv.row);
        return;
    }
    for (int i = 0; i < zv.row; i++) show_line(zv, 0, 0);
    hide_cursor();
    for (int i = 0; i <= R - 3; i++) {
        show_line(zv, i + 2, 1);
        if (i + zv.row == R - 3) set_page(zv, zv.cur_page + 1);
    }
    show_cursor();
}
