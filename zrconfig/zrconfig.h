// zrconfig: edits the configuration block carried inside the suite's files.
#pragma once
#include "viewer.h"
#include <cstdint>
#include <string>

enum : int {
    BLOCK_SIZE = 506,
    WINDOW_SIZE = 30000, // the block is looked for in the file's last 30000 bytes
    MARKER_LEN = 9,
    MARKER_TO_BLOCK = 10, // marker, one byte of any value, then the block
    SEQ_END = 255,        // sequence index that leaves the question sequence
};
extern const char MARKER[]; // "5quorvane"

// Offsets of the block's fields.
enum : int {
    OFF_START_DIR = 0,     // 67
    OFF_EDITOR_DIR = 68,   // 67
    OFF_EDITOR_NAME = 136, // 13
    OFF_VIEWER_DIR = 149,  // 67
    OFF_VIEWER_NAME = 217, // 13
    OFF_ARGS = 230,
    OFF_SORT = 231,
    OFF_EMS = 232,
    OFF_TREE_GRAPHICS = 233,
    OFF_PRINTER_SETUP = 234, // 70
    OFF_PRINTER_END = 305,   // 3
    OFF_WARN_MOVE = 308,
    OFF_WARN_COPY = 309,
    OFF_SAVE_TREE = 310,
    OFF_ROWS = 326,
    OFF_ZK_BLANK = 327,
    OFF_ZK_PARK = 328,
    OFF_PKZIP_DIR = 361, // 67
    OFF_LZH = 429,       // 74
    OFF_COMPATIBLE = 504,
    OFF_SPLIT = 505,
};

// Outcome of loading a file's block.
enum LOAD_RESULT { LOAD_OK, LOAD_MISSING, LOAD_WRONG_VERSION };

// A write of the last write set that failed, shown again once the set is done.
struct FAILED_WRITE {
    char name[13];
    int err;
};

// One run's state.
struct CONFIG {
    uint8_t window[WINDOW_SIZE]; // the file's last 30000 bytes (fewer for a short file)
    int window_len = 0;          // bytes that are really in the window
    int64_t window_start = 0;    // file position of window[0]
    int block_pos = -1;          // window offset of the block's first byte
    int handle = -1;             // file loaded last, open until stored or abandoned
    int read_only = 0;           // it could be opened for reading only: why not for writing (errno)
    char file_name[13] = "";     // bare name of that file
    uint8_t copy[BLOCK_SIZE];    // what every write of a write set takes

    std::string start_dir; // restored by Exit
    int start_attribute = 7;
    char choice = 0; // hot key of the menu
    const uint8_t* sequence = nullptr;
    int16_t index = 0; // into the sequence; may leave it (255, 256...)
    char save_answer = 'Y';
    bool insert = false;      // line editor's switch, kept from field to field
    int write_failures = 0;   // of the last write set
    FAILED_WRITE failed[8]{}; // the first eight of them, shown again after the set
};

// The loaded block, in place in the window.
inline uint8_t* block(CONFIG& cfg) { return cfg.window + cfg.block_pos; }
inline const uint8_t* block(const CONFIG& cfg) { return cfg.window + cfg.block_pos; }

// --- block.cpp: finding, loading and writing the block
// Window offset of the block after the first marker, or -1 when there is no
// marker or its block would not fit in the window.
int find_block(const uint8_t* window, int len);
// Reads the file's last WINDOW_SIZE bytes (all of a shorter file).
void read_window(int fd, uint8_t* window, int* len, int64_t* start);
// Writes exactly BLOCK_SIZE bytes at pos, all or none: when the write
// fails, the bytes there are put back as they were. 0, or why it failed (errno).
int write_block(int fd, int64_t pos, const uint8_t* bytes);
// The load every caller runs (the program, its tests, fuzz target and
// benchmark): the file's window read, then the block's offset in it (-1
// when there is none).
int locate_block(int fd, uint8_t* window, int* len, int64_t* start);
LOAD_RESULT load_block(CONFIG& cfg, const char* name);
bool store_block(CONFIG& cfg);
void close_block(CONFIG& cfg);
// The files a choice writes, in order; the first is the one edited.
const char* const* write_set_of(char choice);
const char* block_file_of(char choice);
void write_set(CONFIG& cfg);
[[noreturn]] void cant_find(const char* name);

// --- screen.cpp: small screen helpers
void clear_black(int top, int bottom); // character 0, attribute 0
void clear_black_all();
void write_at(int x, int y, const char* text);
void cursor_at(int x, int y); // absolute position
int highlight_attr();
int selection_attr();
void tone();
// Upper-cases a field of the block in place, stopping at its NUL.
void field_upper(uint8_t* field, int size);
// Length of a field's text: up to its NUL, at most size - 1.
int field_len(const uint8_t* field, int size);

// --- line_edit.cpp
int line_editor(CONFIG& cfg, char* text, int size, bool digits_only, bool control_codes);

// --- questions.cpp: screens 1 to 17
void question_screen(CONFIG& cfg, int number);
int yn_answer(int x, int y, uint8_t* field, const char* letters = "YN");
void apply_key(CONFIG& cfg, int key);

// --- help_texts.cpp
struct HELP_TEXT {
    int row;                  // first row of the text
    const char* const* lines; // ends with nullptr; "" is an empty row
};
const HELP_TEXT& help_text(int screen);
void show_help(int screen);

// --- colours.cpp
void colour_chart();
int colour_entry(CONFIG& cfg, int row, uint8_t* byte);
void colour_editor_zr(CONFIG& cfg);
void colour_editor_zk(CONFIG& cfg);
bool colour_mode(); // text modes 0 to 3: the colour set is shown and changed

// --- sequence.cpp
const uint8_t* sequence_of(char choice);
void sequence_loop(CONFIG& cfg);
void save_question(CONFIG& cfg);
void start_up(CONFIG& cfg);
[[noreturn]] void run_config(CONFIG& cfg);

// This program as the toolkit knows it.
extern const PROGRAM_DESC config_program;
