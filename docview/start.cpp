// Start and exit of a document viewer.
#include "conio.h"
#include "export.h"
#include "frame.h"
#include "mouse.h"
#include "video.h"

// Stores the filter before find_text and frame_fill run on dv, then puts the view at the start of
// the filled window with no sideways shift, so a loaded view always opens at top zero and column
// zero.
void frame_load(DOCVIEW& dv, const DOCFILTER& f) {
    dv.filter = &f;
    f.find_text(dv);
    frame_fill(dv);
    dv.top = dv.position = dv.left_column = 0;
}

// The Left/Right line is added only when sideways is true; the rest of the text is the same for
// every viewer.
std::string docview_help(const char* name, const char* what, bool sideways) {
    std::string n = name;
    return "Usage: " + n +
           " [--dump] [--] FILE [HEADING TEXT ROWS]\n"
           "Shows the text of " +
           what +
           " documents\n(read-only).\n"
           "\n"
           "  HEADING TEXT  colours of the heading and of the text, decimal attributes\n"
           "                (default 112 and 31, 15 on monochrome)\n"
           "  ROWS          rows of the screen to use\n"
           "  --dump      every page as text on standard output, no screen\n"
           "  --help, --version, and -- before a FILE that starts with '-'\n"
           "\n"
           "Keys:\n"
           "  Esc, Enter    leave\n"
           "  Up, Down      one line\n"
           "  PgUp, PgDn    23 lines\n" +
           (sideways ? "  Left, Right   one column sideways\n" : "") +
           "  Mouse: click (or hold) a label on the top row.\n"
           "\n"
           "Environment:\n"
           "  ZR_MOUSE=0  no mouse (the terminal keeps its own selection)\n"
           "  ZR_MODE     video mode: 3 colour, 7 monochrome, 64 more than 25 rows\n"
           "  ZR_CODEPAGE (or --codepage=NAME first)  file text: 437, 850, 866, utf-8, ...\n"
           "\n"
           "Exit status: 0, or 1 when the document cannot be opened (the reason on\n"
           "stderr).\n";
}

PROGRAM_DESC docview_program(const char* name, const char* help, bool bios_cursor) {
    // Value-initialised, so every field not set below starts zeroed.
    PROGRAM_DESC p{};
    p.name = name;
    p.help = help;
    p.min_rows = 3; // the heading, a line and the file name row
    p.colour_in_mode64 = false;
    p.exit.cursor_row = 25;
    p.exit.bios_cursor = bios_cursor;
    return p;
}

// The --dump path never calls zr_init and leaves through zr_exit; the screen path calls zr_init
// first and leaves through viewer_exit.
void docview_main(DOCVIEW& dv, const DOCFILTER& f, int argc, char** argv) {
    std::string name = f.name;
    std::string why;
    EXPORT_WORDS words;
    take_export_words(argc, argv, words);
    if (words.csv || words.deleted) {
        zr_error(name + ": --csv and --deleted are for zrcalc and zrdbf; here only --dump");
        zr_exit(1);
    }
    if (words.dump) { // no terminal: the pages on standard output
        // Short-circuit keeps argv[1] from being read when no file was named.
        if (argc < 2 || !frame_open(dv, argv[1], &why)) {
            zr_error(name + ": " +
                     (argc < 2 ? std::string("no document named") : argv[1] + (": " + why)));
            zr_exit(1);
        }
        frame_load(dv, f);
        dump_document(dv, dump_rows(argc, argv, 5));
        frame_close(dv);
        // out_finish fills why when standard output could not be completed, which turns a finished
        // dump into exit status 1.
        if (!out_finish(why)) {
            zr_error(name + ": " + why);
            zr_exit(1);
        }
        zr_exit(0);
    }
    zr_init(*f.program, argc, argv);
    viewer_args();
    // The filter is set before frame_open, so dv.filter is already set on the error exits below.
    dv.filter = &f;
    if (argc < 2) {
        zr_error(name + ": no document named (usage: " + name + " FILE [HEADING TEXT ROWS])");
        viewer_exit(1);
    }
    if (!frame_open(dv, argv[1], &why)) {
        zr_error(name + ": " + argv[1] + ": " + why);
        viewer_exit(1);
    }
    // The program description chooses whether the cursor is hidden by cur_off or through
    // con::setcursortype.
    if (f.program->exit.bios_cursor)
        cur_off();
    else
        con::setcursortype(con::NOCURSOR);
    // The heading and mouse are set up after loading, then the first screen is drawn and key_loop
    // runs until Esc or Enter.
    frame_load(dv, f);
    viewer_frame(f.heading);
    got_mouse();
    draw_screen(dv);
    key_loop(dv);
    frame_close(dv);
    viewer_exit(0);
}
