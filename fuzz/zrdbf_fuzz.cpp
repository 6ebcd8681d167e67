// Any bytes as a dBASE table: header, descriptors, the record buffer moving
// forwards and backwards, every line of both screens as text, and the
// bytes again as a memo file.
#include "dbf.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int fd = memfd_create("table", 0);
    if (fd < 0) return 0;
    if (size && write(fd, data, size) != ssize_t(size)) {
        close(fd);
        return 0;
    }
    auto st = std::make_unique<DBF_STATE>();
    prepare_name(*st, "fuzz");
    if (read_table(*st, fd) != DBF_OK) {
        close_table(*st);
        return 0;
    }
    char line[80], text[128];
    count_line(*st, st->shown_name, line);
    for (int i = 0; i < st->num_fields && i < 64; i++) structure_line(*st, i, text, sizeof text);
    ctrl_right_first(*st);

    if (st->num_recs > 0) {
        load_records(*st);
        uint32_t n = st->num_recs;
        // Forwards, then from the end backwards as Up would go, then jumps.
        uint32_t visits[] = {0, 1, 2, 3, n / 2, n - 1, n > 3 ? n - 2 : 0, 1, 0, n / 3};
        for (int pass = 0; pass < 3 && st->first_field <= st->num_fields; pass++) {
            layout_fields(*st);
            for (uint32_t k : visits) {
                if (const uint8_t* rec = fetch_record(*st, k)) record_line(*st, k, rec, line);
            }
            for (uint32_t k = 0; k < 40 && k < n; k++) {
                if (const uint8_t* rec = fetch_record(*st, n - 1 - k))
                    record_line(*st, n - 1 - k, rec, line);
            }
            st->first_field = pass == 0 ? ctrl_right_first(*st) : st->first_field + 1;
        }
    }
    // The same bytes as a memo file of each layout: the blocks the records
    // name and the first few.
    std::string memo;
    for (bool fpt : {false, true}) {
        int memo_fd = dup(fd);
        if (memo_fd < 0) break;
        close_memo(*st);
        memo_attach(*st, memo_fd, fpt);
        for (uint32_t b = 0; b < 4; b++) memo_text(*st, b, memo);
        for (uint32_t k = 0; k < 8 && k < st->num_recs; k++) {
            const uint8_t* rec = fetch_record(*st, k);
            for (int i = 0; rec && i < st->num_fields && i < 16; i++)
                if (st->field_pos[i] + uint32_t(field_len(*st, i)) <= st->rec_len)
                    memo_text(*st, memo_block_number(rec + st->field_pos[i], field_len(*st, i)),
                              memo);
        }
    }
    close_table(*st);
    return 0;
}
