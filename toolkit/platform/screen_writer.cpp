/*
 * Turns the 80-column display buffer into curses output. cell_look maps each character and PC
 * attribute byte to a glyph, a colour pair and attributes; draw compares every cell with a shadow
 * of what the terminal last got and sends only the runs that differ. start must run once curses is
 * running: it makes the colour pairs in the numbering cell_look uses and picks the cursor-style
 * sequence that set_cursor and restore_bytes rely on. The shadow, the wide rows and the shown
 * cursor persist between draws; force and forget_cursor drop that knowledge so the next draw
 * resends.
 */
#include "platform/screen_writer.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include "cp437.h"
#include "platform/term_signals.h"

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <ncursesw/curses.h>

namespace {

// PC colour number to curses colour (curses numbers red and blue the other way).
const short kPcToCurses[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                              COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

void to_cchar(const CELL_LOOK& l, cchar_t* out) {
    attr_t a = A_NORMAL;
    if (l.bold) a |= A_BOLD;
    if (l.reverse) a |= A_REVERSE;
    if (l.underline) a |= A_UNDERLINE;
    if (l.blink) a |= A_BLINK;
    wchar_t wc[2] = {wchar_t(l.glyph), 0};
    setcchar(out, wc, a, l.pair, nullptr);
}

} // namespace

// Attribute byte: low nibble foreground, bits 4 to 6 background, bit 7 blink. For example 0x1F is
// bright white on blue: with 16-colour pairs that is pair 1 + 15 + 16*1 = 32; with eight colours
// it is bold with foreground 7, pair 1 + 7 + 8 = 16.
CELL_LOOK cell_look(uint8_t ch, uint8_t at, bool mono, const COLOUR_MODEL& m) {
    CELL_LOOK l{};
    if (mono) {
        // Like an MDA screen.
        int fg = at & 7, bg = (at >> 4) & 7;
        // Both colours black, intensity aside: the cell becomes a space, though the blink bit
        // below still applies.
        if ((at & 0x77) == 0) {
            ch = ' ';
        } else {
            if (bg == 7 && fg == 0)
                l.reverse = true;
            else if (fg == 1 && bg == 0)
                l.underline = true;
            if (at & 8) l.bold = true;
        }
    } else if (m.colour) {
        int fg = at & 15, bg = (at >> 4) & 7;
        if (m.pairs16) {
            l.pair = short(1 + fg + 16 * bg);
        } else {
            if (fg & 8) l.bold = true;
            fg &= 7;
            // With 64 pairs, grey on black is curses' pair 0. Its slot 8 goes to grey on grey,
            // whose number 1 + 7 + 56 = 64 is past the last pair.
            if (m.pair0_grey && fg == 7 && bg == 0)
                l.pair = 0;
            else {
                int p = 1 + fg + 8 * bg;
                l.pair = short(m.pair0_grey && p > 63 ? 8 : p);
            }
        }
    } else {
        if (at & 8) l.bold = true;
    }
    if (at & 0x80) l.blink = true;
    l.glyph = cp437_unicode(ch);
    return l;
}

// tigetstr returns null for an absent capability and (char*)-1 for a name that is not a string
// capability; both come back as null.
const char* term_cap(const char* name) {
    char* s = tigetstr(name);
    return (s == nullptr || s == (char*)-1) ? nullptr : s;
}

// Matched by prefix, so names such as xterm-256color count; a missing TERM does not.
bool xterm_like(const char* term) {
    static const char* const names[] = {"xterm",   "tmux",    "screen",    "rxvt",  "vte",
                                        "gnome",   "konsole", "alacritty", "kitty", "foot",
                                        "wezterm", "st-",     "putty",     "iterm", "mintty"};
    if (!term) return false;
    for (const char* n : names)
        if (strncmp(term, n, strlen(n)) == 0) return true;
    return false;
}

void SCREEN_WRITER::start(const char* term) {
    if (has_colors() && start_color() == OK) {
        model_.colour = true;
        // Bright foregrounds need pairs up to 1 + 15 + 16*7 = 128, hence at least 129. The bright
        // curses colour is the base colour number plus 8.
        if (COLORS >= 16 && COLOR_PAIRS >= 129) {
            model_.pairs16 = true;
            for (int bg = 0; bg < 8; bg++)
                for (int fg = 0; fg < 16; fg++)
                    init_pair(short(1 + fg + 16 * bg), short(kPcToCurses[fg & 7] + (fg & 8)),
                              kPcToCurses[bg]);
        } else {
            // Fewer than 65 pairs cannot hold 1 to 64. Grey on black (pair 8) is left to pair 0,
            // and grey on grey (pair 64) is made in slot 8, as cell_look expects.
            model_.pair0_grey = COLOR_PAIRS < 65;
            for (int bg = 0; bg < 8; bg++)
                for (int fg = 0; fg < 8; fg++) {
                    int p = 1 + fg + 8 * bg;
                    if (model_.pair0_grey && fg == 7 && bg == 0) continue;
                    if (model_.pair0_grey && p > 63) p = 1 + 7; // 7 on 0's slot
                    init_pair(short(p), kPcToCurses[fg], kPcToCurses[bg]);
                }
        }
    }
    // Cursor style: xterm's DECSCUSR, whose 0 gives back the user's own
    // style; terminfo's reset where the terminal is not xterm-like.
    style_cap_ = term_cap("Ss");
    style_ok_ = style_cap_ != nullptr || xterm_like(term);
    if (const char* se = term_cap("Se"); se && !xterm_like(term)) style_reset_ = se;
}

std::string SCREEN_WRITER::restore_bytes() const {
    std::string r;
    if (const char* s = term_cap("sgr0")) r += s;
    if (const char* s = term_cap("cnorm")) r += s;
    if (style_ok_) r += style_reset_;
    if (const char* s = term_cap("rmkx")) r += s;
    if (const char* s = term_cap("rmcup")) r += s;
    return r;
}

void SCREEN_WRITER::reset_style() {
    if (style_ok_) term_write(style_reset_, strlen(style_reset_));
}

void SCREEN_WRITER::hand_back() {
    reset_style();
    attrset(A_NORMAL);
    curs_set(1);
}

void SCREEN_WRITER::forget_cursor() {
    shown_shape_ = -1;
    shown_x_ = shown_y_ = -1;
}

bool SCREEN_WRITER::draw(const SCREEN_STATE& s, bool force) {
    // At most 80 columns, the width of a display buffer row; a narrower window shows the left part
    // of each row.
    int trows = LINES, tcols = COLS < 80 ? COLS : 80;
    if (trows != shadow_rows_ || tcols != shadow_cols_) {
        shadow_rows_ = trows;
        shadow_cols_ = tcols;
        // ~0 is the shadow's mark for a cell not known; a size change forgets everything and
        // forces the whole window out.
        shadow_.assign(size_t(trows) * size_t(tcols), ~uint64_t(0));
        force = true;
    }
    if (force) std::fill(shadow_.begin(), shadow_.end(), ~uint64_t(0));

    bool mono = !model_.colour || s.mode == 7;
    bool changed = false;
    cchar_t run[80];
    for (int y = 0; y < trows; y++) {
        // What each cell should show: char | attr << 8, and for file text in
        // another character set its characters above that.
        uint64_t want[80];
        const char32_t* codes[80];
        int counts[80];
        bool wide = false, differs = false;
        for (int x = 0; x < tcols; x++) {
            counts[x] = 0;
            if (y < s.rows) {
                size_t i = size_t(y) * 80 + size_t(x);
                const uint8_t* c = s.cells + i * 2;
                uint32_t w = uint32_t(c[0]) | uint32_t(c[1]) << 8;
                if (s.mouse_shown && x == s.mouse_col && y == s.mouse_row)
                    w = (w & s.scrnmask) ^ s.cursmask;
                want[x] = w;
                // Text in another character set is used only while the pointer masks leave the
                // character byte unchanged. Its code points are folded into a number shifted above
                // bit 16, with bit 16 always set, so a text cell never equals a plain one and
                // changed text changes want. A negative count marks a cell that the wide-row path
                // leaves undrawn.
                if (int n = cell_text(s, i, codes[x]); n != 0 && (w & 0xFF) == c[0]) {
                    counts[x] = n;
                    uint64_t h = n < 0 ? 1 : 0;
                    for (int k = 0; k < n; k++) h = h * 0x10FFFF + codes[x][k] + 1;
                    want[x] |= (h | 1) << 16;
                    if (n < 0) wide = true;
                }
            } else {
                want[x] = ' ' | 7u << 8; // below the program's screen
            }
            if (shadow_[size_t(y) * size_t(tcols) + size_t(x)] != want[x]) differs = true;
        }
        auto look = [&](int x, cchar_t* out) {
            to_cchar(cell_look(uint8_t(want[x] & 0xFF), uint8_t(want[x] >> 8 & 0xFF), mono, model_),
                     out);
            if (counts[x] > 0) {
                wchar_t wc[5] = {};
                for (int k = 0; k < counts[x]; k++) wc[k] = wchar_t(codes[x][k]);
                attr_t a;
                short pair;
                wchar_t old[CCHARW_MAX + 1];
                getcchar(out, old, &a, &pair, nullptr);
                setcchar(out, wc, a, pair, nullptr);
            }
        };
        // A row is drawn whole while it has wide characters and once more after they go; only then
        // does it leave wide_rows_, so each of its cells is written again.
        if (wide || wide_rows_.count(y)) {
            // A wide character takes two cells: the row is drawn whole, a
            // character at a time, so that curses knows where each one ends.
            if (!differs) continue;
            if (wide)
                wide_rows_.insert(y);
            else
                wide_rows_.erase(y);
            for (int x = 0; x < tcols; x++) {
                shadow_[size_t(y) * size_t(tcols) + size_t(x)] = want[x];
                if (counts[x] < 0) continue;
                cchar_t cc;
                look(x, &cc);
                mvwadd_wch(stdscr, y, x, &cc);
            }
            changed = true;
            continue;
        }
        // For example, if cells 3 to 5 differ and cell 6 matches, one run of three goes out at
        // column 3 and the search resumes at 6. The shadow is updated as each cell joins a run.
        int x = 0;
        while (x < tcols) {
            // Find a run of cells that differ from what the terminal shows.
            int start = -1, n = 0;
            for (; x < tcols; x++) {
                uint64_t& have = shadow_[size_t(y) * size_t(tcols) + size_t(x)];
                if (have == want[x]) {
                    if (start >= 0) break;
                    continue;
                }
                have = want[x];
                if (start < 0) start = x;
                look(x, &run[n++]);
            }
            if (start >= 0) {
                mvwadd_wchnstr(stdscr, y, start, run, n);
                changed = true;
            }
        }
    }
    if (force) clearok(curscr, TRUE);

    // The cursor: where the program put it, when the terminal can show it there.
    int shape = s.cursor_shape;
    int cx = s.cursor_x, cy = s.cursor_y;
    // A cursor off the window or below the program's rows is hidden.
    if (cx < 0 || cy < 0 || cx >= tcols || cy >= trows || cy >= s.rows) shape = 0;
    if (shape != 0) {
        if (cx != shown_x_ || cy != shown_y_) changed = true;
        wmove(stdscr, cy, cx);
    } else if (changed) {
        wmove(stdscr, 0, 0);
    }
    // The shown position is recorded only when curses refreshed, because only then was the cursor
    // sent there.
    bool sent = changed || force;
    if (sent) {
        wnoutrefresh(stdscr);
        doupdate();
        shown_x_ = cx;
        shown_y_ = cy;
    }
    set_cursor(shape);
    return sent;
}

// Shape 0 hides the cursor, 2 asks for a block, and any other shape an underline. Without a style
// sequence, curses' very visible cursor stands in for the block. With one, DECSCUSR 1 or 3 is
// sent: through tparm from terminfo's Ss, or written out when there is no Ss.
void SCREEN_WRITER::set_cursor(int shape) {
    if (shape == shown_shape_) return;
    shown_shape_ = shape;
    if (shape == 0) {
        curs_set(0);
        return;
    }
    curs_set(shape == 2 && !style_ok_ ? 2 : 1);
    if (style_ok_) {
        int style = shape == 2 ? 1 : 3; // blinking block, blinking underline
        const char* seq = style_cap_ ? tparm(style_cap_, style) : nullptr;
        char buf[16];
        if (!seq) {
            snprintf(buf, sizeof buf, "\033[%d q", style);
            seq = buf;
        }
        term_write(seq, strlen(seq));
    }
}
