// zrcalc's sheet screen over arbitrary bytes, driven by keys and clicks: the
// program's own load, then its keys; after each, the cursor stays inside
// the sheet and every grid line and the contents line on the screen are what
// the sheet gives for them, however the screen got there (scrolls or redraws).
//   input: [rows] [variant] [n] [n key bytes] [file]
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

#include "calc.h"
#include "conio.h"
#include "keys.h"
#include "video.h"
#include "viewer.h"

namespace {

const int keys[] = {K_UP, K_DOWN, K_LEFT, K_RIGHT, K_PGUP, K_PGDN};

void check_screen(CALC& calc) {
    int page = calc.rows - 5;
    // A column wider than 75 at first_col shows no whole column (right_col is
    // first_col - 1), and Right keeps the cursor's column: it may then lie
    // off the grid, its highlight cut to the screen.
    if (calc.cur_line < 0 || calc.cur_line > page || calc.top_row < 0 || calc.first_col < 0 ||
        calc.first_col >= NUM_COLS || calc.right_col < calc.first_col - 1 ||
        calc.right_col >= NUM_COLS || calc.cur_col < 0 || calc.cur_col >= NUM_COLS)
        abort();
    char line[LINE_SIZE], number[16], contents[81];
    for (int i = 0; i <= page; i++) {
        build_grid_line(calc, i, line);
        snprintf(number, sizeof number, "%-4d", calc.top_row + i + 1);
        for (int x = 1; x <= 80; x++) {
            uint8_t want = uint8_t(x <= 4 ? number[x - 1] : line[x - 5]);
            if (cell_at(x, i + 4)[0] != want) abort();
        }
    }
    build_contents_line(calc, contents);
    size_t n = strlen(contents);
    for (int x = 1; x <= int(n); x++)
        if (cell_at(x, 2)[0] != uint8_t(contents[x - 1])) abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("ZR_CONSOLE", "headless", 1);
    setenv("ZR_MOUSE", "0", 1);
    setenv("ZR_ROWS", "60", 1);
    static char a0[] = "zrcalc", a1[] = "FUZZ.WK1";
    static char* argv[] = {a0, a1, nullptr};
    zr_init(calc_program, 2, argv);
    con::wscroll = 0;
    viewer_args();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    static CALC calc;
    calc_reset(calc); // closes the last input's file
    calc.rows = 5 + data[0] % (video.screenheight - 4);
    calc.variant = VARIANT(data[1] % 3);
    size_t n = data[2], i = 3;
    std::string key_bytes;
    for (; i < size && key_bytes.size() < n; i++) key_bytes += char(data[i]);

    int fd = memfd_create("sheet", 0);
    if (fd < 0) return 0;
    if (i < size && write(fd, data + i, size - i) != ssize_t(size - i)) abort();
    if (load_sheet(calc, fd) != HEADER_OK) return 0;
    draw_frame(calc, "FUZZ.WK1");
    redraw_grid(calc);
    show_cursor_cell(calc, true);
    check_screen(calc);
    for (size_t k = 0; k < key_bytes.size(); k++) {
        uint8_t b = uint8_t(key_bytes[k]);
        show_cursor_cell(calc, false);
        if (b >= 0xE0 && k + 1 < key_bytes.size()) {
            // A click on the grid, as the mouse poll passes it on.
            uint8_t at = uint8_t(key_bytes[++k]);
            click_to_cell(calc, 4 + (b & 0x1F) * 76 / 32 + at % 3, 3 + at % (calc.rows - 4));
        } else {
            act_on_key(calc, keys[b % (sizeof keys / sizeof keys[0])]);
        }
        show_cursor_cell(calc, true);
        check_screen(calc);
    }
    return 0;
}
