/*
 * Holds the program's one console state and carries a program from start-up to exit. zr_options
 * handles the words every program takes, then zr_init picks a headless or terminal backend and
 * sizes the display buffer. viewer_args and viewer_frame set the colours and draw the frame, and
 * viewer_exit and zr_exit restore the screen and leave. The buffer is console.cells: 80 cells per
 * row, each a character byte and an attribute byte, with console.text beside it. screen_state
 * packs the buffer, cursor and mode for the backend's present and finish calls. zr_init must come
 * first, because most functions here dereference console.backend or console.program, which only it
 * sets.
 */
#include "viewer.h"
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "codepage.h"
#include "conio.h"
#include "keytable.h"
#include "console.h"
#include "mouse.h"
#include "video.h"

// The single instance; viewer below, and video by its header's note, are references into it.
CONSOLE_STATE console;
VIEWER_ARGS& viewer = console.viewer;

namespace {

// Clamped to 1..255 because screenheight and windowy2 are uint8_t; a backend reporting 0 rows
// gives 1, and 300 gives 255.
int terminal_rows() { return std::min(std::max(console.backend->rows(), 1), 255); }

// The display buffer gets the terminal's rows, what it held kept where it
// still fits; the screen height follows unless a rows word fixed it.
void size_buffer() {
    int rows = terminal_rows();
    // The row stride stays 80 cells of 2 bytes, so a resize keeps each surviving row at its
    // offset; shrinking drops the bottom rows.
    console.cells.resize(size_t(rows) * 80 * 2);
    // console.rows still holds the old count here, so only the added rows are blanked: growing
    // from 25 to 30 rows fills bytes 4000..4799. When the buffer shrank, the start is past the end
    // and nothing runs.
    for (size_t i = size_t(console.rows) * 160; i < console.cells.size(); i += 2) {
        console.cells[i] = ' ';
        console.cells[i + 1] = 7;
    }
    console.text.resize(size_t(rows) * 80);
    console.rows = rows;
    // With a rows word, the buffer still follows the terminal, but screenheight and the mode stay
    // as viewer_args set them.
    if (viewer.taken) return;
    video.screenheight = uint8_t(rows);
    // ZR_MODE overrides the choice, with its number cut to a byte. Otherwise mode 7 is used
    // without colour, 64 for more than 25 rows, and 3 for the rest.
    if (const char* m = getenv("ZR_MODE"); m && *m)
        video.currmode = uint8_t(atoi(m));
    else if (!console.backend->has_colour())
        video.currmode = 7;
    else
        video.currmode = video.screenheight > 25 ? 64 : 3;
}

// While the terminal is smaller than the program's screens, one centred line
// says what it needs; the program's own screen comes back when it fits.
void wait_for_room() {
    int need_rows = std::max(console.program->min_rows, 1);
    auto fits = [&] { return terminal_rows() >= need_rows && console.backend->cols() >= 80; };
    if (fits()) return;
    // The program's buffer, text and row count are copied so its screen returns unchanged once the
    // notice is gone.
    std::vector<uint8_t> kept = console.cells;
    std::vector<CELL_TEXT> kept_text = console.text;
    int kept_rows = console.rows;
    char line[120];
    for (;;) {
        int rows = terminal_rows(), cols = console.backend->cols();
        // n marks where " Esc quits." starts, so the Esc path can cut the line back to the message
        // alone.
        int n = snprintf(line, sizeof line, "%s needs a terminal of 80x%d; this one is %dx%d.",
                         console.name, need_rows, cols, rows);
        snprintf(line + n, sizeof line - size_t(n), " Esc quits.");
        // The buffer is rebuilt each round at the terminal's current rows, because it may have
        // been resized while waiting.
        console.cells.resize(size_t(rows) * 160);
        console.text.assign(size_t(rows) * 80, CELL_TEXT{});
        console.rows = rows;
        for (size_t i = 0; i < console.cells.size(); i += 2) {
            console.cells[i] = ' ';
            console.cells[i + 1] = 7;
        }
        int len = int(strlen(line)), width = std::min(cols, 80);
        // The line is centred: a 50-character line in 60 columns starts at x 5, and 10 rows give y
        // 4. A line wider than the terminal starts at 0.
        int x = std::max(0, (width - len) / 2), y = (rows - 1) / 2;
        for (int i = 0; i < len && x + i < 80; i++)
            console.cells[(size_t(y) * 80 + size_t(x + i)) * 2] = uint8_t(line[i]);
        // The notice is presented with cursor shape 0. The saved position and shape are then put
        // back, so the program's cursor state survives the wait.
        int cx = console.cursor_x, cy = console.cursor_y, shape = console.cursor_shape;
        console.cursor_shape = 0;
        zr_flush();
        console.cursor_x = cx, console.cursor_y = cy, console.cursor_shape = shape;
        KEY_EVENT k = console.backend->read_key();
        if (k.value == K_ESC) {
            // The line starts with the name, so this yields "NAME: needs a terminal of 80x24; this
            // one is 60x10." zr_exit prints it after the terminal is restored.
            line[n] = 0;
            zr_error(std::string(console.name) + ":" + (line + strlen(console.name)));
            zr_exit(1);
        }
        // Other keys, and resizes that are still too small, just redraw the notice with the new
        // size.
        if (k.value == K_RESIZE && fits()) break;
    }
    // The old row count comes back even if the terminal grew; size_buffer, called after this in
    // zr_init and take_screen_size, resizes it.
    console.cells = kept;
    console.text = kept_text;
    console.rows = kept_rows;
}

} // namespace

const PROGRAM_DESC& running_program() { return *console.program; }

SCREEN_STATE screen_state() {
    SCREEN_STATE s{};
    s.cells = console.cells.data();
    // Without has_text, text stays null from the value-initialisation above.
    if (console.has_text) s.text = console.text.data();
    s.rows = console.rows;
    s.cursor_x = console.cursor_x;
    s.cursor_y = console.cursor_y;
    s.cursor_shape = console.cursor_shape;
    s.bells = console.bells;
    s.mode = video.currmode;
    mouse_screen_state(s);
    return s;
}

void zr_options(int& argc, char**& argv, const PROGRAM_DESC& p) {
    // The codepage words are skipped when argv[1] asks for help or the version, so those still
    // print and exit. Only argv[1] is tested for the three words, so they count only in first
    // place.
    if (argc >= 2 && (strcmp(argv[1], "--help") == 0 || strcmp(argv[1], "--version") == 0)) {
    } else {
        codepage_options(argc, argv, p.name);
    }
    if (argc < 2) return;
    if (strcmp(argv[1], "--help") == 0) {
        fputs(p.help, stdout);
        // The exit status is 1 when flushing fails, for example when writing to a full device.
        exit(fflush(stdout) == 0 ? 0 : 1);
    }
    if (strcmp(argv[1], "--version") == 0) {
        printf("%s %s\n", p.name, ZR_VERSION);
        exit(fflush(stdout) == 0 ? 0 : 1);
    }
    if (strcmp(argv[1], "--") == 0) {
        // argv[0] moves into slot 1 and argv advances, so the program name stays in argv[0] and
        // "--" disappears.
        argv[1] = argv[0];
        argv++;
        argc--;
    }
}

void zr_init(const PROGRAM_DESC& p, int argc, char** argv) {
    console.program = &p;
    console.name = p.name;
    viewer.argc = argc;
    viewer.argv = argv;
    const char* which = getenv("ZR_CONSOLE");
    bool headless = which && strcmp(which, "headless") == 0;
    console.backend =
        headless ? make_headless_backend(console.name) : make_terminal_backend(console.name);
    // Without a backend there is nothing to restore, so this exits directly rather than through
    // zr_exit.
    if (!console.backend) {
        fprintf(stderr, "%s: cannot use this terminal (not a terminal, or TERM unset or unknown)\n",
                console.name);
        exit(1);
    }
    video = {};
    video.screenwidth = 80;
    video.attribute = 7;
    // Zero rows makes size_buffer blank every row of the new buffer.
    console.rows = 0;
    console.cells.clear();
    wait_for_room();
    size_buffer();
    video.windowx2 = 79;
    video.windowy2 = uint8_t(console.rows - 1);
}

bool screen_size_pending() { return console.size_pending; }

void screen_size_changed() {
    console.size_pending = true;
    // Even where the program cannot lay out again yet, it never shows a cut
    // screen: the line waits over it until the terminal is big enough.
    wait_for_room();
}

bool take_screen_size() {
    console.size_pending = false;
    // With a rows word, size_buffer leaves screenheight alone, so this returns false.
    int before = video.screenheight;
    wait_for_room();
    size_buffer();
    con::window(1, 1, 80, video.screenheight);
    if (mouse_installed) mouse_fit_rows();
    return video.screenheight != before;
}

int word_value(const char* s) {
    // strtol's reading: blanks, a sign, digits; only the low byte is kept.
    while (*s == ' ' || (*s >= '\t' && *s <= '\r')) s++;
    bool neg = false;
    if (*s == '+' || *s == '-') neg = *s++ == '-';
    unsigned long v = 0;
    for (; *s >= '0' && *s <= '9'; s++) v = v * 10 + unsigned(*s - '0');
    if (neg) v = 0 - v;
    return int(v & 0xFF);
}

bool colour_screen() {
    int m = video.currmode;
    // Modes 0..3 are colour and 7 is monochrome; 64 counts as colour only when the program says
    // so.
    return m <= 3 || (m == 64 && console.program->colour_in_mode64);
}

void viewer_args() {
    viewer.saved_attribute = video.attribute;
    int argc = viewer.argc;
    const PROGRAM_DESC& p = *console.program;
    // argc includes argv[0], so words_min 5 means the name, the file in w[1] and three numbers in
    // w[2]..w[4]. w[5] and w[6] are read only with wide_words, which relies on words_min covering
    // them.
    viewer.taken = p.words_min > 0 && (p.words_exact ? argc == p.words_min : argc >= p.words_min);
    bool colour = colour_screen();
    viewer.heading_color = 112;
    viewer.text_color = colour ? 31 : 15;
    viewer.fifth_color = colour ? 113 : 112;
    viewer.sixth_color = colour ? 79 : 112;
    if (!viewer.taken) return;
    char** w = viewer.argv;
    viewer.heading_color = word_value(w[2]);
    viewer.text_color = word_value(w[3]);
    video.screenheight = uint8_t(word_value(w[4]));
    if (p.wide_words) {
        viewer.fifth_color = word_value(w[5]);
        viewer.sixth_color = word_value(w[6]);
    }
    con::window(1, 1, 80, video.screenheight);
}

void viewer_frame(const char* heading) {
    int rows = video.screenheight;
    con::window(1, 1, 80, rows);
    con::textattr(viewer.text_color);
    con::clrscr();
    con::textattr(viewer.heading_color);
    con::gotoxy(1, 1);
    con::cputs(heading);
    con::clreol();
    const char* name = viewer.argc > 1 ? viewer.argv[1] : "";
    std::string bottom(80, ' ');
    // Word 1 is cut to 80 bytes and padded with blanks so put_st fills the whole last row; with no
    // word 1 the row is blank.
    size_t n = std::min<size_t>(strlen(name), 80);
    memcpy(bottom.data(), name, n);
    put_st(1, rows, bottom.data(), 80);
}

void viewer_exit(int status) {
    const PROGRAM_DESC::EXIT& e = console.program->exit;
    // argc below 3 means the program ran without colour words.
    bool normal_cursor = e.normal_cursor || viewer.argc < 3;
    // With the default of 3, "zrview FILE" (argc 2) gets a cleared screen, while a run with colour
    // words (argc 5 or more) does not.
    bool clear = viewer.argc < e.clear_below;
    if (e.cursor_row) {
        con::window(1, 1, 80, video.screenheight);
        con::gotoxy(1, e.cursor_row < 0 ? video.screenheight : e.cursor_row);
    }
    hide_cursor();
    // The attribute saved by viewer_args is restored before clrscr, so the screen is cleared in
    // the caller's attribute.
    video.attribute = uint8_t(viewer.saved_attribute);
    if (normal_cursor) {
        if (e.bios_cursor)
            cur_norm();
        else
            con::setcursortype(con::NORMALCURSOR);
    }
    if (clear) {
        con::window(1, 1, 80, video.screenheight);
        con::clrscr();
    }
    zr_exit(status);
}

void zr_exit(int status) {
    if (console.backend) console.backend->finish(screen_state(), status);
    // Error lines are written only after finish has restored the terminal, so the screen does not
    // cover them.
    for (const std::string& line : console.error_lines) fprintf(stderr, "%s\n", line.c_str());
    fflush(stderr);
    exit(status);
}

void zr_error(const std::string& line) { console.error_lines.push_back(line); }

void zr_flush() {
    if (console.backend) console.backend->present(screen_state());
}

void zr_bell() {
    // The count also goes into screen_state, so the dumps record bells.
    console.bells++;
    console.backend->bell();
}

// Milliseconds times 182 / 10000 gives 18.2 per second: 1000 ms gives 18 ticks and 10000 ms gives
// 182.
long bios_ticks() { return long(console.backend->now_ms() * 182 / 10000); }
