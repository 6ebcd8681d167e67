/*
 * Draws an RGB picture as terminal output through libchafa, sized to the largest 4:3 area the
 * window holds. TERM_PICTURE detects the terminal's capabilities from the environment once and
 * keeps the result. draw picks kitty or sixel pixels when the terminal has them, coloured block
 * symbols otherwise, and the richest colour mode it reports, then wraps the output in moves that
 * centre it on a cleared black screen. clear removes what draw left.
 */
#include "platform/term_picture.h"

#include <chafa.h>
extern char** environ;

// Fits by width first, then by height. With 80 by 25 cells of 10 by 20 pixels, height is (2400 +
// 40) / 80 = 30, more than 25, so height becomes 25 and width (2000 + 10) / 30 = 67. The added
// half divisors round to the nearest cell; each side is at least 1.
void picture_area(const TERM_GEOMETRY& g, int* cols, int* rows) {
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

namespace {

ChafaPixelMode pixel_mode(ChafaTermInfo* info) {
    if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1))
        return CHAFA_PIXEL_MODE_KITTY;
    if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_SIXELS)) return CHAFA_PIXEL_MODE_SIXELS;
    return CHAFA_PIXEL_MODE_SYMBOLS;
}

} // namespace

TERM_PICTURE::~TERM_PICTURE() {
    if (info_) chafa_term_info_unref(info_);
}

bool TERM_PICTURE::available() {
    // The result is kept even when null, so an unknown terminal is not detected again.
    if (!looked_) {
        looked_ = true;
        info_ = chafa_term_db_detect(chafa_term_db_get_default(), environ);
    }
    return info_ != nullptr;
}

std::string TERM_PICTURE::draw(const PICTURE& p, const TERM_GEOMETRY& g) {
    if (!available() || !p.rgb || p.width <= 0 || p.height <= 0) return {};
    int cols, rows;
    picture_area(g, &cols, &rows);
    ChafaCanvasConfig* config = chafa_canvas_config_new();
    chafa_canvas_config_set_geometry(config, cols, rows);
    chafa_canvas_config_set_cell_geometry(config, g.cell_w, g.cell_h);
    ChafaCanvasMode mode = CHAFA_CANVAS_MODE_INDEXED_16;
    // Direct colour when the terminal has it, else the 240-colour index on a 256-colour terminal,
    // else 16 colours.
    if (chafa_term_info_have_seq(info_, CHAFA_TERM_SEQ_SET_COLOR_FGBG_DIRECT))
        mode = CHAFA_CANVAS_MODE_TRUECOLOR;
    else if (chafa_term_info_have_seq(info_, CHAFA_TERM_SEQ_SET_COLOR_FGBG_256))
        mode = CHAFA_CANVAS_MODE_INDEXED_240;
    chafa_canvas_config_set_canvas_mode(config, mode);
    ChafaPixelMode pm = pixel_mode(info_);
    chafa_canvas_config_set_pixel_mode(config, pm);
    ChafaSymbolMap* symbols = chafa_symbol_map_new();
    chafa_symbol_map_add_by_tags(
        symbols,
        ChafaSymbolTags(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_SOLID));
    chafa_canvas_config_set_symbol_map(config, symbols);
    ChafaCanvas* canvas = chafa_canvas_new(config);
    chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGB8, p.rgb, p.width, p.height, p.width * 3);
    GString* gs = chafa_canvas_print(canvas, info_);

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

std::string TERM_PICTURE::clear() {
    std::string s;
    // Kitty keeps placed images over cleared text: delete them.
    if (available() && pixel_mode(info_) == CHAFA_PIXEL_MODE_KITTY) s = "\033_Ga=d\033\\";
    return s + "\033[0m\033[2J";
}
