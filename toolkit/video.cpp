/*
 * Draws into the console's cell buffer, two bytes per cell (glyph, attribute) in 80-column rows,
 * with an optional text record per cell for characters from other code pages. put_st writes raw
 * bytes, put_file decodes file text through the current code page into glyphs and text records,
 * and put_file_field switches the code page around it and cuts long text. The cursor and scroll
 * helpers map onto console state and con:: calls.
 */
#include "video.h"
#include <algorithm>
#include "codepage.h"
#include "cp437.h"
#include "conio.h"
#include "console.h"

VIDEOREC& video = console.video;

int display_rows() { return console.rows; }

uint8_t* cell_at(int x, int y) {
    if (x < 1 || x > 80 || y < 1 || y > console.rows) return nullptr;
    return &console.cells[((y - 1) * 80 + (x - 1)) * 2];
}

void put_st(int x, int y, const char* p, int len) {
    // Linear like the display buffer: past the end of a row is the next row.
    long off = (long(y) - 1) * video.screenwidth + (long(x) - 1);
    long limit = long(console.rows) * 80;
    for (int i = 0; i < len; i++, off++) {
        if (off < 0 || off >= limit) continue;
        console.cells[off * 2] = uint8_t(p[i]);
        console.cells[off * 2 + 1] = video.attribute;
        // A raw write drops any decoded text for the cell, so the cell shows its glyph byte.
        if (console.has_text) console.text[size_t(off)].count = 0;
    }
}

int put_file(int x, int y, const char* p, int len, int width) {
    // Code page 437 needs no decoding: bytes are copied as they are, cut to width, and the rest is
    // padded with spaces.
    if (codepage_current() == CODEPAGE_437) {
        int n = std::min(len, width);
        put_st(x, y, p, n);
        for (int i = n; i < width; i++) put_st(x + i, y, " ", 1);
        return n;
    }
    const auto* b = reinterpret_cast<const uint8_t*>(p);
    int used = 0, cell = 0;
    CELL_TEXT* last = nullptr; // the cell a combining mark joins
    auto cell_text = [&](int at) -> CELL_TEXT* {
        uint8_t* c = cell_at(x + at, y);
        if (!c) return nullptr;
        console.has_text = true;
        return &console.text[size_t(c - console.cells.data()) / 2];
    };
    while (used < len) {
        FILE_CHAR f = decode_file_char(b + used, size_t(len - used));
        // A zero-width character joins the previous cell. At the start of the field it gets a
        // blank cell of its own, and one cell holds at most four code points.
        if (f.cells == 0) {
            if (!last) {
                if (cell >= width) break;
                put_st(x + cell, y, " ", 1);
                last = cell_text(cell++);
                if (last) *last = CELL_TEXT{{' '}, ' ', 1};
            }
            if (last && last->count < 4) last->code[last->count++] = f.code;
            used += f.bytes;
            continue;
        }
        // A character that does not fit stops the loop unconsumed, so the returned count tells the
        // caller where to resume.
        if (cell + f.cells > width) break;
        // A cell keeps a byte whose glyph looks like the character, so
        // that what reads the buffer back sees text much like it.
        uint8_t byte = b[used];
        if (f.code) {
            int g = cp437_from_unicode(f.code);
            // Characters with no glyph, or one below 0x20, store '?'.
            byte = g >= 0x20 ? uint8_t(g) : '?';
        }
        put_st(x + cell, y, reinterpret_cast<const char*>(&byte), 1);
        last = cell_text(cell);
        if (last)
            *last =
                f.code ? CELL_TEXT{{f.code}, byte, 1} : CELL_TEXT{{cp437_unicode(byte)}, byte, 1};
        // The second cell of a wide character gets a blank glyph and a WIDE_REST record.
        if (f.cells == 2) {
            put_st(x + cell + 1, y, " ", 1);
            if (CELL_TEXT* rest = cell_text(cell + 1))
                *rest = CELL_TEXT{{CELL_TEXT::WIDE_REST}, ' ', 1};
        }
        cell += f.cells;
        used += f.bytes;
    }
    for (; cell < width; cell++) put_st(x + cell, y, " ", 1);
    return used;
}

int file_cells(const char* p, int len) {
    const auto* b = reinterpret_cast<const uint8_t*>(p);
    int cells = 0;
    for (int used = 0; used < len;) {
        FILE_CHAR f = decode_file_char(b + used, size_t(len - used));
        // Counts the blank cell that put_file gives a leading mark, so the width check here agrees
        // with what is drawn.
        if (f.cells == 0 && cells == 0) cells = 1; // put_file gives it a blank
        cells += f.cells;
        used += f.bytes;
    }
    return cells;
}

void put_file_field(int x, int y, const char* p, int len, int width, int codepage) {
    const int saved = codepage_current();
    codepage_use(codepage);
    // Text wider than the field is drawn one cell short, and the last cell gets a marker byte.
    if (file_cells(p, len) <= width) {
        put_file(x, y, p, len, width);
    } else if (width > 0) {
        put_file(x, y, p, len, width - 1);
        put_st(x + width - 1, y, "\xAF", 1);
    }
    codepage_use(saved);
}

void cur_size(int start, int end) {
    // A start with bit 0x20 set, such as cur_off's 32, hides the cursor. Otherwise a span of two
    // or more gives shape 2 and a smaller span shape 1: cur_big's 4 to 7 gives 2 and cur_norm's 6
    // to 7 gives 1.
    if (start & 0x20)
        console.cursor_shape = 0;
    else
        console.cursor_shape = (end - start >= 2) ? 2 : 1;
}

void cur_norm() {
    if (video.currmode < 7)
        cur_size(6, 7);
    else
        cur_size(11, 12);
}

void cur_big() {
    if (video.currmode < 7)
        cur_size(4, 7);
    else
        cur_size(9, 12);
}

void cur_off() { cur_size(32, 0); }

void scr_win(int direction, int /*count: always one line*/, int left, int top, int right,
             int bottom) {
    con::window(left, top, right, bottom);
    con::gotoxy(1, 1);
    // The count is ignored: one line is deleted at the window top for direction 6 and inserted for
    // any other, then the full-screen window is restored.
    if (direction == 6)
        con::delline();
    else
        con::insline();
    con::window(1, 1, 80, video.screenheight);
}
