// zrzip: the member list of one ZIP archive, and the work handed to the
// archivers.  All program state lives in one ZRZIP record: main owns it and
// hands it to every routine that uses it.
#pragma once
#include "viewer.h"
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One member as the list knows it.
struct zip_entry {
    char name[17];   // base name in code page 437, at most 16 characters:
                     // one more than the list shows tells a longer name
    uint16_t attrib; // low 16 bits of the external attributes
    uint16_t method;
    uint16_t date; // MS-DOS packed date
    uint16_t time; // MS-DOS packed time
    uint64_t size; // uncompressed, from the zip64 field where it needs one
    uint32_t crc;
    char path[71];  // directory without the final '/', or " "
    uint8_t mark;   // MARKED or UNMARKED, shown in the first column
    size_t central; // offset of its entry in the central directory
};

enum : uint8_t { MARKED = 0x10, UNMARKED = 0xFF };

// Rectangles saved under boxes: two bytes a cell, room for a whole screen.
constexpr int SAVE_SIZE = 2 * 80 * 256;
using SAVE_AREA = uint8_t[SAVE_SIZE];

struct ZRZIP {
    // Command line.
    std::vector<std::string> words; // all words, word 0 the program
    std::string archive;            // word 1, exactly as passed
    std::string work_dir;           // word 7 when it starts above a blank
    std::string home_dir;           // directory of zrzip's own file

    // Member table.
    std::vector<zip_entry> entry_table;
    int last_entry = -1;                     // member count - 1
    std::vector<uint8_t> cdir;               // the central directory as read
    uint64_t cdir_size = 0, cdir_offset = 0; // offset: where it was found
    // Why the archive could not be read, when the message table has no word for it.
    std::string open_error;

    // Screen and list.
    int rows = 25;
    int visible = 22; // rows - 3
    int top_entry = 0, cur_entry = 0;
    int thumb_row = 3;
    int crc_view = 0;
    int heading_color = 112, text_color = 31, hot_color = 113, select_color = 79;
    int alert_attr = 79;
    bool mouse_present = false;

    // Dialogs.
    int insert_mode = 0; // line editor: 0 overwrite, 1 insert
    int repeat_flag = 0; // held-button repeat of the mouse poll
    char search_text[13] = {};
    int match_index = 0;

    SAVE_AREA screen_save = {}; // the whole screen; extraction and deletion boxes
    SAVE_AREA args_save = {};   // the arguments box over the extraction box
    SAVE_AREA search_save = {};
    SAVE_AREA print_save = {};

    // Work on members through the archivers.
    std::string start_dir;  // current when the first command ran
    std::string work_area;  // private directory for viewing and running
    std::string list_file;  // the last list file built
    bool set_aside = false; // a file of the member's name is "zr$$$"
    char target_dir[60] = {};
    char extra_args[29] = {};
    std::string file_spec;
};

// Mouse poll modes: which clicks mean what in each dialog.
enum {
    MODE_NONE = 0,
    MODE_EXTRACT_MENU = 10,
    MODE_MARK_MENU = 16,
    MODE_DELETE = 102,
    MODE_LIST = 104,
    MODE_EXTRACT = 105,
    MODE_SEARCH = 126,
};

// Directory reader.
extern const char* const zip_messages[9];
// One central directory entry whose fixed header and name lie whole within
// the directory's size bytes.
struct CENTRAL_ENTRY {
    const uint8_t* header;
    const uint8_t* name;
    uint32_t name_len;
    uint32_t extra_len; // as far as it lies within the directory
    size_t next;        // offset of the entry after it
};
// The entry at offset p; false where none stands whole there.
bool central_entry(const uint8_t* cd, size_t size, size_t p, CENTRAL_ENTRY& e);
const char* method_name(unsigned method);
int read_zip(ZRZIP& zz);
char* format_entry(const ZRZIP& zz, int index, char* line); // line: at least 81 characters
// A name as stored, where the record's code page 437 fields do not show it
// as it is: its base, its directory (" " for none) and the code page of its
// bytes, UTF-8 for a name flagged so, else the one in use.  False for the
// others: unflagged names while the code page is 437.
bool name_parts(const ZRZIP& zz, int index, std::string& base, std::string& dir, int& codepage);
// Text for a field of `width` cells: a longer one keeps its first
// width - 1 characters and ends in a chevron, so long names that differ
// early stay apart.
std::string field(const char* text, size_t width);
constexpr size_t NAME_FIELD = 15, PATH_FIELD = 19;

// Boxes, menus, mouse poll, line editor.
void draw_box(const ZRZIP& zz, int x1, int y1, int x2, int y2, bool shadow);
void open_box(const ZRZIP& zz, uint8_t* save, int x1, int y1, int x2, int y2, bool shadow);
// Restores what a box covered: with a shadow, (x1, y1) to (x2 + 2, y2 + 1).
void close_box(const ZRZIP& zz, const uint8_t* save, int x1, int y1, int x2, int y2);
void message_box(ZRZIP& zz, int code, bool fatal);
// One message over "[ Press Any Key To Continue ]", closed by a key or a
// click; over_message, when given, draws over the message before the wait.
void press_any_key(const char* msg, const std::function<void()>& over_message = {});
int popup_menu(ZRZIP& zz, int x1, int y1, int x2, int y2, const char* hot, int count, int mode,
               const char* const* items);
int poll_mouse(ZRZIP& zz, int mode);
// A click in the mode's zones, else the next key.
int next_key(ZRZIP& zz, int mode);
// Text for the console's character output: the bytes it would act on
// (bell, backspace, line ends: a member's name may hold them) become '?',
// any other control byte shows as its glyph.
std::string cell_text(std::string text);
// Text at (x, y) of the current window in attribute attr, as cell_text.
void put_text(int x, int y, const std::string& text, int attr);
// The member's base name laid over `width` cells from (x, y) of the screen,
// where a box's text has its record name: in its code page (see name_parts),
// as cell_text treats it, ending in a chevron when longer.  Nothing where the
// record's name shows it as it is.
void put_member_name(const ZRZIP& zz, int index, int x, int y, int width, int attr);
// The record's name for a box's text: the stored base in code page 437, one
// character a cell for a name in UTF-8 (put_member_name lays it over).
std::string record_base(const ZRZIP& zz, int index, const std::string& base);
// "[    Enter for OK    ]" and "[  Escape to CANCEL  ]" on row y of a box.
void ok_cancel_buttons(const ZRZIP& zz, int y);
int edit_line(ZRZIP& zz, char* text, int length, int mode, const char* enders);

// List screen.
void zrzip_start(ZRZIP& zz, int argc, char** argv);
void redraw_all(ZRZIP& zz);
void draw_list(const ZRZIP& zz);
void show_entry(const ZRZIP& zz, int index, int attr);
void move_to(ZRZIP& zz, int index);
void jump_to(ZRZIP& zz, int index);
void update_thumb(ZRZIP& zz);
void move_thumb(ZRZIP& zz, int row);
void rewrite_marks(const ZRZIP& zz);
void run_command(ZRZIP& zz, int code);
void mark_menu(ZRZIP& zz);
void print_list(ZRZIP& zz);
void main_loop(ZRZIP& zz);

// Incremental search.
bool search_start_char(int c);
void file_search(ZRZIP& zz, int first);

// Work on members through the archivers.
void view_member(ZRZIP& zz);
void run_member(ZRZIP& zz);
void extract_menu(ZRZIP& zz);
void extract_members(ZRZIP& zz, int choice);
void delete_members(ZRZIP& zz);

// This program as the toolkit knows it.
extern const PROGRAM_DESC zip_program;
