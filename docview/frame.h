// The document viewer frame shared by zrword, zrwp and zrstar: the file
// window, the screen, the keys and the mouse.  It knows no format; each
// program hands it a filter table.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>
#include "viewer.h"

constexpr int WINDOW_SIZE = 32768;      // the window on the document
constexpr int HALF = WINDOW_SIZE / 2;   // it moves by half its size
constexpr unsigned WINDOW_FULL = 65535; // valid length: all of the window is file data
constexpr int PAGE_LINES = 23;          // PgUp/PgDn, whatever the screen height

struct DOCVIEW;

// What a format supplies.
struct DOCFILTER {
    const PROGRAM_DESC* program;
    const char* name;    // for messages
    const char* heading; // code page 437 bytes
    int zones;           // mouse zones on the heading: 5 or 7
    int line_cells;      // cells of one built line
    // Reads the header: text start (and zrword's text end).
    void (*find_text)(DOCVIEW&);
    // Builds one line from the position into line_cells blank cells.
    void (*build_line)(DOCVIEW&, uint8_t* cells);
    // Moves top forward or back by n lines.
    void (*scan_forward)(DOCVIEW&, int n);
    void (*scan_back)(DOCVIEW&, int n);
    // A whole screen, and one key of the loop; null: the frame's own
    // (drawing from top, the scrolling keys).
    void (*draw)(DOCVIEW&);
    void (*key)(DOCVIEW&, int key);
    // Back to the first line of the screen drawn, which had rows text rows,
    // so that draw shows it again (null: top already is that line).
    void (*rewind)(DOCVIEW&, int rows) = nullptr;
};

// One document, one screen.
struct DOCVIEW {
    const DOCFILTER* filter = nullptr;
    int file = -1;
    std::array<uint8_t, WINDOW_SIZE> buffer{};
    int64_t window_start = 0; // file position of buffer[0]
    int64_t text_start = 0;
    int64_t text_end = 0; // zrword: one past the last text byte
    int64_t file_size = 0;
    unsigned valid_length = 0; // one past the last byte read, or WINDOW_FULL
    // Buffer offsets; every window move rebases them.
    int top = 0;      // first line on screen (zrwp, zrstar);
                      // below 0 when it lies before the window
    int position = 0; // where line building stands
    int left_column = 0;
    // zrword: file positions of line starts; entry k starts line k.
    std::vector<int64_t> line_table;
    int line_count = 0;
    int repeat = 0;                           // mouse auto-repeat flag
    std::vector<std::string>* dump = nullptr; // --dump: rows land here, not on the screen
    // The work behind the screens so far: tests and the fuzz target hold it
    // to a bound (a screen must never walk the whole file).
    long reads = 0; // window fills and half reads
    long forward_moves = 0, back_moves = 0;
};

// File window.
bool frame_open(DOCVIEW& dv, const char* name, std::string* why);
// Takes an open descriptor as the document.
void frame_attach(DOCVIEW& dv, int fd);
void frame_close(DOCVIEW& dv);
// Reads up to len bytes at pos (a short or failed read gives fewer).
int read_at(DOCVIEW& dv, int64_t pos, uint8_t* dst, int len);
// Fills the whole window from the text start.
void frame_fill(DOCVIEW& dv);
void window_forward(DOCVIEW& dv);
void window_back(DOCVIEW& dv);
// Moves the window back until it holds the top again.
void top_in_window(DOCVIEW& dv);
// True when pos is at or past the last byte read.
bool at_end(const DOCVIEW& dv, int pos);
// True when no file byte stands at pos, without moving the window.
bool data_end(const DOCVIEW& dv, int pos);
// The byte at pos (dv.top, dv.position or a local), moving the window
// forward when pos has reached its end; -1 past the data.
int byte_at(DOCVIEW& dv, int& pos);
// Steps pos forward one byte (it may come to rest on WINDOW_SIZE: the
// window moves when the byte there is wanted); never past the data.
// False when pos stood past the data already.
bool step(DOCVIEW& dv, int& pos);
// k steps at once; false when the data ended first.
bool advance(DOCVIEW& dv, int& pos, int64_t k);
// Steps pos back one byte, moving the window back at its start; false at
// the text start.
bool step_back(DOCVIEW& dv, int& pos);
// Moves pos back k bytes; false (pos at the text start) when that passes it.
bool back_by(DOCVIEW& dv, int& pos, int64_t k);
// Makes pos at least k, so that the k bytes before it are in the buffer;
// false at the text start.
bool room_before(DOCVIEW& dv, int& pos, int k);

// Screen.
int text_rows(); // rows 2 .. R-1
void draw_from_top(DOCVIEW& dv);
void draw_screen(DOCVIEW& dv);
// Writes 80 cells of a built line from the left column.  In UTF-8 the
// line's bytes are laid out as characters first: one or two cells each,
// marks joined to the cell before.
void show_line(const DOCVIEW& dv, int row, const uint8_t* cells, int ncells);
// The UTF-8 bytes of a built line that fill the 80 cells from cell left:
// whole characters, a blank for each shown half of a wide character an
// edge cuts, never part of a sequence.
std::string visible_cells(const uint8_t* bytes, int n, int left);

// --dump: every page PgDn shows, from the first to the last, on standard output.
void dump_document(DOCVIEW& dv, int rows);

// Keys and mouse.
int mouse_key(DOCVIEW& dv);
int heading_zone_key(int zones, int col);
void scroll_key(DOCVIEW& dv, int key);
void key_loop(DOCVIEW& dv);

// The open document under a filter: header read, window filled, at the top.
void frame_load(DOCVIEW& dv, const DOCFILTER& f);
// The whole program: start, key loop, exit.
// The --help text of a document viewer: NAME shows WHAT documents; SIDEWAYS
// when Left and Right scroll.
std::string docview_help(const char* name, const char* what, bool sideways);
// A document viewer as the toolkit knows it; help lives as long as the program.
PROGRAM_DESC docview_program(const char* name, const char* help, bool bios_cursor);
[[noreturn]] void docview_main(DOCVIEW& dv, const DOCFILTER& f, int argc, char** argv);
