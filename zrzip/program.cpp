// What zrzip tells the toolkit about itself.
#include <climits>
#include "zrzip.h"

namespace {

// Adjacent string literals join into one array, so sizeof help counts the whole text and one
// terminator.
const char help[] =
    "Usage: zrzip [--] ARCHIVE [HEADING TEXT ROWS HOT SELECT [WORKDIR]]\n"
    "Lists the members of a ZIP archive; views, runs, extracts or deletes them\n"
    "with zrview, pkunzip and pkzip (looked for beside zrzip, in ../libexec/zr,\n"
    "then along PATH).  Colours are decimal attributes; WORKDIR is where F10\n"
    "extracts by default.  --help, --version, -- before an ARCHIVE with '-'.\n"
    "\n"
    "Keys:\n"
    "  Esc                   leave             Enter        view the member\n"
    "  Up, Down, PgUp, PgDn  move              Home, End    first, last member\n"
    "  Space                 mark or unmark    +, Right     mark  -, Left unmark\n"
    "  Ctrl+Right            mark all          Ctrl+Left    unmark all\n"
    "  F2, Alt+D             delete            F6, Alt+K    mark menu\n"
    "  F7, Alt+R             run the member    F8, Alt+P    print the list\n"
    "  F9 (Alt+C, Alt+H)     CRC or path view  F10, Alt+X   extract\n"
    "  letters               go to the next member whose name starts so\n"
    "  Mouse: click a member, a label on the top row or the scroll bar.\n"
    "\n"
    "Environment:\n"
    "  ZR_DOS      a DOS emulator's command for running members (e.g. dosbox)\n"
    "  ZR_PRINTER  where F8 prints: a file, or |command (default |lp)\n"
    "  ZR_MOUSE=0  no mouse;  TMPDIR  where members are extracted for viewing\n"
    "  ZR_CODEPAGE (or --codepage=NAME first)  names, viewer; flagged UTF-8 as such\n"
    "\n"
    "Exit status: 0, or 255 when the archive cannot be read (reason on stderr).\n";

PROGRAM_DESC describe() {
    // The braces value-initialise p, so every field not set below starts as zero, false or null.
    PROGRAM_DESC p{};
    p.name = "zrzip";
    p.help = help;
    p.min_rows = 18; // the extract boxes reach row 17 and their shadow one more
    p.words_min = 7;
    p.wide_words = true;
    // The scroll bar in column 80 repeats, at the slower step.
    p.mouse.repeat_zone = [](int x, int) { return x / 8 == 79; };
    // The repeat interval for the column-80 zone above: in the screen tests, an arrow held down
    // moves one step every 40 ms once repeating starts.
    p.mouse.repeat_ms = 40;
    p.mouse.row_below_screen = true;
    p.mouse.colour_mask_above_7 = true;
    p.mouse.place = false;
    p.exit.normal_cursor = true;
    p.exit.bios_cursor = true;
    // INT_MAX is larger than any row number a screen can have.
    p.exit.clear_below = INT_MAX;
    return p;
}

} // namespace

// Set by calling describe() during dynamic initialisation, before main runs; another file's static
// initialiser that reads it may run before it is set.
const PROGRAM_DESC zip_program = describe();
