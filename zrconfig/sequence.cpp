// Start-up notice, the main menu, the question sequence of each choice and
// the save question.
#include "zrconfig.h"

#include <climits>
#include <cstring>
#include <unistd.h>

#include "conio.h"
#include "keys.h"
#include "menu.h"
#include "video.h"
#include "viewer.h"

namespace {

// Question numbers per choice, ended by 0 (padded so any index up to 19 reads 0).
const uint8_t seq_all[20] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 0};
const uint8_t seq_zr[20] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 18, 0};
const uint8_t seq_zw[20] = {1, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 18, 0};
const uint8_t seq_zn[20] = {1, 3, 4, 5, 6, 12, 13, 14, 15, 18, 0};
const uint8_t seq_zk[20] = {1, 4, 9, 16, 17, 19, 0};
const uint8_t seq_colours[20] = {18, 19, 0};

const char HOT_KEYS[] = "PRWNKCE";
const char* const MENU_ITEMS[] = {
    " configure all Programs   ", " configure zR.exe         ", " configure zW.exe         ",
    " configure zN.exe         ", " configure zK.exe         ", " change Colors            ",
    " Exit                     ",
};

} // namespace

const uint8_t* sequence_of(char choice) {
    switch (choice) {
    case 'P': return seq_all;
    case 'R': return seq_zr;
    case 'W': return seq_zw;
    case 'N': return seq_zn;
    case 'K': return seq_zk;
    case 'C': return seq_colours;
    }
    return nullptr;
}

void sequence_loop(CONFIG& cfg) {
    while (cfg.index <= 18) {
        // The screens never move the index below 0; should one, stop.
        if (cfg.index < 0) break;
        int q = cfg.sequence[cfg.index];
        if (q == 0) break;
        if (q <= 17) {
            question_screen(cfg, q);
        } else if (q == 18) {
            colour_editor_zr(cfg);
            cfg.index++;
        } else if (cfg.choice == 'K' || cfg.choice == 'P' || cfg.choice == 'C') {
            colour_editor_zk(cfg);
        } else {
            break;
        }
    }
}

void save_question(CONFIG& cfg) {
    con::textattr(7);
    con::window(1, 1, 80, display_rows());
    clear_black_all();
    write_at(25, 10, "Save changes? (Y/N)");
    con::textattr(highlight_attr());
    for (;;) {
        con::gotoxy(45, 10);
        con::putch(cfg.save_answer);
        con::gotoxy(45, 10);
        // Keys without a character read above 127 and so are ignored.
        unsigned char scan;
        int key = bgetch(&scan);
        int up = key >= 'a' && key <= 'z' ? key - 32 : key;
        if (up == 'Y' || up == 'N') {
            cfg.save_answer = char(up);
            con::putch(up);
            return;
        }
        if (up == K_ENTER) return;
    }
}

void start_up(CONFIG& cfg) {
    char dir[PATH_MAX];
    cfg.start_dir = getcwd(dir, sizeof dir) ? dir : "";
    cfg.start_attribute = video.attribute;
    clear_black_all();
    con::textattr(7);
    write_at(6, 10, "This configuration program will only work with Quorvane Version 5.0");
    write_at(10, 15, "Press any key to continue...");
    unsigned char scan;
    bgetch(&scan);
    clear_black_all();
}

[[noreturn]] static void exit_config(const CONFIG& cfg) {
    con::textattr(cfg.start_attribute);
    con::window(1, 1, 80, display_rows());
    con::clrscr();
    if (!cfg.start_dir.empty() && chdir(cfg.start_dir.c_str()) != 0)
        zr_error("zrconfig: cannot return to " + cfg.start_dir);
    zr_exit(0);
}

void run_config(CONFIG& cfg) {
    start_up(cfg);
    for (;;) {
        cfg.save_answer = 'Y';
        cfg.index = 0;
        cur_off();
        // The menu cannot be cancelled; its items are padded to the box's width.
        POP_UP_MENU menu(10, 5, 37, 13, HOT_KEYS, 7, MENU_ITEMS);
        menu.frame_attr = menu.item_attr = 112;
        menu.selected_attr = selection_attr();
        menu.pad_items = true;
        char c = char(pop_up_menu(menu));
        cur_norm();
        cfg.choice = c >= 'a' && c <= 'z' ? char(c - 32) : c;
        if (cfg.choice == 'E') exit_config(cfg);

        cfg.sequence = sequence_of(cfg.choice);
        if (load_block(cfg, block_file_of(cfg.choice)) != LOAD_OK) {
            zr_error(std::string("zrconfig: ") + cfg.file_name + " holds no configuration block");
            zr_exit(0);
        }
        con::textattr(7);
        write_at(30, 25, "Press F10 to exit.");
        con::window(1, 1, 80, 24);
        sequence_loop(cfg);

        save_question(cfg);
        con::textattr(7);
        clear_black_all();
        memcpy(cfg.copy, block(cfg), BLOCK_SIZE);
        if (cfg.save_answer == 'Y') {
            write_set(cfg);
            con::textattr(7);
        } else {
            close_block(cfg); // unsaved edits are dropped; the next choice reloads
        }
    }
}
