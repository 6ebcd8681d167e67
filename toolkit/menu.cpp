#include "menu.h"
#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>
#include "boxes.h"
#include "keys.h"
#include "mouse.h"
#include "video.h"

namespace {

void draw_item(const POP_UP_MENU& m, int i, int attr) {
    video.attribute = uint8_t(attr);
    const char* item = m.items[i];
    int len = int(strlen(item));
    if (m.pad_items) {
        int width = m.right - m.left - 1;
        std::vector<char> line(size_t(std::max(width, 0)), ' ');
        memcpy(line.data(), item, size_t(std::min(len, width)));
        put_st(m.left + 1, m.top + 1 + i, line.data(), width);
    } else {
        put_st(m.left + 1, m.top + 1 + i, item, len);
    }
}

} // namespace

int pop_up_menu(const POP_UP_MENU& m) {
    int right = m.shadow ? m.right + 2 : m.right, bottom = m.shadow ? m.bottom + 1 : m.bottom;
    std::vector<uint8_t> under(size_t(right - m.left + 1) * size_t(bottom - m.top + 1) * 2);
    save_under(under.data(), m.left, m.top, right, bottom);
    frame_box(m.left, m.top, m.right, m.bottom, m.frame_attr, m.item_attr, m.shadow, m.via_console);
    for (int i = 0; i < m.count; i++) draw_item(m, i, m.item_attr);
    if (m.show_pointer) show_cursor();
    int sel = 0;
    draw_item(m, sel, m.selected_attr);
    int hot_len = int(strlen(m.hot));
    int code = 0, beyond = 0;
    for (;;) {
        code = m.click ? m.click() : 0;
        if (code == K_ESC && m.cancel_key) break;
        if (code && code != K_ESC) {
            sel = code - m.top;
            if (sel < 0 || sel >= m.count) sel = 0;
            code = K_ENTER;
            break;
        }
        unsigned char scan;
        code = bgetch(&scan);
        if (code == K_ESC && m.cancel_key) break;
        int up = code < 128 ? toupper(code) : code;
        for (int j = 0; j < hot_len; j++) {
            if (uint8_t(m.hot[j]) != up) continue;
            if (j < m.count)
                sel = j;
            else
                beyond = uint8_t(m.hot[j]);
            code = K_ENTER;
            break;
        }
        if (code == K_ENTER) break;
        int old = sel;
        switch (code) {
        case K_HOME:
        case K_PGUP: sel = 0; break;
        case K_END:
        case K_PGDN: sel = m.count - 1; break;
        case K_UP: sel = sel == 0 ? m.count - 1 : sel - 1; break;
        case K_DOWN: sel = sel == m.count - 1 ? 0 : sel + 1; break;
        }
        if (sel != old) {
            draw_item(m, old, m.item_attr);
            draw_item(m, sel, m.selected_attr);
        }
    }
    restore_under(under.data(), m.left, m.top, right, bottom, video.screenheight);
    if (m.show_pointer) show_cursor();
    if (code == K_ESC) return m.cancel_key;
    if (beyond) return beyond;
    return uint8_t(m.hot[sel]);
}
