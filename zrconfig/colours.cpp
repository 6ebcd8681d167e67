// Colour editors of ZR/ZW and of ZK: the chart of attributes 0-127, one
// numbered item per screen colour and samples redrawn as numbers change.
#include "zrconfig.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "conio.h"
#include "keys.h"
#include "video.h"

namespace {

struct COLOUR_ITEM {
    int row;
    const char* prompt;
    int colour, mono; // block offsets
};

const COLOUR_ITEM zr_items[] = {
    {12, "Enter new color for top of menu bar", 311, 311},
    {13, "Enter new color for menu bar keys", 312, 323},
    {14, "Enter new color for menu bar hot keys", 360, 360},
    {15, "Enter new color for pull down menu hot keys", 356, 357},
    {16, "Enter new color for highlighted menu hot keys", 358, 359},
    {17, "Enter new color for directories, files and file text", 313, 322},
    {18, "Enter new color for directory tree", 318, 325},
    {19, "Enter new color for highlight bar", 314, 320},
    {20, "Enter new color for query buttons", 315, 321},
    {21, "Enter new color for dialog box text", 316, 316},
    {22, "Enter new color for dialog box border", 317, 324},
};

const COLOUR_ITEM zk_items[] = {
    {10, "Enter new color for the background", 354, 355},
    {11, "Enter new color for the exit keys", 352, 353},
    {12, "Enter new color for main menu border", 329, 338},
    {13, "Enter new color for main menu text", 330, 339},
    {14, "Enter new color for main menu selection bar", 331, 340},
    {15, "Enter new color for change menu border", 332, 341},
    {16, "Enter new color for change menu prompts", 333, 342},
    {17, "Enter new color for change menu entries", 334, 343},
    {18, "Enter new color for change menu menu bar", 335, 344},
    {19, "Enter new color for change menu keys", 336, 345},
    {20, "Enter new color for data entry fields", 337, 346},
    {21, "Enter new color for dialog box text", 347, 347},
    {22, "Enter new color for dialog dialog box border", 348, 349},
    {23, "Enter new color for query buttons", 350, 351},
};

enum { ZR_ITEMS = 11, ZK_ITEMS = 14 };

// Block offset of item i (from 1) for the current mode.
int item_offset(const COLOUR_ITEM* items, int i) {
    const COLOUR_ITEM& it = items[i - 1];
    return colour_mode() ? it.colour : it.mono;
}

void sample(int x, int y, const char* text, int attr) {
    video.attribute = uint8_t(attr);
    put_st(x, y, text, int(strlen(text)));
}

// --- ZR and ZW
int zr(const CONFIG& cfg, int i) { return block(cfg)[item_offset(zr_items, i)]; }

const char ZR_ENTER_KEY[] = "\x11\xC4\xC4\xC4\xD9"; // the Enter-key symbol
const char ZR_TITLE[] = "\xB3 OPY  \xB3";
const char ZR_TITLE_BAR[] = "\xB3      \xB3";
const char ZR_ENTRY[] = " by  ilename ";
const char ZR_FILE[] = "QUORVA.DOC Document";
const char ZR_TREE[] = "\xC8\xCD\xCD\xCD\xCD\xCD\xCD";
const char ZR_BUTTON[] = "[ Enter For OK ]";
const char ZR_DIALOG[] = "Copy ZW.EXE To";
const char ZR_BORDER[] = "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF";

void zr_sample(const CONFIG& cfg, int item) {
    switch (item) {
    case 1:
        sample(56, 12, ZR_TITLE, zr(cfg, 1));
        sample(56, 13, ZR_TITLE_BAR, zr(cfg, 1));
        zr_sample(cfg, 3);
        zr_sample(cfg, 2);
        break;
    case 2: sample(57, 13, ZR_ENTER_KEY, zr(cfg, 2)); break;
    case 3: sample(57, 12, "C", zr(cfg, 3)); break;
    case 4: sample(60, 15, "F", zr(cfg, 4)); break;
    case 5: sample(60, 16, "F", zr(cfg, 5)); break;
    case 6:
        sample(56, 17, ZR_FILE, zr(cfg, 6));
        sample(56, 16, ZR_ENTRY, zr(cfg, 6));
        zr_sample(cfg, 5);
        break;
    case 7: sample(56, 18, ZR_TREE, zr(cfg, 7)); break;
    case 8: sample(56, 19, ZR_FILE, zr(cfg, 8)); break;
    case 9: sample(56, 20, ZR_BUTTON, zr(cfg, 9)); break;
    case 10:
        sample(56, 21, ZR_DIALOG, zr(cfg, 10));
        sample(56, 15, ZR_ENTRY, zr(cfg, 10));
        zr_sample(cfg, 4);
        break;
    case 11: sample(56, 22, ZR_BORDER, zr(cfg, 11)); break;
    }
}

// --- ZK
int zk(const CONFIG& cfg, int i) { return block(cfg)[item_offset(zk_items, i)]; }

const char ZK_BACKGROUND[] = "\xB2\xB2\xB2\xB2\xB2\xB2\xB2\xB2";
const char ZK_DOUBLE[] = "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD";
const char ZK_NAME[] = " QUORVANE ";
const char ZK_BAR[] = "\xB3    ADD \xB3";

void zk_sample(const CONFIG& cfg, int item) {
    switch (item) {
    case 1: sample(56, 10, ZK_BACKGROUND, zk(cfg, 1)); break;
    case 2: sample(56, 11, "F1-ADD/CHAN", zk(cfg, 2)); break;
    case 3: sample(56, 12, ZK_DOUBLE, zk(cfg, 3)); break;
    case 4: sample(56, 13, ZK_NAME, zk(cfg, 4)); break;
    case 5: sample(56, 14, ZK_NAME, zk(cfg, 5)); break;
    case 6: sample(56, 15, ZK_DOUBLE, zk(cfg, 6)); break;
    case 7: sample(56, 16, "PROGRAM NAME", zk(cfg, 7)); break;
    case 8: sample(56, 17, ZK_NAME, zk(cfg, 8)); break;
    case 9:
        sample(56, 18, ZK_BAR, zk(cfg, 9));
        sample(56, 19, ZK_BAR, zk(cfg, 9));
        zk_sample(cfg, 10);
        break;
    case 10:
        sample(57, 18, "F1", zk(cfg, 10));
        sample(57, 19, "F1", zk(cfg, 10));
        break;
    case 11: sample(56, 20, ZK_NAME, zk(cfg, 11)); break;
    case 12: sample(56, 21, "Running ZR.EXE", zk(cfg, 12)); break;
    case 13: sample(56, 22, ZR_BORDER, zk(cfg, 13)); break;
    case 14: sample(56, 23, ZR_BUTTON, zk(cfg, 14)); break;
    }
}

// Prompts and values of the items, in attribute 7.
void item_texts(const COLOUR_ITEM* items, int count) {
    con::textattr(7);
    for (int i = 0; i < count; i++) write_at(1, items[i].row, items[i].prompt);
}

void item_values(const CONFIG& cfg, const COLOUR_ITEM* items, int count) {
    con::textattr(7);
    for (int i = 0; i < count; i++) {
        con::gotoxy(77, items[i].row);
        con::cprintf("%d", block(cfg)[item_offset(items, i + 1)]);
    }
}

} // namespace

bool colour_mode() { return video.currmode <= 3; }

void colour_chart() {
    for (int b = 0; b < 8; b++) {
        con::gotoxy(1, 2 + b);
        for (int f = 0; f < 16; f++) {
            con::textattr(16 * b + f);
            con::cprintf("[%3d]", 16 * b + f);
        }
    }
}

int colour_entry(CONFIG& cfg, int row, uint8_t* byte) {
    char text[4];
    snprintf(text, sizeof text, "%d", *byte);
    cursor_at(77, row);
    int key = line_editor(cfg, text, 4, true, false);
    *byte = uint8_t(atoi(text) % 256);
    con::textattr(7);
    write_at(77, row, text); // as typed: 300 stays 300 until edited again
    con::clreol();
    return key;
}

namespace {

// One colour editor: its items, title and samples; what Up on the first
// item goes back to; whether F10 also leaves the question sequence.
struct COLOUR_EDITOR {
    const COLOUR_ITEM* items;
    int count;
    int title_x;
    const char* title;
    void (*sample)(const CONFIG& cfg, int item);
    void (*back)(CONFIG& cfg);
    bool f10_ends_sequence;
};

void edit_colours(CONFIG& cfg, const COLOUR_EDITOR& ed) {
    clear_black(1, 24);
    colour_chart();
    con::textattr(7);
    con::window(1, 12, 80, 22);
    con::clrscr();
    con::window(1, 1, 80, 24);
    write_at(ed.title_x, 1, ed.title);
    item_texts(ed.items, ed.count);
    for (int i = 1; i <= ed.count; i++) ed.sample(cfg, i);
    item_values(cfg, ed.items, ed.count);

    int item = 1;
    while (item != 255) {
        int key =
            colour_entry(cfg, ed.items[item - 1].row, block(cfg) + item_offset(ed.items, item));
        ed.sample(cfg, item);
        if (key == K_DOWN) {
            item = item < ed.count ? item + 1 : 1;
        } else if (key == K_UP) {
            if (item > 1) {
                item--;
            } else {
                ed.back(cfg);
                item = 255;
            }
        } else if (key == K_F10) {
            if (ed.f10_ends_sequence) cfg.index = SEQ_END;
            item = 255;
        }
    }
}

// Back to the screen before the colours; the sequence adds 1.
void zr_back(CONFIG& cfg) {
    if (cfg.choice == 'P')
        cfg.index -= 3;
    else if (cfg.choice != 'C')
        cfg.index -= 2;
}

void zk_back(CONFIG& cfg) { cfg.index -= cfg.choice == 'K' ? 2 : 1; }

} // namespace

void colour_editor_zr(CONFIG& cfg) {
    edit_colours(cfg, {zr_items, ZR_ITEMS, 31, "Colors for ZR and ZW", zr_sample, zr_back, false});
}

void colour_editor_zk(CONFIG& cfg) {
    edit_colours(cfg, {zk_items, ZK_ITEMS, 34, "Colors for ZK", zk_sample, zk_back, true});
}
