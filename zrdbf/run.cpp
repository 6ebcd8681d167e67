// Start, the mouse poll, the key loop and leaving.
#include "conio.h"
#include <string>
#include "dbf.h"
#include "export.h"
#include "keys.h"
#include "mouse.h"
#include "video.h"
#include "viewer.h"

namespace {

// Labels of the menu bar, by column from 1; they stay put on the structure bar.
const CLICK_ZONE menu_zones[] = {
    {1, 8, K_ESC},     {10, 14, K_PGUP},      {16, 20, K_PGDN},       {22, 26, K_UP},
    {28, 32, K_DOWN},  {34, 38, K_HOME},      {40, 44, K_END},        {46, 50, K_LEFT},
    {52, 56, K_RIGHT}, {58, 63, K_CTRL_LEFT}, {65, 70, K_CTRL_RIGHT}, {72, 80, K_F1},
};

// A click on a label acts as its key; 0 once a key is waiting.
int mouse_poll(DBF_STATE& st) {
    return poll_zones(st.mouse_repeat,
                      [](int, int col, int row) { return row == 1 ? menu_zone(col) : 0; });
}

DBF_STATE state; // the one table of this run

} // namespace

int menu_zone(int col) { return zone_key(menu_zones, int(std::size(menu_zones)), col); }

void first_screen(DBF_STATE& st) {
    if (st.num_recs > 0) {
        st.top_rec = 0;
        st.buf_first = 0;
        load_records(st);
        st.first_field = 0;
        draw_headings(st);
        draw_records(st);
    } else {
        st.browse_mode = 0;
        draw_menu_bar(st);
        draw_structure(st);
    }
}

namespace {

// The table named by word 1, or the reason on standard error and exit 255.
void open_or_leave(DBF_STATE& st, int argc, char** argv, const char* usage) {
    if (argc < 2) {
        zr_error(usage);
        zr_exit(255);
    }
    DBF_OPEN opened = open_table(st, argv[1]);
    if (opened != DBF_OK) {
        zr_error("zrdbf: " + open_failure(st, opened));
        close_table(st);
        zr_exit(255);
    }
}

// --csv and --dump: the table as text on standard output, no screen.
[[noreturn]] void export_run(const EXPORT_WORDS& words, int argc, char** argv) {
    DBF_STATE& st = state;
    open_or_leave(
        st, argc, argv,
        "usage: zrdbf [--csv|--csv=raw] [--deleted] [--dump] TABLE [HEADING-COLOUR TEXT-COLOUR ROWS]");
    st.rows = dump_rows(argc, argv, 5);
    if (words.csv)
        export_csv(st, words.raw, words.deleted);
    else
        dump_browse(st);
    close_table(st);
    std::string why;
    if (!out_finish(why)) {
        zr_error("zrdbf: " + why);
        zr_exit(255);
    }
    zr_exit(0);
}

// The terminal's size changed: the screen is laid out again at the new
// height from the same top record and first field (or structure line).
void relayout(DBF_STATE& st) {
    if (!take_screen_size()) // the same height: the console repaints it
        return;
    st.rows = video.screenheight;
    draw_frame_dbf(st, st.shown_name);
    if (st.browse_mode) {
        draw_headings(st);
        draw_records(st);
    } else {
        draw_structure(st);
    }
}

} // namespace

int zrdbf_main(int argc, char** argv) {
    EXPORT_WORDS words;
    take_export_words(argc, argv, words);
    if (words.csv || words.dump) export_run(words, argc, argv);
    zr_init(dbf_program, argc, argv);
    viewer_args();
    DBF_STATE& st = state;
    open_or_leave(st, argc, argv, "usage: zrdbf TABLE [HEADING-COLOUR TEXT-COLOUR ROWS]");
    st.rows = video.screenheight;
    st.heading_color = viewer.heading_color;
    st.text_color = viewer.text_color;

    draw_frame_dbf(st, st.shown_name);
    con::setcursortype(con::NOCURSOR);
    st.have_mouse = got_mouse() != 0;

    first_screen(st);

    for (;;) {
        want_resize_keys(true);
        int key = st.have_mouse ? mouse_poll(st) : 0;
        if (!key) {
            unsigned char scan = 0;
            key = bgetch(&scan);
        }
        want_resize_keys(false);
        if (key == K_ESC || key == K_ENTER) break;
        if (key == K_RESIZE) {
            relayout(st);
            continue;
        }
        if (st.browse_mode)
            browse_key(st, key);
        else
            structure_key(st, key);
    }
    // The saved attribute, the normal cursor on the last row, and a clear
    // screen when started by hand.
    close_table(st);
    viewer_exit(0);
}
