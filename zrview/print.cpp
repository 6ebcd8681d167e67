// F8: the whole file to the printer, behind a box that is taken away after;
// with no printer to send to, the box says so until a key is pressed.
#include "zrview.h"

#include <boxes.h>
#include <cerrno>
#include <conio.h>
#include <fcntl.h>
#include <mouse.h>
#include <printer.h>
#include <unistd.h>
#include <video.h>
#include <files.h>
#include <viewer.h>

// Shown when nothing can be sent: the box waits for a key or a click.
const char PRINT_FAILED[] = "Unable to print.  Please check printer.";

void print_file(const ZRVIEW& zv) {
    static uint8_t saved[48 * 5 * 2]; // columns 17-64, rows 5-9: box and shadow
    save_under(saved, 17, 5, 64, 9);
    frame_box(17, 5, 62, 8, viewer.heading_color, viewer.heading_color, true);
    video.attribute = uint8_t(zv.heading_color);
    con::gotoxy(5, 1);
    const bool ready = printer_open();
    if (ready)
        con::cprintf("%7s is being sent to printer.", zv.name);
    else
        con::cputs(PRINT_FAILED);
    show_cursor();
    zr_flush();

    if (ready) {
        // The bytes viewed, through the view's own descriptor: a stream's
        // copy has no name to open again.
        char chunk[199];
        for (int64_t pos = 0;;) {
            size_t n = read_at(zv.handle, chunk, sizeof chunk, pos);
            if (n == 0) break;
            printer_write(chunk, n);
            pos += int64_t(n);
        }
        printer_close();
    } else {
        wait_any();
    }

    restore_under(saved, 17, 5, 64, 9, zv.rows);
    show_cursor();
    video.attribute = uint8_t(zv.text_color);
}
