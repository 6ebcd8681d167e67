// The toolkit's own view of the console: the backend, the display buffer
// and what is drawn over it.  Not for the programs.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "platform/backend.h"
#include "mouse.h"
#include "video.h"
#include "viewer.h"

// What the mouse driver keeps between calls.
struct MOUSE_DRIVER {
    bool reset = false;
    int counter = -1; // cursor shown when 0
    int xmin = 0, xmax = 632, ymin = 0, ymax = 192;
    uint16_t scrnmask = 0x77FF, cursmask = 0x7700;
    int x = 0, y = 0;
    unsigned long moves = 0;
    int seen_col = 0, seen_row = 0; // the pointer as the console last reported it
};

// What a rectangle saved by con::gettext held of file text, by the buffer
// it was saved in.
struct SAVED_TEXT {
    const void* buffer;
    std::vector<CELL_TEXT> text;
};

// The toolkit's state in one place.  The records the programs share with
// the toolkit by name (video, viewer, the mouse call block mp reached
// through tail, mouse_installed, con::wscroll) live here too; those names
// refer to these fields.
struct CONSOLE_STATE {
    VIDEOREC video{};
    VIEWER_ARGS viewer;
    mparams mp{};
    int mouse_installed = 0;
    int wscroll = 1;
    BACKEND* backend = nullptr;
    std::vector<uint8_t> cells; // rows x 80 x (char, attr)
    // What file text cells show instead of their byte's glyph; all empty
    // until a program writes file text in a code page other than 437.
    std::vector<CELL_TEXT> text; // rows x 80
    bool has_text = false;
    int rows = 25;
    int cursor_x = 0, cursor_y = 0; // absolute, from 0
    int cursor_shape = 1;           // 0 hidden, 1 normal, 2 large
    int bells = 0;
    const char* name = "zr";
    const struct PROGRAM_DESC* program = nullptr; // what zr_init was given
    MOUSE_DRIVER mouse;
    std::vector<std::string> error_lines; // shown on standard error at exit
    bool size_pending = false;            // K_RESIZE given, the buffer not yet resized
    bool resize_keys = false;             // the program takes K_RESIZE
    bool have_held = false;               // a key read past a size change, not yet given
    KEY_EVENT held{};
    std::vector<SAVED_TEXT> saved_text; // the last 16 rectangles saved
    // Code page of file text: the user's choice, and what is shown now.
    int codepage_chosen = 0;
    bool codepage_by_user = false;
    int codepage_current = 0;
};

extern CONSOLE_STATE console;

// The terminal's size changed (the key K_RESIZE was read): remembered for
// take_screen_size, and the too-small line shown while it is too small.
void screen_size_changed();
// Picture of the console for the backend.
SCREEN_STATE screen_state();
// Mouse pointer as the driver reports it (units of 8), for the screen state.
void mouse_screen_state(SCREEN_STATE& s);
