// Program identity, start-up, the viewer command line and the exit steps.
#pragma once
#include <climits>
#include <string>

// What a program tells the toolkit about itself when it starts: the toolkit
// keeps no table of programs.
struct PROGRAM_DESC {
    const char* name; // in messages and the headless dumps
    const char* help; // --help text
    // Command line: the colours and rows are taken from the words when there
    // are at least words_min (exactly, with words_exact) of them, the fifth
    // and sixth colours too with wide_words.  0: never taken.
    int words_min = 5;
    bool words_exact = false;
    bool wide_words = false;
    // Mode 64 (more than 25 rows) counts as a colour screen for the defaults.
    bool colour_in_mode64 = true;
    // The fewest rows its screens can be laid out on (every screen needs 80
    // columns): a smaller terminal gets a line saying so instead.
    int min_rows = 1;
    struct MOUSE {
        // Where a held button repeats (driver units) and how fast.
        bool (*repeat_zone)(int x, int y) = nullptr; // null: the top row
        unsigned repeat_ms = 30;
        bool row_below_screen = false;    // vertical range reaches one row past the last
        bool colour_mask_above_7 = false; // the colour cursor mask in modes 8 and up too
        bool place = true;                // got_mouse puts the pointer at start_x, start_y
        int start_x = 0, start_y = 0;
    } mouse;
    struct EXIT {
        int cursor_row = 0;         // window made whole, cursor to this row: 0 left, -1 last
        bool normal_cursor = false; // normal cursor always, not only when run bare
        bool bios_cursor = false;   // ... set through the BIOS call (cur_norm)
        int clear_below = 3;        // screen cleared when fewer words than this
    } exit;
};

struct VIEWER_ARGS {
    int argc = 0;
    char** argv = nullptr;
    bool taken = false; // colours and rows came from the command line
    int heading_color = 112;
    int text_color = 31;
    int fifth_color = 0; // with wide_words
    int sixth_color = 0;
    int saved_attribute = 7;
};

// A viewer's line also ends after this many bytes that took no column, so
// that a screen of such bytes never walks the rest of a huge file.
constexpr int ZERO_WIDTH_LINE = 32768;

extern VIEWER_ARGS& viewer; // CONSOLE_STATE::viewer

// Before anything else, the words every program takes: "--help" writes
// NAME's help text to standard output and "--version" one line, both ending
// the program with 0; a leading "--" is dropped, so that the word after it
// is a file even when it starts with "-".
void zr_options(int& argc, char**& argv, const PROGRAM_DESC& p);
// First call of every main: picks the console and sets up the video state.
// p lives as long as the program.
void zr_init(const PROGRAM_DESC& p, int argc, char** argv);
// The description zr_init was given.
const PROGRAM_DESC& running_program();
// The number as the text-to-long conversion reads it, low 8 bits kept.
int word_value(const char* s);
// True for a colour screen in the sense of the program's defaults table.
bool colour_screen();
// Saves the attribute, then takes the colours and rows from the words or
// sets the defaults.
void viewer_args();
// Heading line on row 1 and word 1 on the last row, in the heading colour,
// the rest cleared in the text colour.
void viewer_frame(const char* heading);
// Restores the cursor, attribute and screen as the program's exit steps
// say, then zr_exit(status).
[[noreturn]] void viewer_exit(int status);
// Ends the program: final dump, terminal restored, the error line written.
[[noreturn]] void zr_exit(int status);
// A line for standard error once the terminal is back ("NAME: reason").
void zr_error(const std::string& line);
// The terminal's size changed and take_screen_size has not been called
// (bgetch gave K_RESIZE, perhaps to a box that let it pass).
bool screen_size_pending();
// Gives the display buffer the terminal's rows and video.screenheight the
// same (unless a rows word fixed it); while the terminal is too small for
// the program, says so and waits for a resize or Esc (which ends it).
// True when the screen height changed: the program lays its screen out again.
bool take_screen_size();
// Hands the display buffer to the console now (long work behind a box).
void zr_flush();
void zr_bell();
// BIOS clock ticks: 18.2 a second.
long bios_ticks();
