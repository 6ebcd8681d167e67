#include "conio.h"
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>
#include "console.h"
#include "video.h"
#include "viewer.h"

namespace con {

int& wscroll = console.wscroll;

namespace {

// Window corners, 0-based and inclusive.
int wl() { return video.windowx1; }
int wt() { return video.windowy1; }
int wr() { return video.windowx2; }
int wb() { return video.windowy2; }

CELL_TEXT* text_of(const uint8_t* c) { return &console.text[size_t(c - console.cells.data()) / 2]; }

void set_cell(int x, int y, uint8_t ch, uint8_t attr) { // 0-based
    if (uint8_t* c = cell_at(x + 1, y + 1)) {
        c[0] = ch;
        c[1] = attr;
        if (console.has_text) text_of(c)->count = 0;
    }
}

// A box drawn over file text and taken away again gives it back as it was.
std::vector<SAVED_TEXT>& saved = console.saved_text;

void save_text(int left, int top, int right, int bottom, const void* dest) {
    std::erase_if(saved, [dest](const SAVED_TEXT& s) { return s.buffer == dest; });
    if (!console.has_text) return;
    SAVED_TEXT s{dest, {}};
    for (int y = top; y <= bottom; y++)
        for (int x = left; x <= right; x++) {
            const uint8_t* c = cell_at(x, y);
            s.text.push_back(c ? *text_of(c) : CELL_TEXT{});
        }
    if (saved.size() >= 16) saved.erase(saved.begin());
    saved.push_back(std::move(s));
}

const CELL_TEXT* saved_text(const void* src, size_t cells) {
    for (const SAVED_TEXT& s : saved)
        if (s.buffer == src && s.text.size() == cells) return s.text.data();
    return nullptr;
}

void blank_row(int y, int from, int to, uint8_t attr) {
    for (int x = from; x <= to; x++) set_cell(x, y, ' ', attr);
}

// Moves rows top+1..bottom of the window up by one (delete) or down (insert).
void shift_rows(int top, bool up) {
    int bottom = wb();
    if (top > bottom) return;
    int w = wr() - wl() + 1;
    std::vector<uint8_t> row(size_t(w) * 2);
    if (up) {
        for (int y = top; y < bottom; y++) {
            gettext(wl() + 1, y + 2, wr() + 1, y + 2, row.data());
            puttext(wl() + 1, y + 1, wr() + 1, y + 1, row.data());
        }
        blank_row(bottom, wl(), wr(), video.attribute);
    } else {
        for (int y = bottom; y > top; y--) {
            gettext(wl() + 1, y, wr() + 1, y, row.data());
            puttext(wl() + 1, y + 1, wr() + 1, y + 1, row.data());
        }
        blank_row(top, wl(), wr(), video.attribute);
    }
    std::erase_if(saved, [&row](const SAVED_TEXT& s) { return s.buffer == row.data(); });
}

void line_feed() {
    if (console.cursor_y < wb()) {
        console.cursor_y++;
    } else if (wscroll) {
        shift_rows(wt(), true);
    }
}

} // namespace

void window(int left, int top, int right, int bottom) {
    if (left < 1 || top < 1 || right > video.screenwidth || bottom > video.screenheight ||
        left > right || top > bottom)
        return;
    video.windowx1 = uint8_t(left - 1);
    video.windowy1 = uint8_t(top - 1);
    video.windowx2 = uint8_t(right - 1);
    video.windowy2 = uint8_t(bottom - 1);
    gotoxy(1, 1);
}

void gotoxy(int x, int y) {
    int ax = wl() + x - 1, ay = wt() + y - 1;
    if (x < 1 || y < 1 || ax > wr() || ay > wb()) return;
    console.cursor_x = ax;
    console.cursor_y = ay;
}

int wherex() { return console.cursor_x - wl() + 1; }
int wherey() { return console.cursor_y - wt() + 1; }

void clrscr() {
    for (int y = wt(); y <= wb(); y++) blank_row(y, wl(), wr(), video.attribute);
    console.cursor_x = wl();
    console.cursor_y = wt();
}

void clreol() { blank_row(console.cursor_y, console.cursor_x, wr(), video.attribute); }

void textattr(int attr) { video.attribute = uint8_t(attr); }

int putch(int c) {
    switch (c) {
    case '\a': zr_bell(); break;
    case '\b':
        if (console.cursor_x > wl()) console.cursor_x--;
        break;
    case '\n': line_feed(); break;
    case '\r': console.cursor_x = wl(); break;
    default:
        set_cell(console.cursor_x, console.cursor_y, uint8_t(c), video.attribute);
        if (++console.cursor_x > wr()) {
            console.cursor_x = wl();
            line_feed();
        }
    }
    return c & 0xFF;
}

int cputs(const char* s) {
    int c = 0;
    for (; *s; s++) c = putch(uint8_t(*s));
    return c;
}

int cprintf(const char* fmt, ...) {
    char buf[1024];
    va_list ap;
    va_start(ap, fmt);
    int n = vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    cputs(buf);
    return n;
}

int gettext(int left, int top, int right, int bottom, void* dest) {
    auto* d = static_cast<uint8_t*>(dest);
    for (int y = top; y <= bottom; y++)
        for (int x = left; x <= right; x++) {
            const uint8_t* c = cell_at(x, y);
            *d++ = c ? c[0] : ' ';
            *d++ = c ? c[1] : 7;
        }
    save_text(left, top, right, bottom, dest);
    return 1;
}

int puttext(int left, int top, int right, int bottom, const void* src) {
    auto* s = static_cast<const uint8_t*>(src);
    const CELL_TEXT* t = console.has_text && right >= left && bottom >= top
                             ? saved_text(src, size_t(right - left + 1) * size_t(bottom - top + 1))
                             : nullptr;
    for (int y = top; y <= bottom; y++)
        for (int x = left; x <= right; x++, s += 2) {
            if (uint8_t* c = cell_at(x, y)) {
                c[0] = s[0];
                c[1] = s[1];
                if (console.has_text) *text_of(c) = t && t->byte == s[0] ? *t : CELL_TEXT{};
            }
            if (t) t++;
        }
    return 1;
}

void insline() { shift_rows(console.cursor_y, false); }
void delline() { shift_rows(console.cursor_y, true); }

void setcursortype(int type) {
    console.cursor_shape = type == NOCURSOR ? 0 : type == SOLIDCURSOR ? 2 : 1;
}

void delay(unsigned ms) {
    zr_flush();
    console.backend->sleep_ms(ms);
}

} // namespace con
