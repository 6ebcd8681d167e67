// Deleting members: the confirmation box, PKZIP, and the list read again.
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <unistd.h>
#include "conio.h"
#include "files.h"
#include "keys.h"
#include "mouse.h"
#include "operations.h"
#include "video.h"
#include "zrzip.h"

namespace {

constexpr int INTERIOR = 63; // columns inside the box

// Enter or Escape, from the keys or the box's buttons.
int confirm(ZRZIP& zz) {
    for (;;) {
        int code = next_key(zz, MODE_DELETE);
        if (code == K_ENTER || code == K_ESC) return code;
    }
}

// The list after the archiver has changed the archive: read in the
// directory the archive's name was given relative to.
void read_again(ZRZIP& zz) {
    make_current(work_directory(zz));
    int code = read_zip(zz);
    make_current(zz.work_area);
    if (code != 0) {
        // Nothing left to list: say why, and end as after Escape.
        message_box(zz, code, false);
        zz.cur_entry = -1;
        return;
    }
    zz.cur_entry = zz.top_entry = 0;
    redraw_all(zz);
}

} // namespace

void delete_members(ZRZIP& zz) {
    if (zz.cur_entry < 0) return;
    std::string archive_base = base_name(zz.archive);
    bool marked = any_marked(zz);

    open_box(zz, zz.screen_save, 13, 7, 77, 13, true);
    const std::string name =
        field(record_base(zz, zz.cur_entry, stored_base(stored_name(zz, zz.cur_entry))).c_str(),
              NAME_FIELD);
    std::string message = marked ? "Deleting Marked Files from " + archive_base + "."
                                 : "Deleting " + name + " From " + archive_base;
    // Centred; a message wider than the box is cut at its edge.
    int col = 32 - int(message.size()) / 2;
    if (col < 1) col = 1;
    put_text(col, 2, message.substr(0, size_t(INTERIOR - col + 1)), zz.heading_color);
    if (!marked) {
        const int at = col + 9; // after "Deleting "
        put_member_name(zz, zz.cur_entry, video.windowx1 + at, video.windowy1 + 2,
                        std::min(int(name.size()), INTERIOR - at + 1), zz.heading_color);
    }
    ok_cancel_buttons(zz, 4);
    show_cursor();

    if (confirm(zz) == K_ESC) {
        close_box(zz, zz.screen_save, 13, 7, 79, 14);
        show_cursor();
        return;
    }
    if (marked) {
        if (!write_list_file(zz)) {
            close_box(zz, zz.screen_save, 13, 7, 79, 14);
            show_cursor();
            return;
        }
        zz.file_spec = zz.list_file;
    } else {
        zz.file_spec = stored_name(zz, zz.cur_entry);
    }

    make_current(work_directory(zz));
    save_screen(zz);
    con::window(1, 1, 80, zz.rows);
    con::textattr(7);
    con::clrscr();
    // Names from the archive are only ever names, never patterns or lists.
    run_archiver(zz, {"pkzip", zz.archive, "-d", marked ? "--list0" : "--literal", zz.file_spec});

    restore_screen(zz);
    make_current(zz.work_area);
    if (!zz.list_file.empty()) unlink(zz.list_file.c_str());
    show_cursor();
    read_again(zz);
}
