// The table as text: CSV of its records (memo texts included) and the
// browse screen's pages as plain lines.
#include "dbf.h"
#include "export.h"
#include "video.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// Field i's stored bytes; a short record's missing bytes as blanks.
int stored(const DBF_STATE& st, int i, const uint8_t* rec, char* out) {
    int len = field_len(st, i);
    for (int k = 0; k < len; k++) {
        uint64_t at = uint64_t(st.field_pos[i]) + uint32_t(k);
        out[k] = at < st.rec_len ? char(rec[at]) : ' ';
    }
    return len;
}

std::string field_value(DBF_STATE& st, int i, const uint8_t* rec, bool raw, std::string& memo) {
    char bytes[256], text[256];
    int len = stored(st, i, rec, bytes);
    switch (field_type(st, i)) {
    case 'M':
        memo_text(st, memo_block_number(reinterpret_cast<uint8_t*>(bytes), len), memo);
        return trimmed_text(memo.data(), int(memo.size()));
    case 'D':
        if (trimmed_text(bytes, len).empty()) return ""; // no date, not the screen's bare slashes
        if (raw && len >= 8)
            return std::string(bytes, 4) + "-" + std::string(bytes + 4, 2) + "-" +
                   std::string(bytes + 6, 2);
        break;
    case 'N':
    case 'F':
        if (raw) return trimmed_text(bytes, len);
        break;
    }
    return trimmed_text(text, field_text(st, i, rec, text, len));
}

// A browse row as text: what the program draws as code page 437 glyphs,
// the file text spans (start, width) as put_file shows them in the table's
// code page, filled to their width.
void out_row(const char* row, const std::vector<std::pair<int, int>>& spans) {
    std::string line;
    int at = 0;
    for (auto [start, width] : spans) {
        append_text(line, row + at, size_t(start - at), true);
        append_shown_text(line, row + start, size_t(width));
        line.append(size_t(std::max(width - file_cells(row + start, width), 0)), ' ');
        at = start + width;
    }
    append_text(line, row + at, size_t(80 - at), true);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out_line(line, false);
}

} // namespace

void export_csv(DBF_STATE& st, bool raw, bool deleted) {
    std::string line, memo;
    if (deleted) csv_field(line, "deleted", true);
    for (int i = 0; i < st.num_fields; i++) {
        std::string name;
        append_text(name, field_name(st, i), size_t(field_name_len(st, i)));
        csv_field(line, name, i == 0 && !deleted);
    }
    out_line(line, true);
    for (uint32_t n = 0; n < st.num_recs; n++) {
        const uint8_t* rec = fetch_record(st, n);
        if (!rec) break; // the file ends before the count says
        bool gone = rec[0] == '*';
        if (gone && !deleted) continue;
        line.clear();
        if (deleted) csv_field(line, gone ? "*" : "", true);
        for (int i = 0; i < st.num_fields; i++)
            csv_field(line, field_value(st, i, rec, raw, memo), i == 0 && !deleted);
        out_line(line, true);
    }
}

void dump_browse(DBF_STATE& st) {
    uint32_t page = uint32_t(page_lines(st));
    st.first_field = 0;
    layout_fields(st);
    char row2[80], row3[80], line[80];
    heading_lines(st, row2, row3);
    // The field names and values are file text, where the screen has them.
    std::vector<std::pair<int, int>> names, values;
    for (int i = st.first_field; i < st.last_field; i++) {
        int x = st.field_x[i - st.first_field];
        names.emplace_back(x + 1, std::max(name_cells(st, i, x), 0));
        values.emplace_back(x + 1, std::max(value_cells(st, i, x), 0));
    }
    // The pages PgDn shows, from the first record to the last.
    for (uint32_t top = 0; top < st.num_recs; top += page) {
        out_row(row2, names);
        out_screen_row(row3, 80);
        for (uint32_t k = 0; k < page; k++) {
            const uint8_t* rec = top + k < st.num_recs ? fetch_record(st, top + k) : nullptr;
            if (rec) {
                record_line(st, top + k, rec, line);
                out_row(line, values);
            } else {
                std::memset(line, ' ', sizeof line);
                out_screen_row(line, 80);
            }
        }
    }
}
