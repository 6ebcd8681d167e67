// On a terminal the graphics screen is drawn over the text screen with
// libchafa: sixel or kitty pixels where the terminal has them, colour block
// symbols otherwise, at the monitor's 4:3 shape whatever the mode's pixel
// count.  Leaving the mode hands the screen back for a full repaint.
#include <cerrno>
#include <cstdlib>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>
#include <vector>
#include "graphics.h"
#include "graphics_terminal.h"
#include "viewer.h"

#ifdef ZR_HAVE_CHAFA
#include <chafa.h>
#endif

extern char** environ;

namespace {

bool term_on = false;
const FRAMEBUF* term_screen = nullptr; // what is shown, for a resized window
int shown_cols = 0, shown_rows = 0;

void out(const std::string& s) {
    size_t done = 0;
    while (done < s.size()) {
        ssize_t n = write(STDOUT_FILENO, s.data() + done, s.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += size_t(n);
    }
}

TERMGEOM terminal_geometry() {
    TERMGEOM g;
    struct winsize ws{};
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

} // namespace

void picture_area(const TERMGEOM& g, int* cols, int* rows) {
    // The whole window at 4:3, measured in pixels of the terminal's cells.
    long w = g.cols, h = (long(g.cols) * g.cell_w * 3 + 2L * g.cell_h) / (4L * g.cell_h);
    if (h > g.rows) {
        h = g.rows;
        w = (long(g.rows) * g.cell_h * 4 + 1L * g.cell_w) / (3L * g.cell_w);
        if (w > g.cols) w = g.cols;
    }
    *cols = int(w < 1 ? 1 : w);
    *rows = int(h < 1 ? 1 : h);
}

#ifdef ZR_HAVE_CHAFA

namespace {

ChafaTermInfo* term_info() {
    static ChafaTermInfo* info = chafa_term_db_detect(chafa_term_db_get_default(), environ);
    return info;
}

} // namespace

int term_pixel_mode(ChafaTermInfo* info) {
    if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1)) return TERM_KITTY;
    if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_SIXELS)) return TERM_SIXELS;
    return TERM_SYMBOLS;
}

std::string term_picture(const uint8_t* rgb, int width, int height, const TERMGEOM& g,
                         ChafaTermInfo* info, int pixel_mode) {
    int cols, rows;
    picture_area(g, &cols, &rows);
    ChafaCanvasConfig* config = chafa_canvas_config_new();
    chafa_canvas_config_set_geometry(config, cols, rows);
    chafa_canvas_config_set_cell_geometry(config, g.cell_w, g.cell_h);
    ChafaCanvasMode mode = CHAFA_CANVAS_MODE_INDEXED_16;
    if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_SET_COLOR_FGBG_DIRECT))
        mode = CHAFA_CANVAS_MODE_TRUECOLOR;
    else if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_SET_COLOR_FGBG_256))
        mode = CHAFA_CANVAS_MODE_INDEXED_240;
    chafa_canvas_config_set_canvas_mode(config, mode);
    ChafaPixelMode pm = pixel_mode == TERM_KITTY    ? CHAFA_PIXEL_MODE_KITTY
                        : pixel_mode == TERM_SIXELS ? CHAFA_PIXEL_MODE_SIXELS
                                                    : CHAFA_PIXEL_MODE_SYMBOLS;
    chafa_canvas_config_set_pixel_mode(config, pm);
    ChafaSymbolMap* symbols = chafa_symbol_map_new();
    chafa_symbol_map_add_by_tags(symbols, ChafaSymbolTags(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_SPACE |
                                                          CHAFA_SYMBOL_TAG_SOLID));
    chafa_canvas_config_set_symbol_map(config, symbols);
    ChafaCanvas* canvas = chafa_canvas_new(config);
    chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGB8, rgb, width, height, width * 3);
    GString* gs = chafa_canvas_print(canvas, info);

    // Centred in the window on black; symbol rows each placed by the cursor.
    int left = (g.cols - cols) / 2 + 1, top = (g.rows - rows) / 2 + 1;
    std::string s = "\033[0m\033[40m\033[2J";
    std::string body(gs->str, gs->len);
    if (pm == CHAFA_PIXEL_MODE_SYMBOLS) {
        size_t at = 0;
        for (int r = 0; at <= body.size(); r++) {
            size_t nl = body.find('\n', at);
            s += "\033[" + std::to_string(top + r) + ";" + std::to_string(left) + "H";
            s += body.substr(at, nl == std::string::npos ? std::string::npos : nl - at);
            if (nl == std::string::npos) break;
            at = nl + 1;
        }
    } else {
        s += "\033[" + std::to_string(top) + ";" + std::to_string(left) + "H" + body;
    }
    s += "\033[0m";
    g_string_free(gs, TRUE);
    chafa_canvas_unref(canvas);
    chafa_symbol_map_unref(symbols);
    chafa_canvas_config_unref(config);
    return s;
}

bool term_open(int, int) {
    if (!isatty(STDOUT_FILENO) || !term_info()) return false;
    zr_flush(); // what the text screen owes goes out before the picture
    out("\033[?25l\033[0m\033[40m\033[2J");
    term_on = true;
    return true;
}

void term_show(const FRAMEBUF& fb) {
    if (!term_on) return;
    ChafaTermInfo* info = term_info();
    TERMGEOM g = terminal_geometry();
    term_screen = &fb;
    shown_cols = g.cols;
    shown_rows = g.rows;
    out(term_picture(fb.rgb.data(), fb.width, fb.height, g, info, term_pixel_mode(info)));
}

void term_poll() {
    if (!term_on || !term_screen) return;
    TERMGEOM g = terminal_geometry();
    if (g.cols != shown_cols || g.rows != shown_rows) term_show(*term_screen);
}

#else

bool term_open(int, int) { return false; }
void term_show(const FRAMEBUF&) {}
void term_poll() {}

#endif

void term_close() {
    if (!term_on) return;
    term_on = false;
    term_screen = nullptr;
#ifdef ZR_HAVE_CHAFA
    // Kitty keeps placed images over cleared text: delete them.
    if (term_pixel_mode(term_info()) == TERM_KITTY) out("\033_Ga=d\033\\");
#endif
    out("\033[0m\033[2J");
    zr_repaint();
}
