// zrcalc over arbitrary bytes: the record walk, the index, the grid lines and
// the contents line of the sheet they make, and the cell formats on their own;
// every other input in UTF-8, where a grid line always fills its 76 cells.
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <sys/mman.h>
#include <unistd.h>
#include "calc.h"
#include "codepage.h"
#include "video.h"

namespace {

LINE_CHARS chars;

void format_all(const uint8_t* data, size_t size) {
    char line[LINE_SIZE];
    int len = int(size < 300 ? size : 300);
    for (int width : {0, 1, 9, 75, 255}) {
        for (int x : {0, 40, LINE_SIZE - 20}) {
            format_number(line, x, width, data, len);
            format_integer(line, x, width, data, len);
            format_label(line, x, width, data, len, V_LOTUS, &chars);
            format_label(line, x, width, data, len, V_WQ1, &chars);
        }
    }
    char text[SCRATCH_SIZE] = "";
    size_t n = size < 40 ? size : 40;
    for (size_t i = 0; i < n; i++) text[i] = char(data[i] ? data[i] : '1');
    insert_commas(text, data[0] & 15, sizeof text);
}

void walk_sheet(const uint8_t* data, size_t size) {
    int fd = memfd_create("sheet", 0);
    if (fd < 0) return;
    for (size_t done = 0; done < size;) {
        ssize_t n = write(fd, data + done, size - done);
        if (n <= 0) break;
        done += size_t(n);
    }
    static CALC calc; // kept to close the last input's file
    calc_reset(calc);
    calc.variant = VARIANT(size % 3);
    if (read_sheet(calc, fd) != HEADER_OK) return;
    char line[LINE_SIZE], contents[CONTENTS_SIZE], heading[80];
    for (int first_col : {0, 3, 250}) {
        calc.first_col = first_col;
        compute_right_col(calc);
        build_heading(calc, heading);
        for (int top : {0, calc.last_row / 2, calc.last_row - 1}) {
            calc.top_row = top < 0 ? 0 : top;
            for (int i = 0; i < 21; i++) {
                build_grid_line(calc, i, line, &chars);
                if (!codepage_utf8()) continue;
                std::string text = line_utf8(line, chars, 0, GRID_WIDTH);
                if (file_cells(text.data(), int(text.size())) != GRID_WIDTH) abort();
            }
            for (int cur = calc.first_col; cur <= calc.right_col && cur < NUM_COLS; cur++) {
                calc.cur_col = cur;
                calc.cur_line = cur % 21;
                build_contents_line(calc, contents);
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    codepage_use(size / 3 % 2 ? codepage_index_utf8() : CODEPAGE_437);
    format_all(data, size);
    walk_sheet(data, size);
    return 0;
}
