// Drives the terminal console directly: draws a test screen and logs every
// key and mouse change it decodes, so the tmux tests can check them.
//   termprobe LOGFILE
// Keys: Esc ends; 0/1/2 set the cursor shape; c runs a child (true);
// m shows the mouse cursor; b rings the bell.
#include "platform/backend.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Writes the string's bytes from cell x,y as glyph and attribute pairs, two bytes per cell,
// stopping at column 80 or past the last row; it never wraps.
static void put(std::vector<uint8_t>& cells, int x, int y, const char* s, uint8_t attr, int rows) {
    for (; *s && x < 80 && y < rows; s++, x++) {
        cells[(size_t(y) * 80 + size_t(x)) * 2] = uint8_t(*s);
        cells[(size_t(y) * 80 + size_t(x)) * 2 + 1] = attr;
    }
}

int main(int argc, char** argv) {
    FILE* log = fopen(argc > 1 ? argv[1] : "/dev/null", "w");
    if (!log) return 2;
    // Line buffered, so each log line is in the file as soon as it is written, while the probe
    // still runs.
    setvbuf(log, nullptr, _IOLBF, 0);
    Backend* b = make_terminal_backend("termprobe");
    if (!b) {
        fprintf(stderr, "termprobe: no terminal\n");
        return 2;
    }
    int rows = b->rows();
    std::vector<uint8_t> cells(size_t(rows) * 80 * 2);
    // Every cell starts as a blank with attribute 31.
    for (size_t i = 0; i < cells.size(); i += 2) { cells[i] = ' '; cells[i + 1] = 31; }
    auto fill_row = [&](int y, uint8_t attr) {
        for (int x = 0; x < 80; x++) { cells[(size_t(y) * 80 + size_t(x)) * 2] = ' '; cells[(size_t(y) * 80 + size_t(x)) * 2 + 1] = attr; }
    };
    fill_row(0, 112);
    put(cells, 0, 0, "PROBE\xb3" "ESC EXIT\xb3" "\x11\xc4\xc4\xc4\xc4\xb3\xc4\xc4\xc4\xc4\x10", 112, rows);
    // All 256 glyphs on rows 2-5 (64 each), attribute 7.
    for (int c = 0; c < 256; c++) {
        // Glyph 130 lands on row 4, column 2: 130/64 is 2, so y is 2 + 2, and 130%64 is 2.
        int y = 2 + c / 64, x = c % 64;
        cells[(size_t(y) * 80 + size_t(x)) * 2] = uint8_t(c);
        cells[(size_t(y) * 80 + size_t(x)) * 2 + 1] = 7;
    }
    // Attribute samples on row 7: one cell per attribute 0x00..0x4F.
    for (int a = 0; a < 80; a++) {
        cells[(size_t(7) * 80 + size_t(a)) * 2] = 'A';
        // The attribute equals the column, 0 through 79.
        cells[(size_t(7) * 80 + size_t(a)) * 2 + 1] = uint8_t(a);
    }
    put(cells, 0, 8, "blink", 0x9F, rows);
    fill_row(rows - 1, 112);
    put(cells, 0, rows - 1, "termprobe", 112, rows);
    fprintf(log, "start rows=%d colour=%d mouse=%d\n", rows, b->has_colour(), b->has_mouse());

    ScreenState s{};
    s.rows = rows;
    s.cursor_shape = 0;
    s.scrnmask = 0x77FF;
    s.cursmask = 0x3800;
    s.mode = b->has_colour() ? 3 : 7;
    b->mouse_reset();
    MouseState last{};
    char line[80];
    for (;;) {
        // Taken again on every pass, as resizing the vector may move its storage.
        s.cells = cells.data();
        b->present(s);
        if (b->resized()) {
            int nr = b->rows();
            fprintf(log, "resized rows=%d\n", nr);
            size_t old = cells.size();
            // Added rows are blanks with attribute 31; shrinking drops the lowest rows.
            cells.resize(size_t(nr) * 80 * 2);
            for (size_t i = old; i < cells.size(); i += 2) { cells[i] = ' '; cells[i + 1] = 31; }
            rows = s.rows = nr;
        }
        MouseState m = b->mouse_status();
        // Logged only on change, so the log holds one line per mouse move or button change.
        if (m.buttons != last.buttons || m.col != last.col || m.row != last.row) {
            fprintf(log, "mouse %d %d %d\n", m.buttons, m.col, m.row);
            snprintf(line, sizeof line, "mouse %d %3d %3d   ", m.buttons, m.col, m.row);
            put(cells, 0, 11, line, 31, rows);
            last = m;
            s.mouse_col = m.col;
            s.mouse_row = m.row;
        }
        // The loop keeps presenting and polling until a key waits.
        if (!b->key_waiting()) continue;
        KeyEvent k = b->read_key();
        fprintf(log, "key %d %d\n", k.value, k.scan);
        snprintf(line, sizeof line, "key %4d %4d   ", k.value, k.scan);
        put(cells, 0, 10, line, 31, rows);
        // Esc is logged and drawn before it ends the loop, so its key line comes before "end" in
        // the log.
        if (k.value == 27) break;
        if (k.value == '0' || k.value == '1' || k.value == '2') {
            s.cursor_shape = k.value - '0';
            // The cursor goes to column 5, row 10 whenever a shape is chosen.
            s.cursor_x = 5;
            s.cursor_y = 10;
        } else if (k.value == 'm') {
            s.mouse_shown = !s.mouse_shown;
        } else if (k.value == 'b') {
            b->bell();
        } else if (k.value == 'c') {
            std::vector<std::string> env;
            // The terminal is handed back before the child writes to it and taken again only after
            // waitpid, so "child done" follows the child's end.
            b->suspend(env);
            pid_t pid = fork();
            if (pid == 0) {
                execlp("sh", "sh", "-c", "echo in-child; sleep 0.3", (char*)nullptr);
                _exit(127);
            }
            int st = 0;
            waitpid(pid, &st, 0);
            b->resume();
            fprintf(log, "child done\n");
        }
    }
    s.cells = cells.data();
    // The last screen goes to finish before the backend is deleted.
    b->finish(s, 0);
    delete b;
    fprintf(log, "end\n");
    return 0;
}
