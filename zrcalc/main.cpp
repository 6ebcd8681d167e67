// zrcalc: shows a Lotus 1-2-3, Symphony or Quattro Pro worksheet as a grid.
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <files.h>
#include <string>
#include <sys/stat.h>
#include "boxes.h"
#include "calc.h"
#include "conio.h"
#include "export.h"
#include "mouse.h"
#include "video.h"
#include "viewer.h"

namespace {

[[noreturn]] void fail(const std::string& name, const std::string& reason) {
    zr_error("zrcalc: " + name + ": " + reason);
    zr_exit(255);
}

int open_sheet(const std::string& given) {
    std::string why;
    int fd = open_regular(given.c_str(), &why);
    if (fd < 0) fail(given, why);
    return fd;
}

// --csv and --dump: the sheet as text on standard output, no screen.
[[noreturn]] void export_run(CALC& calc, const EXPORT_WORDS& words, int argc, char** argv) {
    if (argc < 2)
        fail("usage", "zrcalc [--csv|--csv=raw|--dump] FILE [heading text rows box highlight]");
    calc_reset(calc);
    calc.rows = dump_rows(argc, argv, 7);
    std::string given = argv[1];
    calc.variant = variant_of(argv[1]);
    switch (read_sheet(calc, open_sheet(given))) {
    case HEADER_OK: break;
    case HEADER_NO_WINDOW: fail(given, "not enough memory");
    case HEADER_NO_CELL: fail(given, "not a worksheet, or one without cells");
    case HEADER_NO_MEMORY: fail(given, "not enough memory for the row table");
    case HEADER_NO_DIMENSIONS:
        fail(given, "not a worksheet (no dimensions record before the first cell)");
    case HEADER_PASSWORD: fail(given, "the worksheet is password protected");
    }
    if (words.dump)
        dump_grid(calc);
    else
        export_csv(calc, words.raw);
    std::string why;
    if (!out_finish(why)) fail(given, why);
    zr_exit(0);
}

// The one message this program shows in a box.
void password_box() {
    ANY_KEY_BOX box{};
    box.left = 17;
    box.top = 10;
    box.right = 63;
    box.bottom = 16;
    box.frame_attr = viewer.fifth_color;
    box.interior_attr = viewer.heading_color;
    box.prompt_attr = viewer.sixth_color;
    box.message_col = 4;
    box.prompt_col = 8;
    box.prompt_row = 5;
    any_key_box("Unable To View Password Protected File.", box);
}

} // namespace

int main(int argc, char** argv) {
    // Everything the run knows, passed to the routines that need it; static
    // so that it lives on through zr_exit.
    static CALC calc;
    zr_options(argc, argv, calc_program);
    EXPORT_WORDS words;
    take_export_words(argc, argv, words);
    if (words.csv || words.dump) export_run(calc, words, argc, argv);
    zr_init(calc_program, argc, argv);
    con::wscroll = 0; // writing the bottom-right cell must not scroll the screen
    viewer_args();
    calc.colours = {viewer.heading_color, viewer.text_color, viewer.fifth_color,
                    viewer.sixth_color};
    calc_reset(calc);
    // A grid needs at least one line between the column letters and the name.
    calc.rows = video.screenheight < 5 ? 5 : video.screenheight;
    if (argc < 2) fail("usage", "zrcalc FILE [heading text rows box highlight]");

    std::string given = argv[1];
    calc.variant = variant_of(argv[1]); // the name shown carries its extension upper-cased
    int fd = open_sheet(given);
    con::setcursortype(con::NOCURSOR);

    switch (load_sheet(calc, fd)) {
    case HEADER_OK: break;
    case HEADER_NO_WINDOW: fail(given, "not enough memory");
    case HEADER_NO_CELL: fail(given, "the worksheet has no cells");
    case HEADER_NO_MEMORY: fail(given, "not enough memory for the row table");
    case HEADER_NO_DIMENSIONS: fail(given, "no dimensions record before the first cell");
    case HEADER_PASSWORD: password_box(); zr_exit(0);
    }
    draw_frame(calc, argv[1]);
    redraw_grid(calc);
    show_cursor_cell(calc, true);
    got_mouse();
    key_loop(calc);
    viewer_exit(0);
}
