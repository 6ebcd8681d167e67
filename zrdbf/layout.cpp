// What the screens show, as text: column layout, record lines, the
// Ctrl+Right rule, structure lines and the record count line.
#include "dbf.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

void layout_fields(DBF_STATE& st) {
    int x = 9, i = st.first_field, k = 0;
    if (i >= 0 && i < st.num_fields) {
        for (;;) {
            st.field_x[k++] = x;
            x += std::max(field_name_len(st, i), field_len(st, i)) + 3;
            i++;
            if (k >= DBF_MAX_SHOWN || i >= st.num_fields || x >= 71 || x + field_len(st, i) > 79)
                break;
        }
    }
    st.last_field = i;
}

int field_text(const DBF_STATE& st, int i, const uint8_t* rec, char* text, int room) {
    uint32_t pos = st.field_pos[i];
    // Bytes a short record lacks read as NUL (blank).
    auto at = [&](int k) -> char {
        return uint64_t(pos) + uint32_t(k) < st.rec_len ? char(rec[pos + uint32_t(k)]) : '\0';
    };
    if (field_type(st, i) == 'D') {
        // yyyymmdd shown as mm/dd/yy
        const char d[8] = {at(4), at(5), '/', at(6), at(7), '/', at(2), at(3)};
        std::memcpy(text, d, 8);
        return 8;
    }
    if (field_type(st, i) == 'M') {
        std::memcpy(text, " - Memo - ", 10);
        return 10;
    }
    int tl = 0;
    while (tl < room && at(tl) != '\0') {
        text[tl] = at(tl);
        tl++;
    }
    return tl;
}

int name_cells(const DBF_STATE& st, int i, int x) {
    return std::min(field_name_len(st, i), 80 - (x + 1));
}

int value_cells(const DBF_STATE& st, int i, int x) {
    return std::min({field_len(st, i), 69, 80 - (x + 1)});
}

void record_line(const DBF_STATE& st, uint32_t n, const uint8_t* rec, char line[80]) {
    std::memset(line, ' ', 80);
    char num[16];
    int len = std::snprintf(num, sizeof num, " %6lu", (unsigned long)n + 1);
    std::memcpy(line, num, size_t(std::min(len, 80)));
    if (rec[0] == '*') line[0] = 'D';

    for (int i = st.first_field; i < st.last_field; i++) {
        int x = st.field_x[i - st.first_field];
        line[x - 1] = '\xBA';
        int w = value_cells(st, i, x);
        char* v = line + x + 1;
        char text[69];
        int tl = field_text(st, i, rec, text, w);
        for (int k = 0; k < w; k++) v[k] = k < tl ? text[k] : '\0';
    }
}

namespace {

// The width the Ctrl+Right rule counts for a field.
int right_width(const DBF_STATE& st, int f) {
    int name = field_name_len(st, f), len = field_len(st, f);
    if (name == 10 || len >= 10) return len + 3;
    return std::max(name, len) + 3;
}

} // namespace

int ctrl_right_first(const DBF_STATE& st) {
    int last = st.num_fields - 1;
    int s = 11;
    for (int f = last; f > 0; f--) {
        if (s < 79) s += right_width(st, f);
        if (s > 79 && f != last) return f + 1;
    }
    return 0;
}

const char* type_name(uint8_t type) {
    switch (type) {
    case 'C': return "Character";
    case 'D': return "Date";
    case 'F': return "Float";
    case 'L': return "Logical";
    case 'M': return "Memo";
    case 'N': return "Numeric";
    default: return "";
    }
}

int structure_line(const DBF_STATE& st, int i, char* out, int size) {
    char name[11] = {};
    std::memcpy(name, field_name(st, i), size_t(field_name_len(st, i)));
    char dec[8] = "";
    if (field_type(st, i) == 'N' && field_dec(st, i) > 0)
        std::snprintf(dec, sizeof dec, "%d", field_dec(st, i));
    int n = std::snprintf(out, size_t(size), "%5d  %-12s%-12s%4d%7s", i + 1, name,
                          type_name(field_type(st, i)), field_len(st, i), dec);
    return std::clamp(n, 0, size - 1);
}

void count_line(const DBF_STATE& st, const std::string& shown, char line[80]) {
    char head[64];
    std::snprintf(head, sizeof head, " Record Count = %-8lu ", (unsigned long)st.num_recs);
    std::string name = shown;
    if (name.size() < 50) name.insert(0, 50 - name.size(), ' ');
    std::string all = head + name + "              ";
    all.resize(80, ' ');
    all.copy(line, 80);
}
