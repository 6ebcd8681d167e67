// F8: the whole file to the printer, behind a box that is taken away after.
#include "zrview.h"

#include <boxes.h>
#include <cerrno>
#include <conio.h>
#include <fcntl.h>
#include <mouse.h>
#include <printer.h>
#include <unistd.h>
#include <video.h>
#include <viewer.h>

void print_file()
{
    static uint8_t saved[48 * 5 * 2]; // columns 17-64, rows 5-9: box and shadow
    hide_cursor();
    con::gettext(17, 5, 64, 9, saved);
    s_frame(17, 5, 62, 8);
    video.attribute = uint8_t(zv.heading_color);
    con::gotoxy(5, 1);
    con::cprintf("%7s is being sent to printer.", zv.name);
    show_cursor();
    zr_flush();

    int fd = open(zv.name, O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        if (printer_open()) {
            char chunk[199];
            for (;;) {
                ssize_t n = read(fd, chunk, sizeof chunk);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    break;
                printer_write(chunk, size_t(n));
            }
            printer_close();
        }
        close(fd);
    }

    con::window(1, 1, 80, zv.rows);
    con::puttext(17, 5, 64, 9, saved);
    video.attribute = uint8_t(zv.text_color);
}
