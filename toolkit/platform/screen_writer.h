// The display buffer onto a curses screen: each cell's look (code page 437
// glyph in the PC colours, or as a monochrome screen shows it), only the
// cells that changed since the last draw, and the cursor's place and shape.
#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>
#include "platform/backend.h"

// How the terminal shows the 16 PC colours.
struct COLOUR_MODEL {
    bool colour = false;
    bool pairs16 = false;    // 16 foregrounds by colour pair, not by bold
    bool pair0_grey = false; // only 64 pairs: 7 on 0 is pair 0
};

// What one cell looks like on the terminal.
struct CELL_LOOK {
    char32_t glyph;
    short pair; // curses colour pair
    bool bold, reverse, underline, blink;
};

// mono: the screen shows no colour (no colours, or mode 7).
CELL_LOOK cell_look(uint8_t ch, uint8_t at, bool mono, const COLOUR_MODEL& m);

// A terminfo string capability, or null.
const char* term_cap(const char* name);
// Terminals known to speak xterm's mouse and cursor-style sequences.
bool xterm_like(const char* term);

class SCREEN_WRITER {
public:
    // Colours and cursor style, once curses has started.
    void start(const char* term);
    bool has_colour() const { return model_.colour; }
    // Draws what differs from what the terminal shows (everything when
    // force); true when anything was sent.
    bool draw(const SCREEN_STATE& s, bool force);
    // Attributes normal, cursor shown in the user's style: before curses
    // hands the terminal away.
    void hand_back();
    // The user's own cursor style back.
    void reset_style();
    // The terminal was drawn on by someone else: its cursor is not known.
    void forget_cursor();
    // Bytes that undo what the writer turned on, for the emergency restore.
    std::string restore_bytes() const;

private:
    void set_cursor(int shape);

    COLOUR_MODEL model_;
    bool style_ok_ = false; // cursor-style sequence understood
    const char* style_cap_ = nullptr;
    const char* style_reset_ = "\033[0 q";
    // What the terminal shows: char | attr << 8 and the file text's
    // characters above, or ~0 when not known.
    std::vector<uint64_t> shadow_;
    std::set<int> wide_rows_; // rows that show a wide character
    int shadow_rows_ = 0, shadow_cols_ = 0;
    int shown_shape_ = -1, shown_x_ = -1, shown_y_ = -1;
};
