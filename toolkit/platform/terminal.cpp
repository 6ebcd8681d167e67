// Terminal console on ncursesw, the glue of its parts: the screen writer
// draws the display buffer, the input decoder turns what the terminal sends
// into keys and mouse reports, term_signals hands the terminal back whole
// (exit, signals, Ctrl+Z), and pictures are drawn with libchafa.
//
// Input is read here rather than by curses' getch: the mouse needs
// any-event reports that curses does not ask for, and owning the read lets
// an idle poll sleep in poll() instead of spinning.
#include "platform/backend.h"
#include "platform/input_decoder.h"
#include "platform/screen_writer.h"
#include "platform/term_picture.h"
#include "platform/term_signals.h"
#include "keytable.h"

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <ncursesw/curses.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <langinfo.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr int kIdleWaitMs = 40; // an input poll that finds nothing sleeps up to this long

// Terminfo capabilities looked up first, for terminals that send their own.
struct CAP_KEY {
    const char* cap;
    int key;
    int mod;
};
const CAP_KEY kCaps[] = {
    {"kcuu1", TK_UP, 0},     {"kcud1", TK_DOWN, 0},   {"kcub1", TK_LEFT, 0}, {"kcuf1", TK_RIGHT, 0},
    {"khome", TK_HOME, 0},   {"kend", TK_END, 0},     {"kpp", TK_PGUP, 0},   {"knp", TK_PGDN, 0},
    {"kich1", TK_INS, 0},    {"kdch1", TK_DEL, 0},    {"ka1", TK_HOME, 0},   {"ka3", TK_PGUP, 0},
    {"kc1", TK_END, 0},      {"kc3", TK_PGDN, 0},     {"kf1", TK_F1, 0},     {"kf2", TK_F1 + 1, 0},
    {"kf3", TK_F1 + 2, 0},   {"kf4", TK_F1 + 3, 0},   {"kf5", TK_F1 + 4, 0}, {"kf6", TK_F1 + 5, 0},
    {"kf7", TK_F1 + 6, 0},   {"kf8", TK_F1 + 7, 0},   {"kf9", TK_F1 + 8, 0}, {"kf10", TK_F1 + 9, 0},
    {"kf11", TK_F1 + 10, 0}, {"kf12", TK_F1 + 11, 0}, {"kLFT5", TK_LEFT, 5}, {"kRIT5", TK_RIGHT, 5},
    {"kUP5", TK_UP, 5},      {"kDN5", TK_DOWN, 5},    {"kHOM5", TK_HOME, 5}, {"kEND5", TK_END, 5},
    {"kPRV5", TK_PGUP, 5},   {"kNXT5", TK_PGDN, 5},   {"kIC5", TK_INS, 5},   {"kDC5", TK_DEL, 5},
};

uint64_t mono_ms() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u;
}

// Where the keys come from: standard input, or the terminal when standard
// input carries data.
int g_keys_fd = 0;
FILE* g_keys_file = nullptr;

TERM_GEOMETRY window_geometry() {
    TERM_GEOMETRY g;
    struct winsize ws {};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
        g.cols = ws.ws_col;
        g.rows = ws.ws_row;
        if (ws.ws_xpixel >= ws.ws_col && ws.ws_ypixel >= ws.ws_row) {
            g.cell_w = ws.ws_xpixel / ws.ws_col;
            g.cell_h = ws.ws_ypixel / ws.ws_row;
        }
    }
    return g;
}

void out(const std::string& s) { term_write(s.data(), s.size()); }

class TERMINAL final : public BACKEND {
public:
    TERMINAL() = default;
    ~TERMINAL() override { close_terminal(); }

    bool open();

    int rows() override { return LINES > 0 ? LINES : 1; }
    int cols() override { return COLS > 0 ? COLS : 1; }
    bool has_colour() override { return writer_.has_colour(); }
    bool has_mouse() override { return mouse_ok_; }
    void present(const SCREEN_STATE& s) override;
    bool key_waiting() override;
    KEY_EVENT read_key() override;
    MOUSE_STATE mouse_status() override;
    void mouse_reset() override;
    uint64_t now_ms() override { return mono_ms(); }
    void sleep_ms(unsigned ms) override;
    void bell() override {
        if (open_) beep();
    }
    void suspend(std::vector<std::string>& env) override;
    void resume() override;
    void finish(const SCREEN_STATE& s, int status) override;
    bool picture_begin() override;
    void show_picture(const PICTURE& p) override;
    void picture_end() override;

private:
    void draw(bool force);
    void send_modes();
    void tracking(bool on);
    void hand_away();
    void take_back();
    void handle_signals();
    void close_terminal();

    bool fill(int timeout_ms);
    bool pump(int timeout_ms);
    void idle_wait();

    SCREEN* screen_ = nullptr;
    struct termios shell_tio_ {}; // the terminal as we found it
    bool open_ = false;           // curses started and not yet finished
    bool in_child_ = false;
    bool mouse_ok_ = false;
    SCREEN_WRITER writer_;
    INPUT_DECODER decoder_;
    TERM_PICTURE picture_;

    std::vector<uint8_t> last_cells_; // the last presented state, for repaints
    std::vector<CELL_TEXT> last_text_;
    SCREEN_STATE last_{};
    bool have_last_ = false;
    bool tracking_wanted_ = false, tracking_on_ = false;
    int reported_rows_ = 25, reported_cols_ = 80;
    bool size_changed_ = false; // K_RESIZE not yet read

    // The picture shown in place of the text screen, kept to draw it again.
    bool picture_on_ = false;
    std::vector<uint8_t> picture_rgb_;
    PICTURE picture_shown_{};

    uint64_t last_poll_ = 0;
    bool drawn_ = false; // the screen changed since the last input poll
};

bool TERMINAL::open() {
    // Glyphs go out as UTF-8 whatever the locale names; numbers stay "C".
    setlocale(LC_CTYPE, "");
    const char* cs = nl_langinfo(CODESET);
    if (!cs || strcmp(cs, "UTF-8") != 0) {
        if (!setlocale(LC_CTYPE, "C.UTF-8")) setlocale(LC_CTYPE, "C.utf8");
    }
    if (tcgetattr(g_keys_fd, &shell_tio_) != 0) return false;

    const char* term = getenv("TERM");
    if (!term || !*term) return false;
    screen_ = newterm(nullptr, stdout, g_keys_file);
    if (!screen_) return false;
    set_term(screen_);
    open_ = true;
    if (!term_cap("cup")) return false; // cannot place the cursor: no screen to draw

    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE); // application cursor keys; the bytes are read here
    typeahead(-1);
    leaveok(stdscr, FALSE);
    scrollok(stdscr, FALSE);
    idlok(stdscr, TRUE); // a text area moved by a line goes out as a scroll

    // Ctrl+S, Ctrl+Q, Ctrl+V, Ctrl+O and Ctrl+\ are keys here; Ctrl+C and
    // Ctrl+Z keep their signals.
    struct termios t;
    if (tcgetattr(g_keys_fd, &t) == 0) {
        t.c_iflag &= ~(IXON | IXOFF | ISTRIP | INLCR | IGNCR | ICRNL);
        t.c_lflag &= ~(IEXTEN | ICANON | ECHO);
        t.c_lflag |= ISIG;
        t.c_cc[VQUIT] = _POSIX_VDISABLE;
        t.c_cc[VMIN] = 1;
        t.c_cc[VTIME] = 0;
        tcsetattr(g_keys_fd, TCSADRAIN, &t);
        def_prog_mode();
    }

    writer_.start(term);
    const char* zm = getenv("ZR_MOUSE");
    bool mouse_off = zm && strcmp(zm, "0") == 0;
    mouse_ok_ = !mouse_off && (term_cap("kmous") != nullptr || xterm_like(term));

    // CAN ends any escape sequence cut short; then all we turned on, off.
    std::string restore =
        "\030\033[?1003l\033[?1002l\033[?1000l\033[?1006l" + writer_.restore_bytes();
    term_restore_state(g_keys_fd, shell_tio_, restore);
    term_signals_take();
    // A size change that came before the handler was in place is taken now.
    struct winsize ws {};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0 &&
        (ws.ws_row != LINES || ws.ws_col != COLS))
        resizeterm(ws.ws_row, ws.ws_col);
    reported_rows_ = rows();
    reported_cols_ = cols();

    // The terminal's own key strings, looked up before the common forms.
    for (const CAP_KEY& c : kCaps) {
        const char* s = term_cap(c.cap);
        if (s && s[0] == '\033' && s[1]) decoder_.add_sequence(s, term_key(c.key, c.mod));
    }
    if (const char* s = term_cap("kcbt"); s && s[0] == '\033') decoder_.add_sequence(s, kBackTab);
    if (const char* s = term_cap("kent"); s && s[0] == '\033')
        decoder_.add_sequence(s, char_key(13));

    // A clear screen until the program draws.
    erase();
    refresh();
    return true;
}

void TERMINAL::close_terminal() {
    if (!open_) return;
    tracking(false);
    if (!isendwin()) {
        writer_.hand_back();
        refresh();
        endwin();
    } else {
        writer_.reset_style();
    }
    term_set_active(false);
    open_ = false;
    tcsetattr(g_keys_fd, TCSADRAIN, &shell_tio_);
    term_signals_give_back();
    if (screen_) {
        delscreen(screen_);
        screen_ = nullptr;
    }
}

void TERMINAL::draw(bool force) {
    if (writer_.draw(last_, force)) drawn_ = true;
    send_modes();
}

// Modes that curses does not keep for us; resent after every hand-back.
void TERMINAL::send_modes() {
    if (tracking_wanted_ != tracking_on_) tracking(tracking_wanted_);
}

void TERMINAL::tracking(bool on) {
    if (!mouse_ok_ || !open_) return;
    if (on)
        term_write("\033[?1003h\033[?1006h", 16);
    else if (tracking_on_)
        term_write("\033[?1006l\033[?1003l", 16);
    tracking_on_ = on;
    decoder_.set_old_mouse(on);
}

void TERMINAL::present(const SCREEN_STATE& state) {
    if (!open_) return;
    handle_signals();
    // No cell marks a pointer the terminal has never reported: it would sit
    // wherever the program placed it, like a stray coloured cell.
    SCREEN_STATE s = state;
    if (!decoder_.mouse_reported()) s.mouse_shown = false;
    size_t n = size_t(s.rows > 0 ? s.rows : 0) * 80 * 2;
    // Nothing changed since the last call: the common case of an idle poll.
    if (have_last_ && s.rows == last_.rows && s.cursor_x == last_.cursor_x &&
        s.cursor_y == last_.cursor_y && s.cursor_shape == last_.cursor_shape &&
        s.mouse_shown == last_.mouse_shown && s.mouse_col == last_.mouse_col &&
        s.mouse_row == last_.mouse_row && s.scrnmask == last_.scrnmask &&
        s.cursmask == last_.cursmask && s.mode == last_.mode &&
        memcmp(s.cells, last_cells_.data(), n) == 0 && !s.text == last_text_.empty() &&
        (!s.text || memcmp(s.text, last_text_.data(), n / 2 * sizeof(CELL_TEXT)) == 0))
        return;
    last_cells_.assign(s.cells, s.cells + n);
    last_ = s;
    last_.cells = last_cells_.data();
    if (s.text)
        last_text_.assign(s.text, s.text + n / 2);
    else
        last_text_.clear();
    last_.text = s.text ? last_text_.data() : nullptr;
    have_last_ = true;
    // Under a picture the text waits to be shown when the picture goes.
    if (!picture_on_) draw(false);
}

// Curses hands the terminal over as it was found (a child, a stop).
void TERMINAL::hand_away() {
    tracking(false); // on again after take_back, if it was
    writer_.hand_back();
    endwin();
}

// Put the screen back after a stop, a resize, a child or a picture.
void TERMINAL::take_back() {
    if (!open_) return;
    if (!isendwin()) endwin();
    tracking_on_ = false;
    decoder_.set_old_mouse(false);
    writer_.forget_cursor();
    refresh(); // curses resumes: program modes, keypad, alternate screen
    if (picture_on_)
        show_picture(picture_shown_);
    else if (have_last_)
        draw(true);
    else
        send_modes();
}

void TERMINAL::handle_signals() {
    if (!open_ || in_child_) return;
    if (term_take_stop()) {
        // Ctrl+Z: hand the terminal back, stop, and take it again when continued.
        hand_away();
        term_stop_now();
        take_back();
    }
    if (term_take_cont()) take_back();
    if (term_take_winch()) {
        struct winsize ws;
        if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
            resizeterm(ws.ws_row, ws.ws_col);
        if (rows() != reported_rows_ || cols() != reported_cols_) size_changed_ = true;
        reported_rows_ = rows();
        reported_cols_ = cols();
        if (picture_on_)
            show_picture(picture_shown_);
        else if (have_last_)
            draw(true);
    }
}

void TERMINAL::suspend(std::vector<std::string>&) {
    if (!open_) return;
    hand_away();
    in_child_ = true;
    term_set_in_child(true);
}

void TERMINAL::resume() {
    if (!open_) return;
    in_child_ = false;
    term_set_in_child(false);
    term_take_cont();
    take_back();
}

void TERMINAL::finish(const SCREEN_STATE& s, int) {
    if (!open_) return;
    picture_on_ = false;
    present(s);
    close_terminal();
}

bool TERMINAL::picture_begin() {
    if (!open_ || !picture_.available()) return false;
    if (!picture_on_) out("\033[?25l\033[0m\033[40m\033[2J");
    picture_on_ = true;
    return true;
}

void TERMINAL::show_picture(const PICTURE& p) {
    if (!open_ || !picture_on_) return;
    if (p.rgb != picture_rgb_.data()) {
        picture_rgb_.assign(p.rgb, p.rgb + size_t(p.width) * size_t(p.height) * 3);
        picture_shown_ = {p.width, p.height, picture_rgb_.data()};
    }
    out(picture_.draw(picture_shown_, window_geometry()));
}

void TERMINAL::picture_end() {
    if (!open_ || !picture_on_) return;
    picture_on_ = false;
    out(picture_.clear());
    // The text screen goes out whole, as after a child.
    hand_away();
    take_back();
}

// ---------------------------------------------------------------------------
// Input

// Reads what the terminal has sent, waiting up to timeout_ms (-1: forever).
bool TERMINAL::fill(int timeout_ms) {
    pollfd p{g_keys_fd, POLLIN, 0};
    int r = poll(&p, 1, timeout_ms);
    if (r <= 0) return false;
    if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) {
        if (!(p.revents & POLLIN)) {
            // The terminal is gone: nobody can answer any more.
            close_terminal();
            exit(1);
        }
    }
    char buf[512];
    ssize_t n = read(g_keys_fd, buf, sizeof buf);
    if (n == 0) {
        close_terminal();
        exit(1);
    }
    if (n < 0) return false;
    decoder_.feed(buf, size_t(n), mono_ms());
    return true;
}

// Reads and decodes input for up to timeout_ms; true when something came.
bool TERMINAL::pump(int timeout_ms) {
    handle_signals();
    decoder_.decode_complete();
    if (int left = decoder_.wait_ms(mono_ms()); left >= 0) {
        if (timeout_ms < 0 || timeout_ms > left) timeout_ms = left;
    }
    bool got = fill(timeout_ms);
    if (got) {
        // Take everything the terminal has already sent.
        while (fill(0)) {}
    }
    handle_signals();
    decoder_.decode(mono_ms());
    return got;
}

// Nothing pending: sleep in poll() so a program polling in a loop stays idle.
// Calls spaced wider than the wait (a program doing its own timing) do not wait.
void TERMINAL::idle_wait() {
    if (drawn_ || decoder_.button_down()) {
        // A held button repeats at the program's own step: no wait of ours
        // may stretch it.
        // The program has just changed the screen: it is busy, not idle, and
        // may be about to look for the click its new screen invites.
        drawn_ = false;
        pump(0);
        last_poll_ = mono_ms();
        return;
    }
    uint64_t now = mono_ms();
    int wait = kIdleWaitMs -
               int(now - last_poll_ < uint64_t(kIdleWaitMs) ? now - last_poll_ : kIdleWaitMs);
    pump(wait);
    last_poll_ = mono_ms();
}

bool TERMINAL::key_waiting() {
    if (!open_) return false;
    handle_signals();
    decoder_.decode_complete();
    if (!decoder_.has_key() && !decoder_.has_mouse_change() && !size_changed_) idle_wait();
    return decoder_.has_key() || size_changed_;
}

KEY_EVENT TERMINAL::read_key() {
    if (!open_) return {27, 1};
    // poll() ends early on SIGWINCH, so a wait for a key sees a resize.
    while (!decoder_.has_key() && !size_changed_) pump(-1);
    if (size_changed_) {
        size_changed_ = false;
        return {K_RESIZE, 0};
    }
    return decoder_.pop_key();
}

MOUSE_STATE TERMINAL::mouse_status() {
    if (!open_) return decoder_.pop_mouse();
    if (mouse_ok_ && !tracking_wanted_) {
        tracking_wanted_ = true;
        send_modes();
    }
    handle_signals();
    decoder_.decode_complete();
    if (!decoder_.has_mouse_change() && !decoder_.has_key()) idle_wait();
    return decoder_.pop_mouse();
}

void TERMINAL::mouse_reset() {
    if (!open_ || !mouse_ok_) return;
    tracking_wanted_ = true;
    send_modes();
    decoder_.settle_mouse();
}

void TERMINAL::sleep_ms(unsigned ms) {
    uint64_t end = mono_ms() + ms;
    for (;;) {
        handle_signals();
        uint64_t now = mono_ms();
        if (now >= end) break;
        uint64_t left = end - now;
        timespec ts{time_t(left / 1000), long(left % 1000) * 1000000L};
        nanosleep(&ts, nullptr);
    }
    last_poll_ = 0; // a program that times itself: its next poll does not wait
}

} // namespace

BACKEND* make_terminal_backend(const char*) {
    // Standard input may carry the bytes to view (a file named "-"): the keys then
    // come from the controlling terminal.
    if (!isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
        int tty = open("/dev/tty", O_RDWR | O_CLOEXEC);
        if (tty >= 0) {
            g_keys_fd = tty;
            g_keys_file = fdopen(tty, "r");
        }
    }
    if (!g_keys_file) g_keys_file = stdin;
    if (!isatty(g_keys_fd) || !isatty(STDOUT_FILENO)) return nullptr;
    auto* t = new TERMINAL();
    if (!t->open()) {
        delete t;
        return nullptr;
    }
    return t;
}
