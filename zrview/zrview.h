// zrview: one file shown as text or as a hex dump through a 32,678-byte
// window that moves half its size at a time.
#pragma once
#include "viewer.h"
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

constexpr int BUF_SIZE = 32678; // the window on the file
constexpr int HALF = 16339;     // one move of the window

// Where each screen page starts: the buffer offset as it stood when the
// start was recorded (the paging rules read these), and the file position,
// which puts the window back on the right bytes however far a page reaches.
// One word a page.  Memory stays bounded whatever the file: the table holds
// a run of pages around the last one recorded, and every stride-th page as
// a checkpoint (the stride doubles when the checkpoints fill their cap); a
// page that neither holds is walked again from the checkpoint before it
// (page_entry).
struct PAGE_TABLE {
    static constexpr uint64_t POS_MASK = (uint64_t(1) << 48) - 1;
    static constexpr size_t RUN_MAX = 65536;   // 512 KB
    static constexpr size_t MARKS_MAX = 32768; // 256 KB
    std::deque<uint64_t> run;                  // pages run_first ..
    int64_t run_first = 0;
    std::vector<uint64_t> marks; // pages 0, stride, 2 * stride, ...
    int64_t stride = 64;

    static int offset_of(uint64_t e) { return int(e >> 48); }
    static int64_t pos_of(uint64_t e) { return int64_t(e & POS_MASK); }
    bool has(int64_t k) const {
        return (k >= run_first && k - run_first < int64_t(run.size())) ||
               (k % stride == 0 && k / stride < int64_t(marks.size()));
    }
    uint64_t entry(int64_t k) const // k must be held
    {
        if (k >= run_first && k - run_first < int64_t(run.size()))
            return run[size_t(k - run_first)];
        return marks[size_t(k / stride)];
    }
    // The run restarts at page k, which must be held.
    void restart(int64_t k) {
        uint64_t e = entry(k);
        run.assign(1, e);
        run_first = k;
    }
    void clear() {
        run.clear();
        run_first = 0;
        marks.clear();
        stride = 64;
    }
    void set(int64_t k, int offset, int64_t pos) {
        const uint64_t e = uint64_t(offset) << 48 | (uint64_t(pos) & POS_MASK);
        if (k == 0) // page 0 starts a new walk of the file
            clear();
        if (k < run_first || k > run_first + int64_t(run.size())) {
            run.clear();
            run_first = k;
        }
        if (k == run_first + int64_t(run.size()))
            run.push_back(e);
        else
            run[size_t(k - run_first)] = e;
        if (run.size() > RUN_MAX) {
            run.pop_front();
            run_first++;
        }
        if (k % stride == 0) {
            size_t m = size_t(k / stride);
            if (m < marks.size())
                marks[m] = e;
            else if (m == marks.size())
                marks.push_back(e);
            if (marks.size() > MARKS_MAX) {
                for (size_t i = 0; 2 * i < marks.size(); i++) marks[i] = marks[2 * i];
                marks.resize((marks.size() + 1) / 2);
                stride *= 2;
            }
        }
    }
};

// One view's state; the program owns one and hands it to every routine.
// buffer points into storage, so a view is never copied.
struct ZRVIEW {
    ZRVIEW() = default;
    ZRVIEW(const ZRVIEW&) = delete;
    ZRVIEW& operator=(const ZRVIEW&) = delete;

    int handle = -1;
    int64_t len = 0; // file length, taken once at start
    // The window sits in its storage so that the upper half, where every
    // forward move reads, starts on a cache line (the kernel copies faster).
    alignas(64) uint8_t storage[BUF_SIZE + 64] = {};
    uint8_t* buffer = storage + (64 - HALF % 64) % 64;
    uint8_t* bufa = buffer;        // lower half
    uint8_t* bufb = buffer + HALF; // upper half
    int64_t file_offset = 0;       // file position of buffer[0]
    int64_t moves = 0;             // window moves and fills, counted for End's key checks
    int char_no = 0;               // position inside buffer
    PAGE_TABLE page;
    int64_t cur_page = 0;
    int row = 0; // lines of cur_page scrolled off the top
    int left_col = 0;
    int wrapped = 1;
    int wrap_col = 80;
    int ascii = 1;        // 1 text, 0 hex
    int display_flag = 1; // 0: page drawing only walks the file
    int heading_color = 112;
    int text_color = 31;
    int rows = 25;         // screenheight as the view uses it
    int repeat = 0;        // auto-repeat flag for chk_rpts
    const char* name = ""; // word 1, exactly as passed
    bool dump = false;     // lines go to standard output, not the screen
    // Search: the text last looked for, and the match shown (len 0: none).
    char find_text[80] = {};
    int64_t found_at = 0;
    int found_len = 0;
    bool footer_note = false; // a message covers the file name
    int64_t hex_top = 0;      // file position of the hex screen's first row
};

// Texts in code page 437 (0xB3 is the vertical line, 0xC4 the horizontal,
// 0x11 and 0x10 the left and right arrowheads).
extern const char TEXT_HEADING[];  // 60 characters
extern const char HEX_HEADING[];   // 80 characters
extern const char HEX_COLUMNS[];   // 80 characters
extern const char WRAP_ON_LABEL[]; // 19 characters, written as 20 cells
extern const char WRAP_OFF_LABEL[];

// The window.
void read_file(ZRVIEW& zv, uint8_t* buf, int size);
void next_clump(ZRVIEW& zv, int direction);
void place_window(ZRVIEW& zv, int64_t new_offset);
// At end of file: the position has reached the length taken at start.
inline bool at_eof(const ZRVIEW& zv) { return zv.file_offset + zv.char_no >= zv.len; }

// Lines and pages.
// One line from char_no on; returns columns taken.  hit (80 flags), when
// given, marks the cells that show the match found.
int build_line(ZRVIEW& zv, char cells[80], bool* hit = nullptr);
// A line of file text in UTF-8: the bytes put_file shows in 80 cells (a
// cell holds a character and up to three marks on it).
struct LINE_TEXT {
    char bytes[80 * 16];
    int len = 0;
};
int build_line_utf8(ZRVIEW& zv, LINE_TEXT& text, bool* hit = nullptr);
void walk_lines(ZRVIEW& zv, int count); // build_line's steps for count lines, no cells
void show_line(ZRVIEW& zv, int line, int flag);
void mark_cells(const ZRVIEW& zv, int line, const char* cells, const bool* hit);
inline bool in_found(const ZRVIEW& zv, int64_t pos) {
    return pos >= zv.found_at && pos - zv.found_at < zv.found_len;
}
// The select attribute: the text colour reversed, without blink.
inline int select_color(const ZRVIEW& zv) {
    return (zv.text_color & 0x07) << 4 | (zv.text_color >> 4 & 0x0F);
}
void full_screen(ZRVIEW& zv);
void set_page(ZRVIEW& zv, int64_t k);
// Page k's entry and its parts; a page the table no longer holds is walked
// again from the checkpoint before it, the window left as it was.
uint64_t page_entry(ZRVIEW& zv, int64_t k);
inline int page_offset(ZRVIEW& zv, int64_t k) { return PAGE_TABLE::offset_of(page_entry(zv, k)); }
inline int64_t page_pos(ZRVIEW& zv, int64_t k) { return PAGE_TABLE::pos_of(page_entry(zv, k)); }
void seek_page(ZRVIEW& zv);

// Navigation.
void view_at_start(ZRVIEW& zv); // first byte, first page and row, no sideways scroll; nothing drawn
void home(ZRVIEW& zv);
void page_down(ZRVIEW& zv);
void page_up(ZRVIEW& zv);
void line_dn(ZRVIEW& zv);
void line_up(ZRVIEW& zv);
void end_key(ZRVIEW& zv);
// PgDn without drawing while the next page starts at or before upto and the
// file goes on; false when Esc stopped the walk.
bool walk_pages(ZRVIEW& zv, int64_t upto);
void scroll_left(ZRVIEW& zv);
void scroll_right(ZRVIEW& zv);

// Heading, footer and wrap switch.
void mouse_heading(ZRVIEW& zv);
void footer(ZRVIEW& zv);                      // the file name on the last row
void show_note(ZRVIEW& zv, const char* text); // a message there instead, until the next key
void wrap_menu(const ZRVIEW& zv);
void wrap_switch(ZRVIEW& zv);

// Hex mode.
void hex_screen(ZRVIEW& zv);
void hex_page_up(ZRVIEW& zv);
void switch_mode(ZRVIEW& zv);

// Search.
struct PATTERN {
    uint8_t bytes[79];
    int len = 0;
    bool fold = false; // ASCII letters match in either case
};
bool parse_pattern(const char* text, bool hex, PATTERN& p);
int64_t match_in(const uint8_t* buf, size_t n, const PATTERN& p, size_t from);
int64_t find_forward(ZRVIEW& zv, const PATTERN& p, int64_t from); // -1 none, -2 stopped by Esc
int64_t find_backward(ZRVIEW& zv, const PATTERN& p,
                      int64_t limit); // last match starting before limit
int64_t top_pos(ZRVIEW& zv);
void show_text_at(ZRVIEW& zv, int64_t pos);
void show_hex_at(ZRVIEW& zv, int64_t pos);
void search(ZRVIEW& zv, int direction);
void search_prompt(ZRVIEW& zv);

// Mouse and printing.
int heading_key(const ZRVIEW& zv, int col);
int mouse_move(ZRVIEW& zv, unsigned char* scan);
void print_file(const ZRVIEW& zv);

// The main loop and one key's work.
void do_key(ZRVIEW& zv, int k);
void switch_utf8(ZRVIEW& zv); // u
void display_more(ZRVIEW& zv);
// A stream's bytes (up to limit) in a private unlinked copy; its descriptor.
int copy_stream(int in, const char* name, int64_t limit);
// Fresh state for a file already open: len, the window, page 0.
void view_open(ZRVIEW& zv, int fd, const char* name, int rows, int heading_color, int text_color);
// --dump: every text page from the first to the last on standard output.
void dump_pages(ZRVIEW& zv);

// This program as the toolkit knows it.
extern const PROGRAM_DESC view_program;
