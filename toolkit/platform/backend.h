// The one interface between the toolkit and a console: show the display
// buffer and pictures, hand over input, tell time, step aside for children.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct KEY_EVENT {
    int value; // key value (character code or scan code + 127)
    int scan;  // scan code
};

struct MOUSE_STATE {
    int buttons = 0; // bit 0 left, bit 1 right, bit 2 middle
    int col = 0;     // pointer cell, from 0
    int row = 0;
    unsigned long moves = 0; // counts pointer reports: a change means the user moved it
};

// A cell of file text shown in another character set: its characters (a
// base and the combining marks on it), kept while the cell holds `byte`.
struct CELL_TEXT {
    static constexpr char32_t WIDE_REST = 0x110000; // second cell of a wide character
    char32_t code[4] = {};
    uint8_t byte = 0;
    uint8_t count = 0;
};

// What a console draws besides the cells.
struct SCREEN_STATE {
    const uint8_t* cells;            // rows x 80 x (char, attr)
    const CELL_TEXT* text = nullptr; // rows x 80, or null: every cell its byte's glyph
    int rows;
    int cursor_x, cursor_y; // from 0
    int cursor_shape;       // 0 hidden, 1 normal, 2 large
    bool mouse_shown;
    uint16_t scrnmask, cursmask; // software mouse cursor masks
    int mouse_col, mouse_row;
    int bells;
    int mode;
};

// A graphics screen: RGB pixels, row by row.
struct PICTURE {
    int width = 0, height = 0;
    const uint8_t* rgb = nullptr; // width x height x 3
};

// The characters cell i shows: 0 for its byte's code page 437 glyph, -1
// for the second cell of a wide character, else how many are in out.
inline int cell_text(const SCREEN_STATE& s, size_t i, const char32_t*& out) {
    if (!s.text) return 0;
    const CELL_TEXT& t = s.text[i];
    if (t.count == 0 || t.byte != s.cells[i * 2]) return 0;
    out = t.code;
    return t.code[0] == CELL_TEXT::WIDE_REST ? -1 : t.count;
}

class BACKEND {
public:
    virtual ~BACKEND() = default;
    virtual int rows() = 0; // rows of the screen
    virtual int cols() { return 80; }
    virtual bool has_colour() = 0;
    virtual bool has_mouse() = 0;
    virtual void present(const SCREEN_STATE& s) = 0;
    // Non-blocking: a key when one is waiting.
    virtual bool key_waiting() = 0;
    // Blocks; a size change comes first as the key K_RESIZE.
    virtual KEY_EVENT read_key() = 0;
    virtual MOUSE_STATE mouse_status() = 0; // a status read
    virtual void mouse_reset() {}           // the driver was reset
    virtual uint64_t now_ms() = 0;
    virtual void sleep_ms(unsigned ms) = 0;
    virtual void bell() {}
    // Around a child process: environment to add, then take the screen back.
    virtual void suspend(std::vector<std::string>& /*env*/) {}
    virtual void resume() {}
    virtual void finish(const SCREEN_STATE& s, int status) = 0; // program ends
    // Pictures: a graphics screen shown in place of the text screen until
    // picture_end, which shows the text screen again.  picture_begin is
    // false when this console cannot show one.
    virtual bool picture_begin() { return false; }
    virtual void show_picture(const PICTURE& /*p*/) {}
    virtual void picture_end() {}
};

BACKEND* make_headless_backend(const char* program);
BACKEND* make_terminal_backend(const char* program);
