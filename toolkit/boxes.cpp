/*
 * Draws framed boxes on the text screen: frame_box puts the box characters through the console
 * cursor or straight into cells, adds a shadow when asked, then narrows the console window to the
 * interior, sets its attribute and clears it. save_under and restore_under keep what lies beneath,
 * and any_key_box chains them: save, frame, message, prompt, wait_any, restore.
 */
#include "boxes.h"
#include <cstring>
#include <vector>
#include "conio.h"
#include "mouse.h"
#include "video.h"
#include "viewer.h"

namespace {

void frame_cell(int x, int y, char c, bool via_console) {
    // The console path writes at the cursor with the console attribute; the other writes one cell
    // with video.attribute.
    if (via_console) {
        con::gotoxy(x, y);
        con::putch(uint8_t(c));
    } else {
        put_st(x, y, &c, 1);
    }
}

} // namespace

void save_under(uint8_t* save, int left, int top, int right, int bottom) {
    hide_cursor();
    con::gettext(left, top, right, bottom, save);
}

void restore_under(const uint8_t* save, int left, int top, int right, int bottom, int rows) {
    // The window goes back to the full screen first, since frame_box left it on the box's
    // interior.
    con::window(1, 1, 80, rows);
    hide_cursor();
    con::puttext(left, top, right, bottom, save);
}

void box_shadow(int left, int top, int right, int bottom) {
    auto darken = [](int x, int y) {
        // A null from cell_at skips cells off the screen, so a shadow at an edge is clipped.
        if (uint8_t* c = cell_at(x, y)) c[1] = 8;
    };
    // For a box from 10,5 to 20,8 the shadow covers row 9 columns 12-22 and columns 21-22 on rows
    // 6-8.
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
    // A box with right at most left + 1 has no horizontal runs.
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

void any_key_box(const char* message, const ANY_KEY_BOX& b) {
    std::vector<uint8_t> save;
    if (b.save_under) {
        // The saved area takes in the shadow, two columns right and one row below: a box from 10,5
        // to 50,12 saves 43 by 9 cells, 774 bytes.
        save.resize(size_t(b.right + 2 - b.left + 1) * (b.bottom + 1 - b.top + 1) * 2);
        save_under(save.data(), b.left, b.top, b.right + 2, b.bottom + 1);
    } else {
        con::setcursortype(con::NOCURSOR);
    }
    frame_box(b.left, b.top, b.right, b.bottom, b.frame_attr, b.interior_attr, b.shadow,
              b.via_console);
    con::gotoxy(b.message_col, 2);
    con::cputs(message);
    if (b.over_message) b.over_message();
    con::textattr(b.prompt_attr);
    con::gotoxy(b.prompt_col, b.prompt_row);
    con::cputs("[ Press Any Key To Continue ]");
    wait_any();
    if (b.save_under) {
        restore_under(save.data(), b.left, b.top, b.right + 2, b.bottom + 1, video.screenheight);
        show_cursor();
    } else {
        con::setcursortype(con::NORMALCURSOR);
    }
}
