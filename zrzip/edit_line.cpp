// The one-line editor of the extraction dialog and the arguments box.
#include "conio.h"
#include "edit_line.h"
#include "video.h"
#include "zrzip.h"

int edit_line(ZRZIP& zz, char* text, int length, int mode, const char* enders) {
    EDIT_FIELD f;
    // The field starts at the console cursor, inside the current window.
    f.x = video.windowx1 + con::wherex();
    f.y = video.windowy1 + con::wherey();
    f.length = length;
    f.attr = zz.text_color;
    f.insert_mode = &zz.insert_mode;
    f.enders = enders;
    f.next_key = [&zz, mode] { return next_key(zz, mode); };
    return edit_field(text, f);
}
