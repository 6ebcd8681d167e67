// What zrpcx tells the toolkit about itself.
#include <climits>
#include "zrpcx.h"

namespace {

const char help[] = "Usage: zrpcx [--] FILE[.PCX]\n"
                    "Shows a PCX picture on the whole terminal (sixel, kitty graphics or colour\n"
                    "blocks).  A name without a dot gets .PCX; the name is taken in upper case,\n"
                    "and a file of that name in any case is found.\n"
                    "\n"
                    "  --help, --version, and -- before a FILE that starts with '-'\n"
                    "\n"
                    "Keys:\n"
                    "  Enter, Esc  leave the picture\n"
                    "  any key     close a message box\n"
                    "\n"
                    "Environment:\n"
                    "  ZR_ADAPTER  the display adapter assumed: VGA (default), CGA, EGA, EGA64,\n"
                    "              MCGA, ...; a picture it cannot show gets a message\n"
                    "  ZR_MODE     video mode: 3 colour, 7 monochrome, 64 more than 25 rows\n"
                    "\n"
                    "Exit status: 1 after a picture was shown, 0 after a message box, 255 when\n"
                    "the file cannot be opened or there is no memory (the reason on stderr).\n";

PROGRAM_DESC describe() {
    PROGRAM_DESC p{};
    p.name = "zrpcx";
    p.help = help;
    p.min_rows = 17; // the message boxes reach row 16 and their shadow one more
    p.words_min = 0;
    return p;
}

} // namespace

const PROGRAM_DESC pcx_program = describe();
