// zrdbf's screens over arbitrary table bytes, driven by keys: the program's
// own read and first screen, then its keys in browse and structure mode.
// After each key in browse mode every record line on the screen is the
// record it stands for, read straight from the file, or blank past the
// records the file holds, however the screen got there (scrolls or redraws).
//   input: [rows] [n] [n key bytes] [table]
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

#include "dbf.h"
#include "keys.h"
#include "video.h"
#include "viewer.h"

namespace {

const int keys[] = {K_F1,  K_HOME, K_UP,    K_DOWN,      K_PGUP,       K_PGDN,
                    K_END, K_LEFT, K_RIGHT, K_CTRL_LEFT, K_CTRL_RIGHT, 'x'};

void check_browse(const DBF_STATE& st, std::string& rec) {
    int page = page_lines(st);
    if (st.top_rec > st.num_recs || st.first_field < 0 || st.first_field > st.num_fields) abort();
    char text[80];
    for (int line = 0; line < page; line++) {
        uint64_t n = uint64_t(st.top_rec) + uint64_t(line);
        bool shown = n < st.num_recs && n < st.file_recs;
        if (shown) {
            rec.assign(st.rec_len, 0);
            int64_t at = int64_t(st.header_len) + int64_t(n) * st.rec_len;
            if (pread(st.fd, rec.data(), rec.size(), at) != ssize_t(rec.size())) abort();
            record_line(st, uint32_t(n), reinterpret_cast<const uint8_t*>(rec.data()), text);
        }
        for (int x = 1; x <= 80; x++)
            if (cell_at(x, line + 4)[0] != (shown ? uint8_t(text[x - 1]) : ' ')) abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("ZR_CONSOLE", "headless", 1);
    setenv("ZR_MOUSE", "0", 1);
    setenv("ZR_ROWS", "60", 1);
    static char a0[] = "zrdbf", a1[] = "FUZZ.DBF";
    static char* argv[] = {a0, a1, nullptr};
    zr_init(dbf_program, 2, argv);
    viewer_args();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    int rows = 5 + data[0] % (video.screenheight - 4);
    size_t n = data[1], i = 2;
    std::string key_bytes;
    for (; i < size && key_bytes.size() < n; i++) key_bytes += char(data[i]);

    int fd = memfd_create("table", 0);
    if (fd < 0) return 0;
    if (i < size && write(fd, data + i, size - i) != ssize_t(size - i)) abort();
    auto st = std::make_unique<DBF_STATE>();
    prepare_name(*st, "FUZZ.DBF");
    if (read_table(*st, fd) != DBF_OK) {
        close_table(*st);
        return 0;
    }
    st->rows = rows;
    draw_frame_dbf(*st, st->shown_name);
    first_screen(*st);
    std::string rec;
    if (st->browse_mode) check_browse(*st, rec);
    for (char kb : key_bytes) {
        int key = keys[uint8_t(kb) % (sizeof keys / sizeof keys[0])];
        if (st->browse_mode)
            browse_key(*st, key);
        else
            structure_key(*st, key);
        if (st->browse_mode)
            check_browse(*st, rec);
        else if (st->struct_first < 0 || (st->num_fields > 0 && st->struct_first >= st->num_fields))
            abort();
    }
    close_table(*st);
    return 0;
}
