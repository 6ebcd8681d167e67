// The member list on the printer, 56 members a page.
#include <cstring>
#include "conio.h"
#include "mouse.h"
#include "printer.h"
#include "viewer.h"
#include "zrzip.h"

namespace {

constexpr int PAGE_LINES = 56;
constexpr int PRINTER_MESSAGE = 8;

void send(const char* s, size_t n) { printer_write(s, n); }
void send(const char* s) { send(s, strlen(s)); }

void page_heading(const ZRZIP& zz) {
    send(zz.archive.data(), zz.archive.size());
    send("\r\n\n\n");
}

} // namespace

void print_list(ZRZIP& zz) {
    // The readiness check stands for the printer status byte being 0x90.
    if (!printer_ready() || !printer_open()) {
        message_box(zz, PRINTER_MESSAGE, false);
        return;
    }
    open_box(zz, zz.print_save, 17, 5, 62, 8, false);
    con::gotoxy(1, 1);
    con::cputs("      File List is being sent to printer.");
    show_cursor();
    zr_flush();

    page_heading(zz);
    for (int i = 0; i <= zz.last_entry; i++) {
        // The line and its terminator: 78 bytes.
        char line[81] = {};
        format_entry(zz, i, line);
        send(line, 78);
        send("\n\r");
        if ((i + 1) % PAGE_LINES == 0) {
            send("\f");
            page_heading(zz);
        }
    }
    send("\f");
    printer_close();

    long start = bios_ticks();
    while (bios_ticks() - start < 18) con::delay(10);
    close_box(zz, zz.print_save, 17, 5, 62, 8);
    show_cursor();
}
