// zrdbf: a dBASE table shown read-only as a browse screen of records and
// as the list of its fields.  One DBF_STATE per run holds everything.
#pragma once
#include "viewer.h"
#include <cstdint>
#include <string>

constexpr int DBF_HEADER = 12; // header bytes read
constexpr int DBF_DESC = 32;   // bytes per field descriptor
constexpr int DBF_BUF_BYTES = 65535;
constexpr int DBF_MAX_FIELDS = (65535 - 32) / DBF_DESC; // what a 16-bit header length can hold
constexpr int DBF_MAX_SHOWN = 40; // fields side by side on 80 columns (3 each at least)
constexpr int MEMO_MAX = 1 << 20; // longest memo text exported; the rest is cut

enum DBF_OPEN { DBF_OK, DBF_NO_FILE, DBF_SHORT, DBF_BAD_VERSION, DBF_BAD_RECLEN, DBF_NO_MEMORY };

struct DBF_STATE {
    // The file and its names.
    int fd = -1;
    std::string given;      // the argument as typed, for messages
    std::string arg;        // the argument, ".DBF" added when it has no ".", upper-cased
    std::string shown_name; // the part after the last '\' or '/'
    int64_t file_size = 0;
    int open_errno = 0; // why the file could not be opened or read

    // Header.
    uint8_t version = 0, upd_year = 0, upd_month = 0, upd_day = 0;
    uint32_t num_recs = 0;
    uint16_t header_len = 0, rec_len = 0;

    // Field descriptors, 32 bytes each, and each field's place in a record.
    int num_fields = 0;
    uint8_t* fields = nullptr;
    uint32_t field_pos[DBF_MAX_FIELDS] = {};

    // Record buffer.
    uint8_t* rec_buf = nullptr;
    uint32_t recs_per_buf = 0;
    uint32_t buf_first = 0;
    uint32_t buf_count = 0;
    uint32_t file_recs = 0; // whole records the file really holds

    // The memo file, when the table has memo fields.
    int memo_fd = -1;
    std::string memo_name; // as found, or the one looked for
    bool memo_fpt = false; // FoxPro layout
    uint32_t memo_block = 512;

    // Browse view.
    uint32_t top_rec = 0, next_rec = 0;
    int first_field = 0, last_field = 0;
    int field_x[DBF_MAX_SHOWN] = {}; // column of the separator of first_field + i

    // Structure view.
    int struct_first = 0;

    // Screen.
    int rows = 25;
    int heading_color = 112, text_color = 31;
    int browse_mode = 1;
    int mouse_repeat = 0;
    bool have_mouse = false;
};

// --- table.cpp: the file ---
// ".DBF" appended when the argument holds no ".", then upper-cased.
void prepare_name(DBF_STATE& st, const std::string& argument);
// Opens st.arg as changed names are opened; DBF_NO_FILE when it cannot.
DBF_OPEN open_table(DBF_STATE& st, const std::string& argument);
// Header, descriptors and record buffer from an open descriptor.
DBF_OPEN read_table(DBF_STATE& st, int fd);
// The code page a dBASE language driver byte names (437 for none or unknown).
int ldid_codepage(uint8_t ldid);
// What went wrong, for the line on standard error.
std::string open_failure(const DBF_STATE& st, DBF_OPEN why);
void close_table(DBF_STATE& st);
void load_records(DBF_STATE& st);
// Record n in the buffer (read in when needed); nullptr when the file ends before it.
const uint8_t* fetch_record(DBF_STATE& st, uint32_t n);

// Descriptor fields.
int field_name_len(const DBF_STATE& st, int i); // up to 10
const char* field_name(const DBF_STATE& st, int i);
uint8_t field_type(const DBF_STATE& st, int i);
int field_len(const DBF_STATE& st, int i);
int field_dec(const DBF_STATE& st, int i);

// --- memo.cpp: the memo file ---
bool has_memo_field(const DBF_STATE& st);
// Finds the memo file beside the table (any case) in dir; memo_fd stays -1 when missing.
void open_memo(DBF_STATE& st, const std::string& dir);
// Takes an open memo file of the layout given; its header gives the block size.
void memo_attach(DBF_STATE& st, int fd, bool fpt);
void close_memo(DBF_STATE& st);
// The block number a memo field holds (0: none).
uint32_t memo_block_number(const uint8_t* field, int len);
// The text of the memo at the block; empty when there is none.
void memo_text(DBF_STATE& st, uint32_t block, std::string& out);

// --- export.cpp: text out ---
void export_csv(DBF_STATE& st, bool raw, bool deleted);
void dump_browse(DBF_STATE& st);

// --- layout.cpp: what the screens show, as text ---
// Places the fields from first_field on: field_x and last_field.
void layout_fields(DBF_STATE& st);
// Field i of a record as the browse line shows it, at most `room` bytes
// (text holds 10 at least); its length.
int field_text(const DBF_STATE& st, int i, const uint8_t* rec, char* text, int room);
// Cells of field i's name on the heading row and of its value on a record
// line, the field's separator standing at column x.
int name_cells(const DBF_STATE& st, int i, int x);
int value_cells(const DBF_STATE& st, int i, int x);
// Record n as its browse line (80 bytes, code page 437).
void record_line(const DBF_STATE& st, uint32_t n, const uint8_t* rec, char line[80]);
// Ctrl+Right: the first field that brings the last one into view.
int ctrl_right_first(const DBF_STATE& st);
const char* type_name(uint8_t type);
// One line of the structure list (field i); returns its length.  The
// field's name starts STRUCT_NAME_AT bytes in.
constexpr int STRUCT_NAME_AT = 7;
int structure_line(const DBF_STATE& st, int i, char* out, int size);
// The record count line (80 bytes) with the name given.
void count_line(const DBF_STATE& st, const std::string& name, char line[80]);

// --- browse.cpp: the frame and the browse screen ---
void draw_frame_dbf(DBF_STATE& st, const std::string& name);
void draw_menu_bar(DBF_STATE& st);
// Rows 2 and 3 of the browse screen: "Rec no" and the field names, the rule.
void heading_lines(const DBF_STATE& st, char row2[80], char row3[80]);
void draw_headings(DBF_STATE& st);
void draw_records(DBF_STATE& st);
void draw_record(DBF_STATE& st, int line, uint32_t n);
void browse_key(DBF_STATE& st, int key);
// Rows top..bottom blank in the text colour.
void clear_rows(DBF_STATE& st, int top, int bottom);
int page_lines(const DBF_STATE& st);

// --- structure.cpp: the structure screen ---
void draw_structure(DBF_STATE& st);
void structure_key(DBF_STATE& st, int key);
int struct_page(const DBF_STATE& st);

// --- run.cpp: start, key loop, leaving ---
// The mouse zone under a click on the menu bar (column from 1), 0 for none.
int menu_zone(int col);
// The records of a table that was read, or its structure when it has none.
void first_screen(DBF_STATE& st);
int zrdbf_main(int argc, char** argv);

// This program as the toolkit knows it.
extern const PROGRAM_DESC dbf_program;
