// Question screens 1 to 17: a help text, then the answers taken into the block.
#include "zrconfig.h"

#include <cstring>

#include "conio.h"
#include "keys.h"
#include "video.h"

// Ending keys: Enter or Down next, Up previous, F10 leaves the sequence.
void apply_key(CONFIG& cfg, int key) {
    if (key == K_ENTER || key == K_DOWN)
        cfg.index++;
    else if (key == K_UP)
        cfg.index--;
    else if (key == K_F10)
        cfg.index = SEQ_END;
}

static bool ending(int key) {
    return key == K_ENTER || key == K_DOWN || key == K_UP || key == K_F10;
}

int yn_answer(int x, int y, uint8_t* field, const char* letters) {
    video.attribute = uint8_t(highlight_attr());
    for (;;) {
        put_st(x, y, reinterpret_cast<const char*>(field), 1);
        cursor_at(x, y);
        unsigned char scan;
        int key = bgetch(&scan);
        int up = key >= 'a' && key <= 'z' ? key - 32 : key;
        if (up > 0 && up < 128 && strchr(letters, up)) {
            *field = uint8_t(up);
            put_st(x, y, reinterpret_cast<const char*>(field), 1);
        }
        if (ending(key)) return key;
    }
}

// A field's text in the current attribute, through the console output.
static void write_field(int x, int y, const uint8_t* field, int size) {
    char text[80];
    int n = field_len(field, size);
    memcpy(text, field, size_t(n));
    text[n] = 0;
    write_at(x, y, text);
}

static void write_byte(int x, int y, const uint8_t* byte) {
    put_st(x, y, reinterpret_cast<const char*>(byte), 1);
}

// A line field edited at (x, y), then shown again plainly and upper-cased.
static int path_field(CONFIG& cfg, int x, int y, int offset, int size) {
    cursor_at(x, y);
    int key = line_editor(cfg, reinterpret_cast<char*>(block(cfg) + offset), size, false, false);
    con::textattr(7);
    write_field(x, y, block(cfg) + offset, size);
    field_upper(block(cfg) + offset, size);
    con::clreol();
    return key;
}

// A program name field edited at (x, y) and upper-cased in the block; the
// screen keeps it as typed.
static int name_field(CONFIG& cfg, int x, int y, int offset) {
    cursor_at(x, y);
    int key = line_editor(cfg, reinterpret_cast<char*>(block(cfg) + offset), 13, false, false);
    field_upper(block(cfg) + offset, 13);
    return key;
}

static void copy_field(CONFIG& cfg, int to, int from, int size) {
    int n = field_len(block(cfg) + from, size);
    memmove(block(cfg) + to, block(cfg) + from, size_t(n));
    block(cfg)[to + n] = 0;
}

static void screen_start_dir(CONFIG& cfg) {
    int key = path_field(cfg, 10, 12, OFF_START_DIR, 67);
    // An empty viewer means the suite's own, in the start-up directory.
    if (block(cfg)[OFF_VIEWER_NAME] <= 32) {
        memcpy(block(cfg) + OFF_VIEWER_NAME, "ZRVIEW.EXE", 11);
        copy_field(cfg, OFF_VIEWER_DIR, OFF_START_DIR, 67);
    }
    if (key != K_UP) apply_key(cfg, key);
}

static void yn_screen(CONFIG& cfg, int px, int py, const char* prompt, int x, int y, int offset) {
    if (prompt) write_at(px, py, prompt);
    apply_key(cfg, yn_answer(x, y, block(cfg) + offset));
}

static void screen_editor(CONFIG& cfg) {
    write_at(1, 12, "         Please enter the filename of the text editor:");
    write_field(10, 13, block(cfg) + OFF_EDITOR_NAME, 13);
    int key = path_field(cfg, 10, 9, OFF_EDITOR_DIR, 67);
    if (key == K_F10) {
        cfg.index = SEQ_END;
        return;
    }
    apply_key(cfg, name_field(cfg, 10, 13, OFF_EDITOR_NAME));
}

static void screen_viewer(CONFIG& cfg) {
    write_at(1, 16, "         Please enter the filename of the view program:");
    write_field(10, 17, block(cfg) + OFF_VIEWER_NAME, 13);
    int key = path_field(cfg, 10, 12, OFF_VIEWER_DIR, 67);
    int x = con::wherex();
    con::gotoxy(x, 13);
    con::clreol();
    // F10 here still lets the file name be edited; any key then leaves.
    if (key == K_F10) cfg.index = SEQ_END;
    apply_key(cfg, name_field(cfg, 10, 17, OFF_VIEWER_NAME));
}

static void screen_sort(CONFIG& cfg) {
    write_at(10, 8, " 'F' - Sort by Filename.       'E' - Sort by Extension.");
    write_at(10, 10, " 'D - Sort by Date.            'S' - Sort by Size");
    write_at(10, 12, " 'U' - Do not sort file list");
    write_at(18, 15, "Enter the letter of your sort choice ");
    apply_key(cfg, yn_answer(56, 15, block(cfg) + OFF_SORT, "FEDSU"));
}

static void screen_overwrite(CONFIG& cfg) {
    write_byte(38, 9, block(cfg) + OFF_WARN_MOVE);
    int key = yn_answer(38, 5, block(cfg) + OFF_WARN_COPY);
    if (key == K_UP) {
        cfg.index--;
        return;
    }
    if (key == K_F10) cfg.index = SEQ_END;
    con::textattr(7);
    write_byte(38, 5, block(cfg) + OFF_WARN_COPY);
    key = yn_answer(38, 9, block(cfg) + OFF_WARN_MOVE);
    if (key != K_UP) apply_key(cfg, key); // Up: this screen again from its first answer
}

static void screen_printer(CONFIG& cfg) {
    write_at(10, 9, "Enter set up string here.");
    write_at(10, 19, "Do you want a Form Feed sent to the");
    uint8_t answer = block(cfg)[OFF_PRINTER_END] == 12 ? 'Y' : 'N';
    write_at(1, 20, "         printer when it's finished printing? (Y/N) ");
    write_byte(53, 20, &answer);

    cursor_at(10, 10);
    char* setup = reinterpret_cast<char*>(block(cfg) + OFF_PRINTER_SETUP);
    int key = line_editor(cfg, setup, 70, false, true);
    if (key == K_F10 || key == K_UP) {
        apply_key(cfg, key);
        return;
    }
    con::textattr(7);
    int n = int(strlen(setup));
    put_st(10, 10, setup, n); // control codes show as their glyphs
    cursor_at(10 + n, 10);
    con::clreol();

    key = yn_answer(53, 20, &answer);
    static const uint8_t form_feed[] = {12, 0};
    static const uint8_t line_feed[] = {10, 13, 0};
    if (answer == 'Y')
        memcpy(block(cfg) + OFF_PRINTER_END, form_feed, sizeof form_feed);
    else
        memcpy(block(cfg) + OFF_PRINTER_END, line_feed, sizeof line_feed);
    apply_key(cfg, key);
}

static void screen_zk_blank(CONFIG& cfg) {
    con::textattr(7);
    write_byte(70, 12, block(cfg) + OFF_ZK_PARK);
    int key = yn_answer(70, 10, block(cfg) + OFF_ZK_BLANK);
    con::textattr(7);
    write_byte(70, 10, block(cfg) + OFF_ZK_BLANK);
    apply_key(cfg, key);
}

static void screen_zk_park(CONFIG& cfg) {
    cur_norm();
    int key = yn_answer(70, 12, block(cfg) + OFF_ZK_PARK);
    con::textattr(7);
    write_byte(70, 12, block(cfg) + OFF_ZK_PARK);
    apply_key(cfg, key);
}

void question_screen(CONFIG& cfg, int number) {
    if (number != 17) { // 17 goes on with the screen of 16
        clear_black(1, 24);
        con::textattr(7);
        show_help(number);
    }
    switch (number) {
    case 1: screen_start_dir(cfg); break;
    case 2:
        yn_screen(cfg, 4, 15, "I want ZR.EXE to start up in split screen mode. (Y/N)", 59, 15,
                  OFF_SPLIT);
        break;
    case 3:
        write_at(6, 17, "I want ZR and ZN to read my disk in the slower");
        yn_screen(cfg, 6, 18, "but more compatible way (Y/N)", 36, 18, OFF_COMPATIBLE);
        break;
    case 4:
        yn_screen(cfg, 4, 15,
                  "I want Quorvane to operate in 43/50 row on my EGA/VGA monitor. (Y/N)", 74, 15,
                  OFF_ROWS);
        break;
    case 5: screen_editor(cfg); break;
    case 6: screen_viewer(cfg); break;
    case 7: apply_key(cfg, path_field(cfg, 10, 14, OFF_PKZIP_DIR, 67)); break;
    case 8: apply_key(cfg, path_field(cfg, 4, 14, OFF_LZH, 74)); break;
    case 9:
        yn_screen(cfg, 6, 15, "I want Quorvane to use expanded memory when running programs (Y/N)",
                  73, 15, OFF_EMS);
        break;
    case 10:
        yn_screen(cfg, 9, 12, "I want to add command line arguments to programs. (Y/N)", 66, 12,
                  OFF_ARGS);
        break;
    case 11:
        yn_screen(cfg, 1, 13, "        I want ZR to save the directory tree to disk (Y/N)", 60, 13,
                  OFF_SAVE_TREE);
        break;
    case 12: screen_sort(cfg); break;
    case 13: screen_overwrite(cfg); break;
    case 14: yn_screen(cfg, 0, 0, nullptr, 36, 10, OFF_TREE_GRAPHICS); break;
    case 15: screen_printer(cfg); break;
    case 16: screen_zk_blank(cfg); break;
    case 17: screen_zk_park(cfg); break;
    }
}
