// Framed boxes with a shadow that save what they cover, the message box and
// the pop-up menu.
#include <cctype>
#include <cstring>
#include "boxes.h"
#include "codepage.h"
#include "cp437.h"
#include "conio.h"
#include "keys.h"
#include "menu.h"
#include "mouse.h"
#include "video.h"
#include "zrzip.h"

void draw_box(const ZRZIP& zz, int x1, int y1, int x2, int y2, bool shadow) {
    frame_box(x1, y1, x2, y2, zz.hot_color, zz.heading_color, shadow && video.currmode >= 3, true);
}

void open_box(const ZRZIP& zz, uint8_t* save, int x1, int y1, int x2, int y2, bool shadow) {
    save_under(save, x1, y1, shadow ? x2 + 2 : x2, shadow ? y2 + 1 : y2);
    draw_box(zz, x1, y1, x2, y2, shadow);
}

void close_box(const ZRZIP& zz, const uint8_t* save, int x1, int y1, int x2, int y2) {
    restore_under(save, x1, y1, x2, y2, zz.rows);
}

std::string cell_text(std::string text) {
    for (char& c : text)
        if (c == '\a' || c == '\b' || c == '\n' || c == '\r') c = '?';
    return text;
}

void put_text(int x, int y, const std::string& text, int attr) {
    con::gotoxy(x, y);
    con::textattr(attr);
    con::cputs(cell_text(text).c_str());
}

void put_member_name(const ZRZIP& zz, int index, int x, int y, int width, int attr) {
    std::string base, dir;
    int codepage;
    if (!name_parts(zz, index, base, dir, codepage)) return;
    base = cell_text(base);
    video.attribute = uint8_t(attr);
    put_file_field(x, y, base.data(), int(base.size()), width, codepage);
}

std::string record_base(const ZRZIP& zz, int index, const std::string& base) {
    std::string b, dir;
    int codepage;
    if (name_parts(zz, index, b, dir, codepage) && codepage == codepage_index_utf8())
        return cp437_from_utf8(base);
    return base;
}

void ok_cancel_buttons(const ZRZIP& zz, int y) {
    put_text(6, y, "[    Enter for OK    ]", zz.alert_attr);
    put_text(28, y, "         ", zz.heading_color);
    put_text(37, y, "[  Escape to CANCEL  ]", zz.alert_attr);
}

void press_any_key(const char* msg, const std::function<void()>& over_message) {
    // Centred on the message, with shadow; the screen under it comes back.
    int L = int(strlen(msg)) + 8;
    ANY_KEY_BOX box{};
    box.left = (80 - L) / 2;
    box.right = (80 + L) / 2;
    box.top = 5;
    box.bottom = 11;
    box.frame_attr = viewer.fifth_color;
    box.interior_attr = viewer.heading_color;
    box.prompt_attr = (video.currmode >= 4 && video.currmode <= 7) ? 7 : 79;
    box.message_col = 4;
    box.prompt_col = (L - 28) / 2;
    box.prompt_row = 4;
    box.shadow = video.currmode >= 3;
    box.via_console = box.save_under = true;
    box.over_message = over_message;
    any_key_box(msg, box);
}

void message_box(ZRZIP& zz, int code, bool fatal) {
    const char* msg = zip_messages[code];
    if (!fatal) {
        press_any_key(msg);
        return;
    }
    con::window(1, 1, 80, zz.rows);
    con::textattr(7);
    con::clrscr();
    int L = int(strlen(msg)) + 8;
    open_box(zz, zz.screen_save, (80 - L) / 2, 5, (L + 80) / 2, 11, true);
    con::gotoxy(4, 2);
    con::cputs(msg);
    con::textattr(zz.alert_attr);
    con::gotoxy((L - 28) / 2, 4);
    con::cputs("[ Press Any Key To Continue ]");
    unsigned char scan;
    bgetch(&scan);
}

int popup_menu(ZRZIP& zz, int x1, int y1, int x2, int y2, const char* hot, int count, int mode,
               const char* const* items) {
    POP_UP_MENU m(x1, y1, x2, y2, hot, count, items);
    m.frame_attr = zz.hot_color;
    m.item_attr = zz.heading_color;
    m.selected_attr = zz.text_color;
    m.shadow = video.currmode >= 3;
    m.via_console = m.show_pointer = true;
    m.cancel_key = 'z';
    m.click = [&zz, mode] { return zz.mouse_present ? poll_mouse(zz, mode) : 0; };
    return pop_up_menu(m);
}
