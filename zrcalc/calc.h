// zrcalc: one worksheet, one screen.  All state lives in one CALC, which
// the program owns and passes to the routines.
#pragma once
#include "viewer.h"
#include <cstddef>
#include <cstdint>
#include <string>

enum {
    WINDOW_SIZE = 40000,                  // the file window
    HALF_WINDOW = 20000,                  // the step it slides by
    NUM_COLS = 256,                       // columns A to IV
    DEFAULT_ROWS = 8192,                  // last row of a sheet whose dimensions say 0
    GRID_WIDTH = 76,                      // cell positions on a grid line (screen columns 5-80)
    LINE_SIZE = 1024,                     // a grid line: 76 shown, room for a wide cell's run-on
    SCRATCH_SIZE = 512,                   // one formatted value: a fixed format of 1e308 fits
    CHAR_BYTES = 16,                      // a character and three combining marks in UTF-8
    CONTENTS_SIZE = 80 * CHAR_BYTES + 64, // the contents line's bytes and a NUL
};

// In UTF-8 a grid position may hold a character of several bytes: its text
// as valid UTF-8 (an invalid byte as its code page 437 glyph, combining marks
// with the character they join).  A wide character's second position holds
// none (cells 0).
struct LINE_CHAR {
    uint8_t len;   // 0: the position is its byte on the line
    uint8_t cells; // 1, 2 for a wide character, 0 for the rest of one
    char bytes[CHAR_BYTES];
};
struct LINE_CHARS {
    LINE_CHAR at[LINE_SIZE];
};

// Record opcodes.
enum {
    OP_EOF = 1,
    OP_DIMENSIONS = 6,
    OP_WINDOW = 7,
    OP_COLWIDTH = 8,
    OP_BLANK = 12,
    OP_INTEGER = 13,
    OP_NUMBER = 14,
    OP_LABEL = 15,
    OP_FORMULA = 16,
    OP_PASSWORD = 75,
};

enum VARIANT { V_LOTUS, V_WR1, V_WQ1 };

// How scan_header ended.
enum HEADER_RESULT {
    HEADER_OK,
    HEADER_NO_CELL,
    HEADER_PASSWORD,
    HEADER_NO_MEMORY,
    HEADER_NO_DIMENSIONS,
    HEADER_NO_WINDOW
};

// fetch_record's two fit rules.
enum FETCH_MODE { FETCH_GRID, FETCH_CONTENTS };

// A cell record found by the index pass, other than column 0.
struct CELL_NODE {
    uint16_t col, row;
    int64_t offset; // file offset of the record's opcode
};

// One row: its column-0 record, then its other cells in column order.
struct ROW_ENTRY {
    int64_t head; // offset of the column-0 record, -1 for none
    size_t first; // its first node in calc.nodes (the next row's first ends it)
};

// A record brought into the window.
struct RECORD {
    int opcode;          // -1: not available
    const uint8_t* body; // inside the window
    int len;             // body bytes that lie inside the window
};

// Colours of the run.
struct CALC_COLOURS {
    int heading = 112, text = 31, box = 113, highlight = 79;
};

struct CALC {
    // the file
    int fd = -1;
    int64_t file_len = 0;
    VARIANT variant = V_LOTUS;
    // the window
    uint8_t* window = nullptr;
    int64_t window_base = 0; // from first_cell, a multiple of HALF_WINDOW
    int64_t first_cell = 0;  // absolute offset of the first cell record
    // the sheet
    uint8_t col_width[NUM_COLS];
    int last_col = 0, last_row = 0;
    ROW_ENTRY* row_table = nullptr; // last_row + 2 entries
    CELL_NODE* nodes = nullptr;
    size_t node_count = 0, node_cap = 0;
    // the view
    int rows = 25; // screen rows
    int top_row = 0, first_col = 0, right_col = 0, cur_line = 0, cur_col = 0;
    int repeat = 0;
    // the run's colours (from the command line or the defaults)
    CALC_COLOURS colours;
};

// Reader (file window, header scan, cell index).
VARIANT variant_of(char* name);        // upper-cases from the first '.' in place
void calc_reset(CALC& calc);           // frees everything, back to the start state (colours kept)
bool calc_open_fd(CALC& calc, int fd); // takes the file; allocates the window
void read_window(CALC& calc, int dest, int count);
void slide_window(CALC& calc, bool forward);
RECORD fetch_record(CALC& calc, int64_t offset, FETCH_MODE mode);
HEADER_RESULT scan_header(CALC& calc);
void index_cells(CALC& calc);
// The load of an open file (taken as calc_open_fd takes it): the header
// scan and the cell index, the window left at the first cell.  The one load
// the program, its tests, fuzz targets and benchmarks all run.
HEADER_RESULT read_sheet(CALC& calc, int fd);
void add_cell(CALC& calc, int row, int col, int64_t n);
// Bounded little-endian reads of a record body: bytes past len read as 0.
int body_u8(const uint8_t* body, int len, int i);
int body_u16(const uint8_t* body, int len, int i);
// Calls f(col, offset) for each record of row r in column order.
template <class F>
void each_cell(const CALC& calc, int r, F f) {
    if (!calc.row_table || r < 0 || r > calc.last_row) return;
    const ROW_ENTRY& e = calc.row_table[r];
    if (e.head >= 0 && !f(0, e.head)) return;
    for (size_t k = e.first; k < calc.row_table[r + 1].first; k++)
        if (!f(int(calc.nodes[k].col), calc.nodes[k].offset)) return;
}
int col_w(const CALC& calc, int c); // width of column c; 0 past IV

// Formatting of one cell into a grid line of LINE_SIZE positions.
void format_integer(char* line, int x, int width, const uint8_t* body, int len);
void format_number(char* line, int x, int width, const uint8_t* body, int len);
// In UTF-8 laid out by cells: the line gets each character's cell byte as
// the screen shows it, `chars` (when given) its text.
void format_label(char* line, int x, int width, const uint8_t* body, int len, VARIANT variant,
                  LINE_CHARS* chars = nullptr);
// The text of positions [from, from + count) of a line laid out in UTF-8,
// as UTF-8; a wide character cut by the end, or half overwritten, is a blank.
std::string line_utf8(const char* line, const LINE_CHARS& chars, int from, int count);
// A label's text without its prefix; returns its length.
int label_text(const uint8_t* body, int len, VARIANT variant, const uint8_t** text);
void insert_commas(char* text, int decimals, size_t cap);
struct DATE {
    long long year; // years since 1900
    int month;      // 1-12
    const char* name;
    long long day;
};
DATE serial_to_date(double v);
double body_double(const uint8_t* body, int len, int i);

// Grid.
void column_name(int c, char* out); // "A", "AB", "IV"
void compute_right_col(CALC& calc);
void build_heading(const CALC& calc, char* row80);
void build_grid_line(CALC& calc, int i, char* line,
                     LINE_CHARS* chars = nullptr);         // LINE_SIZE positions
void build_row_number(const CALC& calc, int i, char* out); // 16 bytes; the screen shows four
void build_contents_line(CALC& calc,
                         char* out); // CONTENTS_SIZE; in one-byte code pages at most 80 bytes
// read_sheet under the "Reading" box.
HEADER_RESULT load_sheet(CALC& calc, int fd);
void draw_frame(const CALC& calc, const char* name);
void redraw_grid(CALC& calc);
void draw_grid_line(CALC& calc, int i);
void show_cursor_cell(CALC& calc, bool on);
void draw_contents_line(CALC& calc);
int mouse_poll(CALC& calc);
void click_to_cell(CALC& calc, int col, int row);
// PgDn's move of the top row; false when the last row is already in view.
bool next_page(CALC& calc);
void act_on_key(CALC& calc, int key);
void key_loop(CALC& calc);

// Text out: the sheet as CSV (shown or raw values), the grid pages as text.
void export_csv(CALC& calc, bool raw);
void dump_grid(CALC& calc);

// This program as the toolkit knows it.
extern const PROGRAM_DESC calc_program;
