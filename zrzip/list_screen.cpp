// Start-up, the list screen and moving through it.
#include <algorithm>
#include <cstring>
#include "conio.h"
#include "files.h"
#include "mouse.h"
#include "video.h"
#include "viewer.h"
#include "zrzip.h"

namespace {

// The key bar; the F9 field and the hot letters are laid over it.
const char key_bar[] = "Esc EXIT \xB3\x11\xC4\xC4\xD9 VIEW\xB3"
                       "F2  ELETE\xB3"
                       "F6 MAR   \xB3"
                       "F7  UN IT\xB3"
                       "F8   RINT\xB3         \xB3"
                       "F10  TRACT";
static_assert(sizeof key_bar == 81, "the key bar fills row 1");

struct HOT_LETTER {
    int col;
    char letter;
};
const HOT_LETTER hot_letters[] = {{24, 'D'}, {37, 'K'}, {44, 'R'}, {55, 'P'}, {75, 'X'}};

const char TRACK = char(176);

void put_cell(int col, int row, char c, int attr) {
    video.attribute = uint8_t(attr);
    put_st(col, row, &c, 1);
}

void draw_key_bar(const ZRZIP& zz) {
    video.attribute = uint8_t(zz.heading_color);
    put_st(1, 1, key_bar, 80);
    put_st(61, 1, zz.crc_view ? "F9 PAT   " : "F9  RC   ", 9);
    for (const HOT_LETTER& h : hot_letters) put_cell(h.col, 1, h.letter, zz.hot_color);
    if (zz.crc_view)
        put_cell(67, 1, 'H', zz.hot_color);
    else
        put_cell(64, 1, 'C', zz.hot_color);
}

// The archive's name as passed, on the bottom row.
void draw_bottom_row(const ZRZIP& zz) {
    char row[80];
    memset(row, ' ', sizeof row);
    memcpy(row, zz.archive.data(), std::min<size_t>(zz.archive.size(), 80));
    video.attribute = uint8_t(zz.heading_color);
    put_st(1, zz.rows, row, 80);
}

void draw_scroll_bar(const ZRZIP& zz) {
    put_cell(80, 2, char(30), zz.alert_attr);
    put_cell(80, zz.rows - 1, char(31), zz.alert_attr);
    for (int r = 3; r <= zz.rows - 2; r++) put_cell(80, r, TRACK, zz.heading_color);
}

// The last index shown on the page.
int last_shown(const ZRZIP& zz) { return std::min(zz.last_entry, zz.top_entry + zz.visible); }

} // namespace

void zrzip_start(ZRZIP& zz, int argc, char** argv) {
    viewer_args();
    zz.words.assign(argv, argv + argc);
    zz.archive = argc > 1 ? argv[1] : "";
    if (argc > 7 && uint8_t(argv[7][0]) > ' ') zz.work_dir = argv[7];
    zz.home_dir = program_dir();
    zz.thumb_row = 3;
    zz.top_entry = zz.cur_entry = zz.crc_view = 0;

    zz.heading_color = viewer.heading_color;
    zz.text_color = viewer.text_color;
    zz.hot_color = viewer.fifth_color;
    zz.select_color = viewer.sixth_color;
    zz.alert_attr = video.currmode >= 4 && video.currmode <= 7 ? 7 : 79;
    // A row count too small for a list falls back to the screen's.
    if (video.screenheight < 5) {
        video.screenheight = uint8_t(std::max(display_rows(), 5));
        con::window(1, 1, 80, video.screenheight);
    }
    zz.rows = video.screenheight;
    zz.visible = zz.rows - 3;

    cur_off();
    if (int code = read_zip(zz)) {
        message_box(zz, code, true);
        cur_norm();
        std::string why = zip_messages[code];
        why.erase(0, why.find_first_not_of(' '));
        why.erase(why.find_last_not_of(' ') + 1);
        if (!zz.open_error.empty()) why = zz.open_error; // the system's reason
        zr_error("zrzip: " + zz.archive + ": " + why);
        zr_exit(255);
    }
    redraw_all(zz);
}

void redraw_all(ZRZIP& zz) {
    con::window(1, 1, 80, zz.rows);
    con::textattr(zz.text_color);
    con::clrscr();
    draw_bottom_row(zz);
    draw_key_bar(zz);
    draw_scroll_bar(zz);
    update_thumb(zz);
    draw_list(zz);
}

void show_entry(const ZRZIP& zz, int index, int attr) {
    char line[81];
    format_entry(zz, index, line);
    // Column 79 is the last the list may use: never the scroll bar.
    int n = std::min<int>(int(strlen(line)), 78);
    video.attribute = uint8_t(attr);
    const int y = index - zz.top_entry + 2;
    put_st(2, y, line, n);
    // Names in their own characters: UTF-8 ones whatever the code page,
    // the others in the one in use.
    std::string base, dir;
    int codepage;
    if (name_parts(zz, index, base, dir, codepage)) {
        put_file_field(3, y, base.data(), int(base.size()), int(NAME_FIELD), codepage);
        if (zz.crc_view == 0)
            put_file_field(59, y, dir.data(), int(dir.size()), int(PATH_FIELD), codepage);
    }
}

void draw_list(const ZRZIP& zz) {
    hide_cursor();
    for (int i = zz.top_entry; i <= last_shown(zz); i++) show_entry(zz, i, zz.text_color);
    show_entry(zz, zz.cur_entry, zz.select_color);
    show_cursor();
}

void move_thumb(ZRZIP& zz, int row) {
    put_cell(80, zz.thumb_row, TRACK, zz.heading_color);
    put_cell(80, row, TRACK, zz.alert_attr);
    zz.thumb_row = row;
}

void update_thumb(ZRZIP& zz) {
    int row = 3;
    if (zz.last_entry > zz.visible)
        row = 3 + (zz.visible - 2) * zz.top_entry / (zz.last_entry - zz.visible);
    move_thumb(zz, row);
}

void move_to(ZRZIP& zz, int index) {
    if (index == zz.cur_entry) return;
    // The driver here never moves the pointer by itself, so there is no
    // position to remember and put back around the rewrite.
    hide_cursor();
    show_entry(zz, zz.cur_entry, zz.text_color);
    if (index < zz.top_entry || index > zz.top_entry + zz.visible) {
        int diff = index - zz.cur_entry;
        if (diff >= -5 && diff <= 5) {
            // Row by row: the key bar, bottom row and scroll bar stay.
            video.attribute = uint8_t(zz.text_color);
            for (int k = 0; k < diff && zz.top_entry + zz.visible < zz.last_entry; k++) {
                scr_win(6, 1, 1, 2, 79, zz.rows - 1);
                zz.top_entry++;
                show_entry(zz, zz.top_entry + zz.visible, zz.text_color);
            }
            for (int k = 0; k > diff && zz.top_entry > 0; k--) {
                scr_win(7, 1, 1, 2, 79, zz.rows - 1);
                zz.top_entry--;
                show_entry(zz, zz.top_entry, zz.text_color);
            }
        } else {
            zz.top_entry = index + zz.visible < zz.last_entry ? index : zz.last_entry - zz.visible;
            draw_list(zz);
        }
    }
    zz.cur_entry = index;
    show_entry(zz, zz.cur_entry, zz.select_color);
    show_cursor();
    update_thumb(zz);
}

void jump_to(ZRZIP& zz, int index) {
    if (zz.last_entry < zz.visible)
        zz.top_entry = 0;
    else
        zz.top_entry = index + zz.visible > zz.last_entry ? zz.last_entry - zz.visible : index;
    zz.cur_entry = index;
    draw_list(zz);
}

void rewrite_marks(const ZRZIP& zz) {
    for (int i = zz.top_entry; i <= last_shown(zz); i++)
        put_cell(2, i - zz.top_entry + 2, char(zz.entry_table[size_t(i)].mark),
                 i == zz.cur_entry ? zz.alert_attr : zz.text_color);
}
