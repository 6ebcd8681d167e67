// What zrconfig tells the toolkit about itself.
#include <climits>
#include "zrconfig.h"

namespace {

const char help[] = "Usage: zrconfig\n"
                    "Sets up the suite's programs: asks question after question and writes the\n"
                    "answers into the configuration block carried by ZR.EXE, ZW.EXE, ZN.EXE,\n"
                    "ZK.EXE and ZRV.ZR, found in the current directory or along PATH.\n"
                    "\n"
                    "  --help, --version\n"
                    "\n"
                    "Keys:\n"
                    "  menu          its hot letter, or Up, Down, Home, End and Enter\n"
                    "  question      Enter or Down: next; Up: previous; F10: to the end\n"
                    "  answer        type it; Left, Right, Home, End, Ins, Del, Backspace edit;\n"
                    "                Y or N where a switch is asked\n"
                    "  save          Y writes the block into the programs' files\n"
                    "\n"
                    "Environment:\n"
                    "  PATH     where the programs' files are looked for after the current\n"
                    "           directory\n"
                    "  ZR_MODE  video mode: 3 colour, 7 monochrome, 64 more than 25 rows\n"
                    "\n"
                    "Exit status: 0 (a file that cannot be found or written is named on stderr).\n";

PROGRAM_DESC describe() {
    PROGRAM_DESC p{};
    p.name = "zrconfig";
    p.help = help;
    p.min_rows = 25; // every screen is drawn for 25 rows
    p.words_min = 0;
    return p;
}

} // namespace

const PROGRAM_DESC config_program = describe();
