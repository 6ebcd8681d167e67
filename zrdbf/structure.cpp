// The structure screen: the table's fields with types, widths and decimals.
#include "dbf.h"
#include "keys.h"
#include "mouse.h"
#include "video.h"

#include <algorithm>
#include <cstdio>
#include <string>

// How far Page Up and Page Down move: the rows below the heading at row 5, which draw_structure
// fills from row 6 to rows - 1. With 25 rows that is 19 fields. It is never less than 1, so a tiny
// screen still pages.
int struct_page(const DBF_STATE& st) { return std::max(st.rows - 6, 1); }

void draw_structure(DBF_STATE& st) {
    hide_cursor();
    // Only rows 2 and below are cleared and redrawn, so whatever sits above them stays on the
    // screen.
    clear_rows(st, 2, st.rows - 1);
    video.attribute = uint8_t(st.text_color);
    std::string title = "Structure for database: " + st.arg;
    put_st(2, 3, title.data(), int(title.size()));
    char text[96];
    int n = std::snprintf(text, sizeof text, "Date of last update  : %d/%d/%d", st.upd_month,
                          st.upd_day, st.upd_year);
    put_st(2, 4, text, n);
    if (has_memo_field(st)) {
        // A negative memo_fd means the memo file did not open, and the name is shown with "
        // (missing)".
        std::string memo = "Memo file: " + st.memo_name + (st.memo_fd >= 0 ? "" : " (missing)");
        // The memo text is cut to at most 39 characters.
        put_st(42, 4, memo.data(), int(std::min<size_t>(memo.size(), 39)));
    }
    static const char head[] = "Field  Field Name  Type       Width    Dec";
    put_st(2, 5, head, int(sizeof head - 1));
    int row = 6;
    // The first field shown is struct_first, and the loop stops at whichever comes first, the last
    // field or the bottom row.
    for (int i = st.struct_first; i < st.num_fields && row < st.rows; i++, row++) {
        n = structure_line(st, i, text, int(sizeof text));
        // structure_line lays out the whole line first. The name is then drawn again over its
        // column so that its bytes go through put_file.
        put_st(2, row, text, n);
        // The name is file text, in the table's code page.
        int len = field_name_len(st, i);
        put_file(2 + STRUCT_NAME_AT, row, field_name(st, i), len, len);
    }
    show_cursor();
}

// Each case redraws only when the view actually changes, so a key at the edge of the list does
// nothing. F1 goes to browse mode only if the table has records.
void structure_key(DBF_STATE& st, int key) {
    int page = struct_page(st);
    switch (key) {
    case K_F1:
        if (st.num_recs > 0) {
            st.browse_mode = 1;
            draw_menu_bar(st);
            draw_headings(st);
            draw_records(st);
        }
        break;
    case K_HOME:
        if (st.struct_first > 0) {
            st.struct_first = 0;
            draw_structure(st);
        }
        break;
    case K_PGUP:
        if (st.struct_first > 0) {
            st.struct_first = std::max(st.struct_first - page, 0);
            draw_structure(st);
        }
        break;
    case K_PGDN:
        // Page Down moves only while the next page still starts on a real field. For example, with
        // 30 fields, first 0 and page 19, it moves to 19. From 19 it stays, since 38 is past 30.
        if (st.struct_first + page < st.num_fields) {
            st.struct_first += page;
            draw_structure(st);
        }
        break;
    case K_END:
        // With 30 fields and page 19, End shows fields 11 to 29. If there are fewer fields than a
        // page, num_fields - page is negative and never greater than struct_first, so nothing
        // moves.
        if (st.num_fields - page > st.struct_first) {
            st.struct_first = st.num_fields - page;
            draw_structure(st);
        }
        break;
    default: break;
    }
}
