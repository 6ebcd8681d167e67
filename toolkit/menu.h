// The pop-up menu: a framed list of items chosen with the cursor keys, a
// hot key or a click.
#pragma once
#include <functional>

// How one program's menu looks and what ends it.
struct POP_UP_MENU {
    int left = 0, top = 0, right = 0, bottom = 0; // the frame
    const char* hot = "";                         // one key per item, upper case; a key past the
                                                  // items ends the menu with that key
    int count = 0;
    const char* const* items = nullptr;
    int frame_attr = 0, item_attr = 0, selected_attr = 0;
    bool shadow = false;
    bool via_console = false;  // frame drawn as frame_box's via_console
    bool pad_items = false;    // every item written the box's inner width
    bool show_pointer = false; // the mouse pointer shows while the menu does
    // Esc ends the menu with cancel_key; without one the menu cannot be cancelled.
    int cancel_key = 0;
    POP_UP_MENU(int l, int t, int r, int b, const char* hot_keys, int n, const char* const* texts)
        : left(l), top(t), right(r), bottom(b), hot(hot_keys), count(n), items(texts) {}
    // Asked before each key: 0 to read a key, K_ESC, or the clicked screen
    // row (from 0), which chooses the item there (the first when none is).
    std::function<int()> click;
};
// The chosen item's hot key (or the key past the items, or cancel_key);
// the screen under the menu and its shadow comes back.
int pop_up_menu(const POP_UP_MENU& menu);
