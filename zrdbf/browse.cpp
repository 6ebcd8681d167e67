// The frame shared by both screens, and the browse screen with its keys.
#include "dbf.h"
#include "keys.h"
#include "mouse.h"
#include "video.h"

#include <algorithm>
#include <cstring>
#include <string>

// The V byte separates the zones of each bar; the static_assert holds each bar at exactly 80 bytes
// plus its NUL, since draw_menu_bar writes 80 bytes from column 1 and a bar of another length
// would be cut off or read past.
#define V "\xB3"
static const char browse_bar[] = "ESC EXIT" V "PgUp " V "PgDn " V "UP   " V "DN   " V "HOME " V
                                 "END  " V "LEFT " V "RIGHT" V "^LEFT " V "^RIGHT" V "F1 STRUCT";
static const char structure_bar[] = "ESC EXIT" V "PgUp " V "PgDn " V "     " V "     " V "HOME " V
                                    "END  " V "     " V "     " V "      " V "      " V "F1 BROWSE";
#undef V
static_assert(sizeof browse_bar == 81 && sizeof structure_bar == 81);

namespace {

void put_in(int attr, int x, int y, const char* p, int len) {
    video.attribute = uint8_t(attr);
    put_st(x, y, p, len);
}

} // namespace

// Screen rows less the menu bar, two heading rows and the count line, never below 1; with 25 rows
// that is 21 record lines, on rows 4 to 24.
int page_lines(const DBF_STATE& st) { return std::max(st.rows - 4, 1); }

void clear_rows(DBF_STATE& st, int top, int bottom) {
    // Built once and shared by every call; put_in writes all 80 of its cells per row.
    static const std::string blanks(80, ' ');
    for (int r = top; r <= bottom; r++) put_in(st.text_color, 1, r, blanks.data(), 80);
}

// The whole screen is blanked first, then the bar goes on row 1 and the count line on the last row
// in the heading colour.
void draw_frame_dbf(DBF_STATE& st, const std::string& name) {
    clear_rows(st, 1, st.rows);
    draw_menu_bar(st);
    char line[80];
    count_line(st, name, line);
    put_in(st.heading_color, 1, st.rows, line, 80);
}

void draw_menu_bar(DBF_STATE& st) {
    hide_cursor();
    put_in(st.heading_color, 1, 1, st.browse_mode ? browse_bar : structure_bar, 80);
    show_cursor();
}

// Columns are 1-based and the arrays 0-based, so the separator at column x lands at index x - 1
// and the name starts at index x + 1, column x + 2.
void heading_lines(const DBF_STATE& st, char row2[80], char row3[80]) {
    std::memset(row2, ' ', 80);
    std::memset(row3, '\xCD', 80);
    std::memcpy(row2 + 1, "Rec no", 6);
    for (int i = st.first_field; i < st.last_field; i++) {
        int x = st.field_x[i - st.first_field];
        row3[x - 1] = '\xCB';
        // Ten cells: the name, then NULs.
        char name[10] = {};
        std::memcpy(name, field_name(st, i), size_t(field_name_len(st, i)));
        // Names are padded with NULs to 10 cells and clipped at the row's end; a separator at x =
        // 78 leaves room for min(10, 80 - 79) = 1 byte.
        std::memcpy(row2 + x + 1, name, size_t(std::min(10, 80 - (x + 1))));
    }
}

void draw_headings(DBF_STATE& st) {
    hide_cursor();
    clear_rows(st, 2, st.rows - 1);
    // layout_fields has to run before heading_lines, because it sets the field_x columns and
    // last_field that the heading uses.
    layout_fields(st);
    char row2[80], row3[80];
    heading_lines(st, row2, row3);
    put_in(st.text_color, 1, 2, row2, 80);
    // The names again as file text; the NULs after them stay.
    for (int i = st.first_field; i < st.last_field; i++) {
        int x = st.field_x[i - st.first_field];
        int w = name_cells(st, i, x);
        if (w > 0) put_file(x + 2, 2, field_name(st, i), w, w);
    }
    // put_st keeps the text colour that put_in set just before.
    put_st(1, 3, row3, 80);
    show_cursor();
}

void draw_records(DBF_STATE& st) {
    hide_cursor();
    clear_rows(st, 4, st.rows - 1);
    // next_rec ends one past the last record drawn, and the Up, Down and PgDn keys rely on that.
    st.next_rec = st.top_rec;
    for (int line = 0; line < page_lines(st) && st.next_rec < st.num_recs; line++) {
        draw_record(st, line, st.next_rec);
        st.next_rec++;
    }
    show_cursor();
}

void draw_record(DBF_STATE& st, int line, uint32_t n) {
    const uint8_t* rec = fetch_record(st, n);
    if (!rec) return; // past the end of the file: the line stays blank
    char text[80];
    record_line(st, n, rec, text);
    put_in(st.text_color, 1, line + 4, text, 80);
    // The fields again as file text, between the lines the program draws.
    for (int i = st.first_field; i < st.last_field; i++) {
        int x = st.field_x[i - st.first_field];
        int w = value_cells(st, i, x);
        if (w > 0) put_file(x + 2, line + 4, text + x + 1, w, w);
    }
}

namespace {

void redraw(DBF_STATE& st) {
    draw_headings(st);
    draw_records(st);
}

} // namespace

void browse_key(DBF_STATE& st, int key) {
    uint32_t page = uint32_t(page_lines(st));
    switch (key) {
    case K_F1:
        // The structure view is opened only for a table with records.
        if (st.num_recs > 0) {
            st.browse_mode = 0;
            draw_menu_bar(st);
            draw_structure(st);
        }
        break;
    case K_HOME:
        st.top_rec = 0;
        // buf_first goes back to 0 so that load_records fills the buffer again from the first
        // record.
        st.buf_first = 0;
        load_records(st);
        st.first_field = 0;
        redraw(st);
        break;
    case K_UP:
        if (st.top_rec > 0) {
            // A record leaves the bottom line only when the page was full.
            if (st.next_rec - st.top_rec >= page) st.next_rec--;
            st.top_rec--;
            hide_cursor();
            video.attribute = uint8_t(st.text_color);
            scr_win(7, 1, 1, 4, 80, st.rows - 1);
            draw_record(st, 0, st.top_rec);
            show_cursor();
        }
        break;
    case K_DOWN:
        if (st.next_rec < st.num_recs) {
            st.top_rec++;
            hide_cursor();
            video.attribute = uint8_t(st.text_color);
            scr_win(6, 1, 1, 4, 80, st.rows - 1);
            draw_record(st, st.rows - 5, st.next_rec);
            st.next_rec++;
            show_cursor();
        }
        break;
    case K_PGUP:
        if (st.top_rec > 0) {
            // Goes back by one page but not past 0; top 5 with a 21-line page gives 0.
            st.top_rec = st.top_rec > page ? st.top_rec - page : 0;
            draw_records(st);
        }
        break;
    case K_PGDN:
        if (st.next_rec < st.num_recs) {
            // top_rec may pass num_recs - page; draw_records stops at num_recs and leaves the rest
            // of the page blank.
            st.top_rec += page;
            draw_records(st);
        }
        break;
    case K_END:
        // Shows a full last page when there is one; 100 records on a 21-line page gives top 79, so
        // records 79 to 99 appear.
        st.top_rec = st.num_recs > page ? st.num_recs - page : 0;
        draw_records(st);
        break;
    case K_LEFT:
        if (st.first_field > 0) {
            st.first_field--;
            redraw(st);
        }
        break;
    case K_RIGHT:
        // Allowed only while some field still lies to the right of the view.
        if (st.last_field < st.num_fields) {
            st.first_field++;
            redraw(st);
        }
        break;
    case K_CTRL_LEFT:
        if (st.first_field > 0) {
            st.first_field = 0;
            redraw(st);
        }
        break;
    case K_CTRL_RIGHT:
        if (st.last_field < st.num_fields) {
            st.first_field = ctrl_right_first(st);
            redraw(st);
        }
        break;
    default: break;
    }
}
