// The viewer run whole under the headless console: names, adapters, keys,
// every failure's box and exit status, and the picture it leaves in
// ZR_GRAPHICS.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include "headless.h"
#include "test_pictures.h"

using namespace pictest;

namespace {

const char* const prompt = "[ Press Any Key To Continue ]";

// A 16-colour picture with colour 0 not black, so drawing shows.
std::string picture16(int width = 40, int height = 30) {
    PCX_PLAN s;
    s.bpp = 1;
    s.planes = 4;
    s.width = width;
    s.height = height;
    for (int i = 0; i < 48; i++) s.header_palette.push_back(uint8_t(40 + i * 4));
    s.pixel = [](int x, int y) { return uint32_t(x + y) % 16; };
    return make_pcx(s);
}

// Row text of the screen: blanks with `text` placed at each column.
std::string row_with(std::initializer_list<std::pair<int, std::string>> parts) {
    std::string r(80, ' ');
    for (auto& [col, text] : parts) r.replace(size_t(col - 1), text.size(), text);
    return zrtest::glyphs(r);
}

std::string hline(int from, int to) { return std::string(size_t(to - from + 1), '\xC4'); }

// The prompt box of the viewer with its message, rows 10 to 16.
void expect_prompt_box(const zrtest::DUMP& d, const std::string& message, int frame = 113,
                       int prompt_attr = 79, const char* cursor = "normal") {
    EXPECT_EQ(d.row(10), row_with({{17, "\xDA" + hline(18, 62) + "\xBF"}}));
    for (int r = 11; r <= 15; r++) {
        std::string inside(45, ' ');
        if (r == 12)
            inside.replace(size_t((46 - int(message.size())) / 2 - 1), message.size(), message);
        if (r == 15) inside.replace(7, strlen(prompt), prompt);
        EXPECT_EQ(d.row(r), row_with({{17, "\xB3" + inside + "\xB3"}})) << "row " << r;
    }
    EXPECT_EQ(d.row(16), row_with({{17, "\xC0" + hline(18, 62) + "\xD9"}}));
    EXPECT_EQ(d.attr_at(17, 10), frame);
    EXPECT_EQ(d.attr_at(63, 13), frame);
    EXPECT_EQ(d.attr_at(18, 11), 112);
    EXPECT_EQ(d.attr_at(25, 15), prompt_attr);
    EXPECT_EQ(d.attr_at(24, 15), 112);
    EXPECT_EQ(d.row(9), zrtest::pad80(""));
    EXPECT_EQ(d.cursor_shape, cursor); // hidden during the wait, shown again after it
}

void expect_monitor_box(const zrtest::DUMP& d, const std::string& name, const std::string& cls) {
    std::string l1 = "You do Not have the Correct Monitor to Dipslay " + name;
    std::string l2 = name + " Requires a " + cls + " Compatible Monitor";
    EXPECT_EQ(d.row(10), zrtest::glyphs("\xDA" + hline(2, 79) + "\xBF"));
    auto inner = [](std::initializer_list<std::pair<int, std::string>> parts) {
        std::string r(78, ' ');
        for (auto& [col, text] : parts) r.replace(size_t(col - 1), text.size(), text);
        return zrtest::glyphs("\xB3" + r + "\xB3");
    };
    EXPECT_EQ(d.row(11), inner({}));
    EXPECT_EQ(d.row(12), inner({{(79 - int(l1.size())) / 2, l1}}));
    EXPECT_EQ(d.row(13), inner({{(79 - int(l2.size())) / 2, l2}}));
    EXPECT_EQ(d.row(14), inner({}));
    EXPECT_EQ(d.row(15), inner({{23, prompt}}));
    EXPECT_EQ(d.row(16), inner({}));
    EXPECT_EQ(d.row(17), zrtest::glyphs("\xC0" + hline(2, 79) + "\xD9"));
    EXPECT_EQ(d.attr_at(1, 10), 113);
    EXPECT_EQ(d.attr_at(2, 11), 112);
    EXPECT_EQ(d.attr_at(24, 15), 79);
    EXPECT_EQ(d.cursor_shape, "normal");
}

struct SCRATCH {
    std::string dir, graphics;
};

SCRATCH scratch() {
    SCRATCH s;
    s.dir = zrtest::scratch_dir();
    s.graphics = s.dir + "/screen.ppm";
    return s;
}

bool shown(const SCRATCH& s, IMAGE* im) { return parse_ppm(zrtest::read_file(s.graphics), im); }

TEST(Viewer, ShowsThePictureUntilEnterOrEsc) {
    SCRATCH s = scratch();
    zrtest::write_file(s.dir + "/pic.pcx", picture16());
    for (const char* key : {"Enter", "Esc"}) {
        // Keys but Enter and Esc leave the picture up, and so does a size
        // change (the console draws the picture again to fit).
        auto r = zrtest::run("zrpcx", {"pic.pcx"},
                             std::string("key a\nkey Space\nresize 30\nkey F1\nkey Down\nkey ") +
                                 key + "\n",
                             {{"ZR_GRAPHICS", s.graphics}}, s.dir);
        EXPECT_EQ(r.status, 1) << key;
        IMAGE im;
        ASSERT_TRUE(shown(s, &im));
        EXPECT_EQ(im.width, 640);
        EXPECT_EQ(im.height, 480);
        EXPECT_EQ(im.at(0, 0)[0], 40);          // colour 0 of the header
        EXPECT_EQ(im.at(5, 0)[0], 40 + 15 * 4); // colour 5
        EXPECT_EQ(im.at(40, 0)[0], 0);          // right of the picture: black
    }
    auto r =
        zrtest::run("zrpcx", {"pic.pcx"}, "key a\nkey x\n", {{"ZR_GRAPHICS", s.graphics}}, s.dir);
    EXPECT_EQ(r.last().event, "input ended"); // still waiting for Enter or Esc
}

TEST(Viewer, NamesAreCompletedAndUpperCased) {
    SCRATCH s = scratch();
    mkdir((s.dir + "/sub").c_str(), 0755);
    mkdir((s.dir + "/Pics").c_str(), 0755);
    zrtest::write_file(s.dir + "/picture.pcx", picture16());
    zrtest::write_file(s.dir + "/pic", picture16());
    zrtest::write_file(s.dir + "/Pics/cat.Pcx", picture16());
    struct CASE {
        const char* word;
        const char* cwd;
        int status;
    } cases[] = {
        {"picture", "", 1}, // PICTURE.PCX, found without regard to case
        {"picture.pcx", "", 1}, {"PICTURE.pcx", "", 1}, {"pics/cat", "", 1}, // directories too
        {"..\\pic", "sub", 1},                    // a dot in the directory part: no extension
        {"../pic", "sub", 1},   {"pic", "", 255}, // PIC.PCX does not exist
    };
    for (const CASE& c : cases) {
        auto r = zrtest::run("zrpcx", {c.word}, "key Esc\n", {{"ZR_GRAPHICS", s.graphics}},
                             s.dir + "/" + c.cwd);
        EXPECT_EQ(r.status, c.status) << c.word;
    }
}

TEST(Viewer, FailuresShowTheirMessage) {
    SCRATCH s = scratch();
    PCX_PLAN vga;
    vga.width = 4;
    vga.height = 4;
    std::string no_palette = make_pcx(vga); // 256 colours, palette missing
    std::string deep = picture16();
    deep[3] = 3; // 3 bits per pixel
    zrtest::write_file(s.dir + "/nopal.pcx", no_palette);
    zrtest::write_file(s.dir + "/deep.pcx", deep);
    zrtest::write_file(s.dir + "/short.pcx", picture16().substr(0, 100));
    zrtest::write_file(s.dir + "/empty.pcx", "");
    zrtest::write_file(s.dir + "/notes.txt", std::string(300, 'x'));
    zrtest::write_file(s.dir + "/good.pcx", picture16());
    struct CASE {
        const char* word;
        std::string graphics;
        const char* message;
    } cases[] = {
        {"short", s.graphics, "File Is Not a PCX File"},
        {"empty", s.graphics, "File Is Not a PCX File"},
        {"notes.txt", s.graphics, "File Is Not a PCX File"},
        {"deep", s.graphics, "File Is Not a PCX File"},
        {"nopal", s.graphics, "Unable to Get File Pallete"},
        {"good", s.dir + "/no/such/dir/screen.ppm", "Unable to Enter Graphics Mode"},
    };
    for (const CASE& c : cases) {
        auto r =
            zrtest::run("zrpcx", {c.word}, "key Space\n", {{"ZR_GRAPHICS", c.graphics}}, s.dir);
        EXPECT_EQ(r.status, 0) << c.word;
        ASSERT_FALSE(r.dumps.empty()) << c.word;
        EXPECT_EQ(r.last().event, "exit 0") << c.word;
        expect_prompt_box(r.last(), c.message);
    }
    // A monochrome screen: frame and prompt in attribute 7.
    auto r = zrtest::run("zrpcx", {"empty"}, "key Space\n", {{"ZR_MODE", "7"}}, s.dir);
    EXPECT_EQ(r.status, 0);
    expect_prompt_box(r.last(), "File Is Not a PCX File", 7, 7);
    // The box waits for a key.
    r = zrtest::run("zrpcx", {"empty"}, "", {}, s.dir);
    EXPECT_EQ(r.last().event, "input ended");
    expect_prompt_box(r.last(), "File Is Not a PCX File", 113, 79, "hidden");
}

// A file that cannot be read is named on standard error, the screen untouched.
TEST(Viewer, UnreadableFilesAreNamedOnStandardError) {
    SCRATCH s = scratch();
    mkdir((s.dir + "/album.pcx").c_str(), 0755);
    struct CASE {
        const char* word;
        const char* line;
    } cases[] = {
        {"missing", "zrpcx: missing (MISSING.PCX): No such file or directory\n"},
        {"MISSING.PCX", "zrpcx: MISSING.PCX: No such file or directory\n"},
        {"album.pcx", "zrpcx: album.pcx (ALBUM.PCX): Is a directory\n"},
    };
    for (const CASE& c : cases) {
        auto r =
            zrtest::run("zrpcx", {c.word}, "key Space\n", {{"ZR_GRAPHICS", s.graphics}}, s.dir);
        EXPECT_EQ(r.status, 255) << c.word;
        EXPECT_EQ(r.err, c.line);
        for (const auto& d : r.dumps) EXPECT_EQ(d.row(1), std::string(80, ' ')) << c.word;
    }
}

TEST(Viewer, AdapterChoosesTheMode) {
    SCRATCH s = scratch();
    zrtest::write_file(s.dir + "/pic.pcx", picture16(700, 500));
    struct CASE {
        const char* adapter;
        int width, height;
    } cases[] = {
        {"CGA", 320, 200}, {"EGA", 640, 350}, {"EGA64", 640, 350},
        {"VGA", 640, 480}, {"", 640, 480},    {"cga", 320, 200},
    };
    for (const CASE& c : cases) {
        auto r = zrtest::run("zrpcx", {"pic"}, "key Esc\n",
                             {{"ZR_GRAPHICS", s.graphics}, {"ZR_ADAPTER", c.adapter}}, s.dir);
        EXPECT_EQ(r.status, 1) << c.adapter;
        IMAGE im;
        ASSERT_TRUE(shown(s, &im)) << c.adapter;
        EXPECT_EQ(im.width, c.width) << c.adapter;
        EXPECT_EQ(im.height, c.height) << c.adapter;
        // Clipped at the mode's edges.
        EXPECT_EQ(im.at(c.width - 1, c.height - 1)[0], 40 + (c.width - 1 + c.height - 1) % 16 * 12)
            << c.adapter;
    }
    for (const char* adapter : {"MCGA", "EGAMONO", "8514", "HERCULES", "ATT400", "NONE"}) {
        unlink(s.graphics.c_str());
        auto r = zrtest::run("zrpcx", {"pic"}, "key Space\n",
                             {{"ZR_GRAPHICS", s.graphics}, {"ZR_ADAPTER", adapter}}, s.dir);
        EXPECT_EQ(r.status, 0) << adapter;
        expect_monitor_box(r.last(), "PIC.PCX", "CGA, EGA or VGA");
        IMAGE im;
        EXPECT_FALSE(shown(s, &im)) << adapter << ": no graphics mode was entered";
    }
}

TEST(Viewer, PictureEqualsNetpbmDecoding) {
    if (!have("pcxtoppm") || !have("ppmtopcx")) GTEST_SKIP() << "netpbm is not installed";
    SCRATCH s = scratch();
    struct CASE {
        const char* args;
        int colours, width, height;
    } cases[] = {{"", 16, 333, 211}, {"-8bit", 256, 641, 99}, {"-24bit", 999, 201, 487}};
    for (const CASE& c : cases) {
        zrtest::write_file(s.dir + "/src.ppm", ppm_bytes(pattern(c.width, c.height, c.colours)));
        ASSERT_EQ(sh("ppmtopcx " + std::string(c.args) + " '" + s.dir + "/src.ppm' > '" + s.dir +
                     "/pic.pcx' 2>/dev/null"),
                  0);
        IMAGE want, im;
        ASSERT_TRUE(netpbm_decode(s.dir + "/pic.pcx", &want));
        auto r = zrtest::run("zrpcx", {"pic"}, "key Enter\n", {{"ZR_GRAPHICS", s.graphics}}, s.dir);
        EXPECT_EQ(r.status, 1);
        ASSERT_TRUE(shown(s, &im));
        int bad = 0;
        for (int y = 0; y < 480; y++)
            for (int x = 0; x < 640; x++) {
                static const uint8_t black[3] = {0, 0, 0};
                const uint8_t* w = x < want.width && y < want.height ? want.at(x, y) : black;
                bad += memcmp(im.at(x, y), w, 3) != 0;
            }
        EXPECT_EQ(bad, 0) << c.args;
    }
}

TEST(Viewer, OnePlanePictureInBlackAndBrightWhite) {
    SCRATCH s = scratch();
    PCX_PLAN p;
    p.bpp = 1;
    p.planes = 1;
    p.width = 16;
    p.height = 2;
    p.header_palette = {200, 0, 0, 0, 0, 200}; // red and blue in the header
    p.pixel = [](int x, int) { return uint32_t(x & 1); };
    zrtest::write_file(s.dir + "/bw.pcx", make_pcx(p));
    auto r = zrtest::run("zrpcx", {"bw"}, "key Esc\n", {{"ZR_GRAPHICS", s.graphics}}, s.dir);
    EXPECT_EQ(r.status, 1);
    IMAGE im;
    ASSERT_TRUE(shown(s, &im));
    for (int x = 0; x < 16; x++)
        for (int k = 0; k < 3; k++) EXPECT_EQ(im.at(x, 1)[k], x & 1 ? 255 : 0) << x;
}

} // namespace
