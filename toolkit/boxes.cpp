#include "boxes.h"
#include <cstring>
#include <vector>
#include "conio.h"
#include "mouse.h"
#include "video.h"
#include "viewer.h"

namespace {

void frame_cell(int x, int y, char c, bool via_console) {
    if (via_console) {
        con::gotoxy(x, y);
        con::putch(uint8_t(c));
    } else {
        put_st(x, y, &c, 1);
    }
}

} // namespace

void box_shadow(int left, int top, int right, int bottom) {
    auto darken = [](int x, int y) {
        if (uint8_t* c = cell_at(x, y)) c[1] = 8;
    };
    for (int x = left + 2; x <= right + 2; x++) darken(x, bottom + 1);
    for (int y = top + 1; y <= bottom; y++) {
        darken(right + 1, y);
        darken(right + 2, y);
    }
}

void frame_box(int left, int top, int right, int bottom, int frame_attr, int interior_attr,
               bool shadow, bool via_console) {
    static const std::string line(80, '\xC4');
    video.attribute = uint8_t(frame_attr);
    if (via_console) {
        con::window(1, 1, 80, video.screenheight);
        con::textattr(frame_attr);
    }
    int saved_scroll = con::wscroll;
    con::wscroll = 0; // a frame on the last row must not scroll the screen
    frame_cell(left, top, '\xDA', via_console);
    frame_cell(right, top, '\xBF', via_console);
    int w = right - left - 1;
    if (w > 0) {
        for (int y : {top, bottom}) {
            if (via_console) {
                for (int x = left + 1; x < right; x++) frame_cell(x, y, '\xC4', true);
            } else {
                put_st(left + 1, y, line.data(), std::min(w, 80));
            }
        }
    }
    for (int y = top + 1; y < bottom; y++) {
        frame_cell(left, y, '\xB3', via_console);
        frame_cell(right, y, '\xB3', via_console);
    }
    frame_cell(left, bottom, '\xC0', via_console);
    frame_cell(right, bottom, '\xD9', via_console);
    con::wscroll = saved_scroll;
    if (shadow) box_shadow(left, top, right, bottom);
    con::window(left + 1, top + 1, right - 1, bottom - 1);
    con::textattr(interior_attr);
    con::clrscr();
}

void s_frame(int left, int top, int right, int bottom) {
    frame_box(left, top, right, bottom, viewer.heading_color, viewer.heading_color, true);
}

void prompt_box(const char* message) {
    static const char prompt[] = "[ Press Any Key To Continue ]";
    int len = int(strlen(message));
    switch (program) {
    case Program::zrzip: {
        // Centred on the message, with shadow; the screen under it comes back.
        int L = len + 8;
        int x1 = (80 - L) / 2, x2 = (80 + L) / 2;
        std::vector<uint8_t> save(size_t(x2 + 2 - x1 + 1) * 8 * 2);
        hide_cursor();
        con::gettext(x1, 5, x2 + 2, 12, save.data());
        frame_box(x1, 5, x2, 11, viewer.fifth_color, viewer.heading_color,
                  video.currmode >= 3, true);
        con::gotoxy(4, 2);
        con::cputs(message);
        con::textattr((video.currmode >= 4 && video.currmode <= 7) ? 7 : 79);
        con::gotoxy((L - 28) / 2, 4);
        con::cputs(prompt);
        wait_any();
        con::window(1, 1, 80, video.screenheight);
        hide_cursor();
        con::puttext(x1, 5, x2 + 2, 12, save.data());
        show_cursor();
        return;
    }
    case Program::zrcalc:
        con::setcursortype(con::NOCURSOR);
        frame_box(17, 10, 63, 16, viewer.fifth_color, viewer.heading_color, false);
        con::gotoxy(4, 2);
        con::cputs(message);
        con::textattr(viewer.sixth_color);
        break;
    default: // zrpcx
        con::setcursortype(con::NOCURSOR);
        frame_box(17, 10, 63, 16, video.currmode == 7 ? 7 : 113, 112, false);
        con::gotoxy((46 - len) / 2, 2);
        con::cputs(message);
        con::textattr(video.currmode <= 3 ? 79 : 7);
        break;
    }
    con::gotoxy(8, 5);
    con::cputs(prompt);
    wait_any();
    con::setcursortype(con::NORMALCURSOR);
}
