// Any bytes as a dBASE table: header, descriptors, the record buffer moving
// forwards and backwards, and every line of both screens as text.
#include "dbf.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <sys/mman.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    int fd = memfd_create("table", 0);
    if (fd < 0)
        return 0;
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
    for (int i = 0; i < st->num_fields && i < 64; i++)
        structure_line(*st, i, text, sizeof text);
    ctrl_right_first(*st);

    if (st->num_recs > 0) {
        load_records(*st);
        uint32_t n = st->num_recs;
        // Forwards, then from the end backwards as Up would go, then jumps.
        uint32_t visits[] = {0, 1, 2, 3, n / 2, n - 1, n > 3 ? n - 2 : 0, 1, 0, n / 3};
        for (int pass = 0; pass < 3 && st->first_field <= st->num_fields; pass++) {
            layout_fields(*st);
            for (uint32_t k : visits) {
                if (const uint8_t* rec = fetch_record(*st, k))
                    record_line(*st, k, rec, line);
            }
            for (uint32_t k = 0; k < 40 && k < n; k++) {
                if (const uint8_t* rec = fetch_record(*st, n - 1 - k))
                    record_line(*st, n - 1 - k, rec, line);
            }
            st->first_field = pass == 0 ? ctrl_right_first(*st) : st->first_field + 1;
        }
    }
    close_table(*st);
    return 0;
}
