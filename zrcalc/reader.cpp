// The worksheet reader: a 40000-byte window over the file, the header scan
// that finds the sheet's size, widths and first cell, and the cell index.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include "calc.h"
#include "files.h"

VARIANT variant_of(char* name) {
    char* dot = strchr(name, '.');
    if (!dot) return V_LOTUS;
    for (char* p = dot; *p; p++) *p = char(toupper(uint8_t(*p)));
    if (strcmp(dot, ".WR1") == 0) return V_WR1;
    if (strcmp(dot, ".WQ1") == 0) return V_WQ1;
    return V_LOTUS;
}

void calc_reset(CALC& calc) {
    if (calc.fd >= 0) close(calc.fd);
    free(calc.window);
    free(calc.row_table);
    free(calc.nodes);
    // The colours are the run's, not the file's.
    CALC_COLOURS colours = calc.colours;
    calc = CALC{};
    calc.colours = colours;
    memset(calc.col_width, 9, sizeof calc.col_width);
}

bool calc_open_fd(CALC& calc, int fd) {
    calc.fd = fd;
    calc.file_len = file_length(fd);
    calc.window = static_cast<uint8_t*>(malloc(WINDOW_SIZE));
    return calc.window != nullptr;
}

HEADER_RESULT read_sheet(CALC& calc, int fd) {
    if (!calc_open_fd(calc, fd)) return HEADER_NO_WINDOW;
    calc.first_cell = calc.window_base = 0;
    read_window(calc, 0, WINDOW_SIZE);
    HEADER_RESULT h = scan_header(calc);
    if (h != HEADER_OK) return h;
    calc.window_base = 0;
    read_window(calc, 0, WINDOW_SIZE);
    index_cells(calc);
    calc.window_base = 0;
    read_window(calc, 0, WINDOW_SIZE);
    return HEADER_OK;
}

int body_u8(const uint8_t* body, int len, int i) { return i >= 0 && i < len ? body[i] : 0; }

int body_u16(const uint8_t* body, int len, int i) {
    return body_u8(body, len, i) | body_u8(body, len, i + 1) << 8;
}

static int window_u16(const CALC& calc, int p) {
    return p >= 0 && p + 1 < WINDOW_SIZE ? calc.window[p] | calc.window[p + 1] << 8 : 0;
}

void read_window(CALC& calc, int dest, int count) {
    // Past the end of the file the window holds zeros, never old bytes.
    fill_window(calc.fd, calc.window + dest, count, calc.first_cell + calc.window_base + dest);
}

void slide_window(CALC& calc, bool forward) {
    if (!forward && calc.window_base < HALF_WINDOW) {
        calc.window_base = 0;
        read_window(calc, 0, WINDOW_SIZE);
        return;
    }
    // The window's file position moves; window_base stays counted from
    // the first cell.
    int64_t start = calc.first_cell + calc.window_base;
    move_window(calc.fd, calc.window, HALF_WINDOW, start, forward);
    calc.window_base = start - calc.first_cell;
}

// A record at window position p lies wholly inside the window.
static bool fits(int64_t p, int len) { return p >= 0 && p + 4 + len <= WINDOW_SIZE; }

// Brings the record at window position p (its header already inside the
// window) whole into the window, sliding forward once when it crosses the
// end.  False for a record that no slide can bring in: the walk ends there.
static bool bring_in(CALC& calc, int& p) {
    if (!fits(p, window_u16(calc, p + 2)) && p >= HALF_WINDOW) {
        slide_window(calc, true);
        p -= HALF_WINDOW;
    }
    return fits(p, window_u16(calc, p + 2));
}

RECORD fetch_record(CALC& calc, int64_t offset, FETCH_MODE mode) {
    RECORD r{-1, nullptr, 0};
    if (!calc.window || offset < calc.first_cell || offset + 4 > calc.file_len) return r;
    int64_t rel = offset - calc.first_cell;
    int64_t p = rel - calc.window_base;
    if (p < 0 || p >= WINDOW_SIZE) {
        // Outside the window: read it where the half-window slides would take
        // it, in one go (the record in its first half when going back, in its
        // second half when going forward).
        int64_t base = rel / HALF_WINDOW * HALF_WINDOW;
        calc.window_base = p < 0 ? base : base - HALF_WINDOW;
        read_window(calc, 0, WINDOW_SIZE);
        p = rel - calc.window_base;
    }
    auto fit = [&] {
        return mode == FETCH_GRID ? fits(p, window_u16(calc, int(p) + 2)) : p <= WINDOW_SIZE - 300;
    };
    while (!fit()) {
        if (p < HALF_WINDOW) return r; // longer than any slide can bring in
        slide_window(calc, true);
        p -= HALF_WINDOW;
    }
    r.opcode = window_u16(calc, int(p));
    r.body = calc.window + p + 4;
    r.len = std::min<int>(window_u16(calc, int(p) + 2), WINDOW_SIZE - int(p) - 4);
    return r;
}

static bool alloc_row_table(CALC& calc, int last_row) {
    free(calc.row_table);
    calc.row_table = static_cast<ROW_ENTRY*>(malloc(sizeof(ROW_ENTRY) * size_t(last_row + 2)));
    if (!calc.row_table) return false;
    for (int r = 0; r <= last_row + 1; r++) calc.row_table[r] = ROW_ENTRY{-1, 0};
    return true;
}

HEADER_RESULT scan_header(CALC& calc) {
    int p = 0;
    for (;;) {
        if (p + 4 > WINDOW_SIZE) {
            slide_window(calc, true);
            p -= HALF_WINDOW;
        }
        if (calc.window_base + p + 4 > calc.file_len) return HEADER_NO_CELL;
        int op = window_u16(calc, p);
        if (op == OP_EOF) return HEADER_NO_CELL;
        if (op >= OP_INTEGER && op <= OP_FORMULA) {
            calc.first_cell = calc.window_base + p;
            return calc.row_table ? HEADER_OK : HEADER_NO_DIMENSIONS;
        }
        if (op == OP_PASSWORD) return HEADER_PASSWORD;
        if (!bring_in(calc, p)) return HEADER_NO_CELL;
        int len = window_u16(calc, p + 2);
        const uint8_t* body = calc.window + p + 4;
        switch (op) {
        case OP_DIMENSIONS:
            calc.last_col = std::min(body_u16(body, len, 4), NUM_COLS - 1);
            calc.last_row = body_u16(body, len, 6);
            if (calc.last_row == 0) calc.last_row = DEFAULT_ROWS;
            if (!alloc_row_table(calc, calc.last_row)) return HEADER_NO_MEMORY;
            break;
        case OP_WINDOW: memset(calc.col_width, body_u8(body, len, 6), sizeof calc.col_width); break;
        case OP_COLWIDTH:
            if (calc.variant != V_WR1) {
                int c = body_u16(body, len, 0);
                if (c < NUM_COLS) calc.col_width[c] = uint8_t(body_u8(body, len, 2));
            }
            break;
        }
        p += 4 + len;
    }
}

void add_cell(CALC& calc, int row, int col, int64_t n) {
    int64_t offset = calc.window_base + calc.first_cell + n;
    if (col == 0) {
        calc.row_table[row].head = offset;
        return;
    }
    // A sheet has no more cells than this; more records are repeats of a
    // cell, and a hostile file must not take all memory with them.
    if (calc.node_count >= size_t(NUM_COLS) * size_t(calc.last_row + 1)) return;
    if (calc.node_count == calc.node_cap) {
        size_t cap = calc.node_cap ? calc.node_cap * 2 : 4096;
        void* grown = realloc(calc.nodes, cap * sizeof(CELL_NODE));
        if (!grown) return; // no memory: this cell shows empty
        calc.nodes = static_cast<CELL_NODE*>(grown);
        calc.node_cap = cap;
    }
    calc.nodes[calc.node_count++] = CELL_NODE{uint16_t(col), uint16_t(row), offset};
}

// Orders the nodes by row, then column, keeping file order within a column,
// and points every row at its first node.
static void link_rows(CALC& calc) {
    auto before = [](const CELL_NODE& a, const CELL_NODE& b) {
        return a.row != b.row ? a.row < b.row : a.col < b.col;
    };
    // Lotus writes row by row, Quattro Pro column by column.
    if (!std::is_sorted(calc.nodes, calc.nodes + calc.node_count, before))
        std::stable_sort(calc.nodes, calc.nodes + calc.node_count, before);
    size_t k = 0;
    for (int r = 0; r <= calc.last_row + 1; r++) {
        while (k < calc.node_count && calc.nodes[k].row < r) k++;
        calc.row_table[r].first = k;
    }
}

void index_cells(CALC& calc) {
    int n = 0;
    for (;;) {
        if (n + 4 > WINDOW_SIZE) {
            slide_window(calc, true);
            n -= HALF_WINDOW;
        }
        if (calc.window_base + calc.first_cell + n + 4 > calc.file_len) break;
        int op = window_u16(calc, n);
        if (op == OP_EOF) break;
        if (!bring_in(calc, n)) break;
        int len = window_u16(calc, n + 2);
        if (op >= OP_BLANK && op <= OP_FORMULA) {
            const uint8_t* body = calc.window + n + 4;
            int col = body_u16(body, len, 1), row = body_u16(body, len, 3);
            if (col < NUM_COLS && row <= calc.last_row) add_cell(calc, row, col, n);
        }
        n += 4 + len;
    }
    link_rows(calc);
}

int col_w(const CALC& calc, int c) { return c >= 0 && c < NUM_COLS ? calc.col_width[c] : 0; }
