// File text in every code page: decode_file_char, put_file and the export
// text over arbitrary bytes, and zrview's UTF-8 lines, whose bytes put_file
// must take whole in 80 cells (the line rules and the screen agree on cells).
//   input: [code page] [wrap, left] [n] [n keys] [file bytes]
#include "zrview.h"
#include "zrview_start.h"

#include <codepage.h>
#include <cstdlib>
#include <cstring>
#include <export.h>
#include <keys.h>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <video.h>
#include <viewer.h>

namespace {

const int keys[] = {K_F1, K_F2, K_HOME, K_UP, K_PGUP, K_LEFT, K_RIGHT, K_END, K_DOWN, K_PGDN, 'u'};

// Only the byte shape is checked: the lead byte gives a length of 1 to 4, and each following byte
// must be 10xxxxxx, so 0xE2 needs two bytes from 0x80 to 0xBF after it. Overlong forms still pass.
bool valid_utf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        const uint8_t b = uint8_t(s[i]);
        const size_t n = b < 0x80             ? 1
                         : (b & 0xE0) == 0xC0 ? 2
                         : (b & 0xF0) == 0xE0 ? 3
                         : (b & 0xF8) == 0xF0 ? 4
                                              : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (size_t k = 1; k < n; k++)
            if ((uint8_t(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    zrview_start("25");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    // cp is any code page index up to and including UTF-8's. Bit 0 picks wrap 150 or 80, and left
    // is a multiple of 8 below 160: data[1] = 0x45 gives wrap 150 and left 34 * 8 % 160 = 112.
    const int cp = data[0] % (codepage_index_utf8() + 1);
    const int wrap = data[1] & 1 ? 150 : 80, left = (data[1] >> 1) * 8 % 160;
    size_t n = data[2] % 32, i = 3;
    std::string key_bytes(reinterpret_cast<const char*>(data + i), std::min(n, size - i));
    i += key_bytes.size();
    const std::string file(reinterpret_cast<const char*>(data + i), size - i);

    // The toolkit pieces on the raw bytes.
    codepage_use(cp);
    for (size_t at = 0; at < file.size();) {
        const FILE_CHAR f =
            decode_file_char(reinterpret_cast<const uint8_t*>(file.data() + at), file.size() - at);
        // Each character takes at least one byte and no more than remain, so the walk always
        // advances. It takes 0 to 2 cells, and a code of 0 must be exactly one byte in one cell.
        if (f.bytes < 1 || size_t(f.bytes) > file.size() - at || f.cells < 0 || f.cells > 2 ||
            (f.code == 0 && (f.bytes != 1 || f.cells != 1)))
            abort();
        at += size_t(f.bytes);
    }
    const int width = int(file.size() % 81);
    const int used = put_file(1, 2, file.data(), int(file.size()), width);
    if (used < 0 || used > int(file.size())) abort();
    std::string text;
    append_text(text, file.data(), file.size());
    if (!valid_utf8(text)) abort();

    // zrview's lines in UTF-8.
    int fd = memfd_create("zrview", 0);
    if (fd < 0 || write(fd, file.data(), file.size()) != ssize_t(file.size())) abort();
    ZRVIEW zv;
    view_open(zv, fd, "fuzz", 25, 112, 31);
    // The file is opened under the chosen code page, then its lines are built as UTF-8; left_col
    // is kept only when lines are not wrapped.
    codepage_use(codepage_index_utf8());
    zv.wrap_col = wrap;
    zv.wrapped = wrap == 80;
    zv.left_col = wrap == 80 ? 0 : left;
    read_file(zv, zv.buffer, BUF_SIZE);
    for (int lines = 0; !at_eof(zv) && lines < 4000; lines++) {
        const int64_t before = zv.file_offset + zv.char_no;
        LINE_TEXT t;
        bool hit[80];
        const int cols = build_line_utf8(zv, t, hit);
        // Each line must move the file position forward, which together with the 4000 cap bounds
        // the loop. It must also stay within wrap + 3 columns, fit in t.bytes, and be taken whole
        // by put_file in 80 cells.
        if (zv.file_offset + zv.char_no <= before || cols > wrap + 3 ||
            t.len > int(sizeof t.bytes) || put_file(1, 2, t.bytes, t.len, 80) != t.len)
            abort();
    }
    zv.left_col = 0;
    home(zv);
    // Here the keys only drive the screens; nothing they draw is checked.
    for (char k : key_bytes) do_key(zv, keys[uint8_t(k) % (sizeof keys / sizeof keys[0])]);
    close(fd);
    codepage_use(CODEPAGE_437);
    return 0;
}
