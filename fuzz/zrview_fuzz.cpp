// zrview over arbitrary bytes and a key sequence: text pages are checked
// against lines built straight from the bytes, hex rows against the bytes
// at the offset they show.
//   input: [rows] [n] [n keys] [file: literal bytes, 0xF0+ = run of one byte]
#include "zrview.h"
#include "zrview_start.h"

#include <conio.h>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <keys.h>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <video.h>
#include <viewer.h>

namespace {

// Each fuzz byte picks one of these 13 keys by its value modulo the count; 'n' and 'N' search for
// the text set up below.
const int keys[] = {K_F1,  K_F2,   K_HOME, K_UP, K_PGUP, K_LEFT, K_RIGHT,
                    K_END, K_DOWN, K_PGDN, 'x',  'n',    'N'};

// Builds the 80 cells one screen line should show, starting at p and scrolled by left columns, and
// returns where the next line starts. A CR ends its line, and the LF just after it is skipped at
// the next line's start. A tab pads to the next multiple of 4, so after "ab" it fills columns 2
// and 3. NUL and tab show as blanks, and the line breaks once wrap columns are used.
size_t ref_line(const std::string& d, size_t p, int wrap, int left, char* cells) {
    memset(cells, ' ', 80);
    int col = 0;
    // An LF ends its line unless a CR is just before it.
    for (bool first = true; p < d.size(); first = false) {
        uint8_t c = uint8_t(d[p]);
        if (c == 10 && !(first && p > 0 && d[p - 1] == 13)) return p + 1;
        int w = (c == 10 || c == 13) ? 0 : c == 9 ? 4 - col % 4 : 1;
        char g = (c == 0 || c == 9) ? ' ' : char(c);
        for (int k = 0; k < w; k++, col++)
            if (col - left >= 0 && col - left < 80) cells[col - left] = g;
        p++;
        if (c == 13 || col >= wrap) break;
    }
    return p;
}

void check_text(ZRVIEW& zv, const std::string& d) {
    char cells[80];
    size_t p = size_t(page_pos(zv, zv.cur_page));
    for (int i = 0; i < zv.row; i++) p = ref_line(d, p, zv.wrap_col, zv.left_col, cells);
    // The text rows on screen are 2 to rows - 1, reached by skipping zv.row lines from the page
    // start; a cell still 0 passes where a blank is expected.
    for (int r = 2; r <= zv.rows - 1; r++) {
        p = ref_line(d, p, zv.wrap_col, zv.left_col, cells);
        for (int x = 1; x <= 80; x++)
            if (uint8_t(cells[x - 1]) != cell_at(x, r)[0] &&
                !(cells[x - 1] == ' ' && cell_at(x, r)[0] == 0))
                abort();
    }
}

// Only uppercase digits count, so a lowercase letter ends an offset or a byte pair.
int hex_digit(uint8_t c) {
    return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

// Each hex row holds up to 12 offset digits in columns 1 to 12, then byte j as a pair at columns
// 14 + 3j and 15 + 3j and as itself at 65 + j, so byte 15 sits at 59, 60 and 80. A row with no
// digit is skipped, and a pair with no high digit ends a short row.
void check_hex(const ZRVIEW& zv, const std::string& d) {
    for (int r = 4; r <= zv.rows - 1; r++) {
        int64_t off = 0;
        int x = 1;
        for (; x <= 12 && hex_digit(cell_at(x, r)[0]) >= 0; x++)
            off = off * 16 + hex_digit(cell_at(x, r)[0]);
        if (x == 1) continue; // blank row
        for (int j = 0; j < 16; j++) {
            int hi = hex_digit(cell_at(14 + 3 * j, r)[0]),
                lo = hex_digit(cell_at(15 + 3 * j, r)[0]);
            if (hi < 0) break;
            if (off + j >= int64_t(d.size()) || uint8_t(d[off + j]) != hi * 16 + lo ||
                cell_at(65 + j, r)[0] != uint8_t(d[off + j]))
                abort();
        }
    }
}

// The match just found is the text looked for, at the place named.
void check_match(const ZRVIEW& zv, const std::string& d) {
    if (!zv.found_len) return;
    PATTERN p;
    if (!parse_pattern(zv.find_text, !zv.ascii, p) || p.len != zv.found_len ||
        zv.found_at + p.len > int64_t(d.size()))
        abort();
    for (int k = 0; k < p.len; k++) {
        uint8_t a = uint8_t(d[size_t(zv.found_at + k)]), b = p.bytes[k];
        // With p.fold, two letters match after setting bit 0x20, so 0x41 matches 0x61; any other
        // bytes must be equal.
        if (p.fold && isalpha(a) && isalpha(b) ? (a | 0x20) != (b | 0x20) : a != b) abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    zrview_start("64");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    int rows = 5 + data[0] % 56;
    size_t n = data[1] % 64, i = 2;
    std::string key_bytes;
    for (; i < size && key_bytes.size() < n; i++) key_bytes += char(data[i]);
    std::string file;
    // A byte from 0xF0 with two more after it makes a run of data[i + 2] * 200 + 1 copies of
    // data[i + 1], so F0 41 03 gives 601 bytes of 0x41. The 2 MiB cap is checked before each item,
    // so one run may pass it.
    for (; i < size && file.size() < (2u << 20); i++) {
        if (data[i] >= 0xF0 && i + 2 < size) {
            file.append(size_t(data[i + 2]) * 200 + 1, char(data[i + 1]));
            i += 2;
        } else {
            file += char(data[i]);
        }
    }

    int fd = memfd_create("zrview", 0);
    if (fd < 0 || write(fd, file.data(), file.size()) != ssize_t(file.size())) abort();
    ZRVIEW zv;
    view_open(zv, fd, "fuzz", rows, 112, 31);
    // What n and N look for: three bytes of the file as text when they are
    // printable, else as hex pairs.
    memset(zv.find_text, 0, sizeof zv.find_text);
    zv.found_len = 0;
    if (file.size() >= 3) {
        // Because at is below file.size() - 2, all three bytes exist. A single unprintable byte
        // turns all three into hex, so 00 41 0A becomes "00 41 0a ". Each snprintf gets 4 bytes,
        // enough for a pair, its blank and the NUL.
        size_t at = size_t(data[1]) * 37 % (file.size() - 2);
        bool text = true;
        for (size_t k = 0; k < 3; k++) text = text && file[at + k] >= 32 && file[at + k] <= 126;
        for (size_t k = 0; k < 3; k++)
            snprintf(zv.find_text + strlen(zv.find_text), 4, text ? "%c" : "%02x ",
                     uint8_t(file[at + k]));
    }
    mouse_heading(zv);
    home(zv);
    check_text(zv, file);
    for (char kb : key_bytes) {
        int k = keys[uint8_t(kb) % (sizeof keys / sizeof keys[0])];
        bool eof_before = at_eof(zv);
        const int64_t found_before = zv.found_len ? zv.found_at : -1;
        do_key(zv, k);
        if (zv.char_no < 0 || zv.char_no > BUF_SIZE || zv.file_offset < 0 || zv.file_offset % HALF)
            abort();
        // A match is checked only when n or N moved it; found_before is -1 when none was held.
        if ((k == 'n' || k == 'N') && zv.found_len && zv.found_at != found_before)
            check_match(zv, file);
        // The text page is checked only after these keys: PgDn counts only when the view was not
        // at the end, and Left and Right only when lines are unwrapped. The hex view is checked
        // after every key.
        bool redrawn = k == 'n' || k == 'N' || k == K_HOME || k == K_F2 || k == K_UP ||
                       k == K_PGUP || k == K_F1 || (k == K_PGDN && !eof_before) ||
                       ((k == K_LEFT || k == K_RIGHT) && !zv.wrapped);
        if (zv.ascii && redrawn) check_text(zv, file);
        if (!zv.ascii) check_hex(zv, file);
    }
    close(fd);
    return 0;
}
