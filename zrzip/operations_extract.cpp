// The extract menu, the extraction dialog with its arguments box, and
// PKUNZIP started on the chosen members.
#include <cstring>
#include <filesystem>
#include <unistd.h>
#include "conio.h"
#include "files.h"
#include "keys.h"
#include "mouse.h"
#include "operations.h"
#include "video.h"
#include "zrzip.h"

namespace {

constexpr int TARGET_LENGTH = 60; // field of 59 characters
constexpr int ARGS_LENGTH = 29;   // field of 28 characters

void copy_field(char* field, size_t size, const std::string& text) {
    strncpy(field, text.c_str(), size - 1);
    field[size - 1] = 0;
}

// The archive's directory, as the extraction directory starts.  A name
// without one starts from the directory the archivers run in; a directory
// longer than the field is tried relative to that, and else left for the
// user to type rather than cut short.
std::string default_target(ZRZIP& zz) {
    std::string dir = dir_name(zz.archive);
    const bool bare = dir.empty();
    if (bare) dir = work_directory(zz);
    if (dir.size() < size_t(TARGET_LENGTH)) return dir;
    std::error_code ec;
    std::string rel = std::filesystem::relative(dir, work_directory(zz), ec).string();
    if (!ec && !rel.empty() && rel.size() < size_t(TARGET_LENGTH)) return rel;
    return bare ? "." : "";
}

// The arguments box over the extraction box.
void arguments_box(ZRZIP& zz) {
    zz.extra_args[0] = 0;
    open_box(zz, zz.args_save, 22, 13, 58, 17, true);
    put_text(5, 1, "Enter Command Line Arguments", zz.heading_color);
    con::gotoxy(5, 3);
    int code = edit_line(zz, zz.extra_args, ARGS_LENGTH, MODE_NONE, "\r\x1b");
    close_box(zz, zz.args_save, 22, 13, 60, 18);
    show_cursor(); // back as it was when the box opened
    cur_off();
    if (code == K_ESC) zz.extra_args[0] = 0;
}

// The dialog: true on Enter with target_dir and extra_args set.
bool extract_dialog(ZRZIP& zz) {
    open_box(zz, zz.screen_save, 13, 5, 77, 13, true);
    put_text(16, 1, "Enter directory to Unzip files to.", zz.heading_color);
    ok_cancel_buttons(zz, 5);
    put_text(15, 7, "[Tab To Add Command Line Arguments]", zz.alert_attr);
    show_cursor();
    int code;
    for (;;) {
        // Back from the arguments box, the field is the extraction box's again.
        con::window(14, 6, 76, 12);
        con::gotoxy(3, 3);
        code = edit_line(zz, zz.target_dir, TARGET_LENGTH, MODE_EXTRACT, "\r\x1b\t");
        cur_off();
        show_cursor();
        if (code != K_TAB) break;
        arguments_box(zz);
    }
    close_box(zz, zz.screen_save, 13, 5, 79, 14);
    show_cursor();
    return code == K_ENTER;
}

} // namespace

void extract_menu(ZRZIP& zz) {
    static const char* const items[3] = {
        " Marked files     ",
        " Highlighted file ",
        " All files        ",
    };
    int choice = popup_menu(zz, 58, 2, 77, 6, "MHA", 3, MODE_EXTRACT_MENU, items);
    if (choice != 'z') extract_members(zz, choice);
}

void extract_members(ZRZIP& zz, int choice) {
    copy_field(zz.target_dir, sizeof zz.target_dir, default_target(zz));
    zz.extra_args[0] = 0;
    if (!extract_dialog(zz)) return;

    // Names from the archive are only ever names, never patterns or lists.
    const char* form = nullptr;
    switch (choice) {
    case 'H':
        zz.file_spec = stored_name(zz, zz.cur_entry);
        form = "--literal";
        break;
    case 'M':
        if (!any_marked(zz) || !write_list_file(zz)) return;
        zz.file_spec = zz.list_file;
        form = "--list0";
        break;
    case 'A': zz.file_spec = "*.*"; break;
    default: return;
    }

    make_current(work_directory(zz));
    save_screen(zz);
    con::window(1, 1, 80, zz.rows);
    con::textattr(7);
    con::clrscr();
    std::vector<std::string> argv{"pkunzip", zz.archive};
    if (zz.extra_args[0]) argv.push_back(zz.extra_args);
    if (form) argv.push_back(form);
    argv.push_back(zz.target_dir);
    argv.push_back(zz.file_spec);
    run_archiver(zz, argv);

    restore_screen(zz);
    make_current(zz.work_area);
    if (!zz.list_file.empty()) unlink(zz.list_file.c_str());
    show_cursor();
}
