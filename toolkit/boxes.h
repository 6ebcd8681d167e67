// Single-line framed boxes that become the text window, and the "press any
// key" box.
#pragma once
#include <cstdint>
#include <functional>

// The common steps: frame in frame_attr, optional shadow, interior cleared
// in interior_attr and made the text window.  via_console draws the frame
// with the console library's character output instead of put_st.
void frame_box(int left, int top, int right, int bottom, int frame_attr, int interior_attr,
               bool shadow, bool via_console = false);
// The cells under a box (its shadow included), kept while the box shows:
// (right - left + 1) x (bottom - top + 1) x 2 bytes.  The mouse pointer is
// hidden first so that it is neither kept nor left behind.
void save_under(uint8_t* save, int left, int top, int right, int bottom);
// Puts them back, the pointer still hidden; the text window is then the
// whole screen of rows rows.
void restore_under(const uint8_t* save, int left, int top, int right, int bottom, int rows);
// Darkens (attribute 8) the cells under a box's shadow.
void box_shadow(int left, int top, int right, int bottom);
// How one program draws its "press any key" box.
struct ANY_KEY_BOX {
    int left, top, right, bottom;
    int frame_attr, interior_attr, prompt_attr;
    int message_col;            // in the box, on its first row
    int prompt_col, prompt_row; // in the box
    bool shadow = false;
    bool via_console = false; // frame drawn as frame_box's via_console
    // The screen under the box and its shadow comes back after; without it
    // the text cursor is hidden while the box shows.
    bool save_under = false;
    // Draws over the message before the wait: text of a file laid over it
    // in its own code page.
    std::function<void()> over_message;
};
// One message in the box, then a wait for a key or a click.
void any_key_box(const char* message, const ANY_KEY_BOX& box);
