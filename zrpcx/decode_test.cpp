// The kit's decoding against netpbm's and against pictures written here.
#include <gtest/gtest.h>
#include <cstdlib>
#include <fstream>
#include "console.h"
#include "headless.h"
#include "pcx_kit.h"
#include "test_pictures.h"
#include "zrpcx.h"

using namespace pictest;

namespace {

// Each test runs on the headless console. The backend is made once and kept in the shared console,
// the kit gets the work buffer, and TearDown turns graphics off so the next test starts in text
// mode.
class Decode : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("ZR_CONSOLE", "headless", 1);
        // DisplayTypesAndModes sets ZR_GRAPHICS, so it is cleared here to keep that setting out of
        // the other tests.
        unsetenv("ZR_GRAPHICS");
        // The pictures go through the console.
        if (!console.backend) console.backend = make_headless_backend("zrpcx");
        pcx_set_buffer(kit, work, sizeof work);
        dir = zrtest::scratch_dir();
    }
    void TearDown() override { pcx_set_display(kit, 0); }

    std::string file(const std::string& name, const std::string& bytes) {
        std::string p = dir + "/" + name;
        zrtest::write_file(p, bytes);
        return p;
    }

    // What the viewer does on display type `type`: graphics mode, header,
    // palette, picture; the screen in *out.
    int show(const std::string& path, int type, IMAGE* out) {
        // The order matters: pick the type, turn the mode on, and only then set the palette and
        // draw. The palette starts as black and white and is replaced only when wants_file_palette
        // says the file's own palette applies. An error from reading that palette is returned
        // before anything is drawn.
        EXPECT_EQ(pcx_select_display(kit, type), 0);
        EXPECT_EQ(pcx_set_display(kit, 1), 0);
        PCXHEADER h;
        PCXPALETTE p;
        pcx_bw_palette(&p);
        pcx_read_header(path.c_str(), &h);
        if (wants_file_palette(h)) {
            int r = pcx_file_palette(kit, type, path.c_str(), &p);
            if (r != 0) return r;
        }
        EXPECT_EQ(pcx_set_palette(kit, &p), 0);
        int r = pcx_display_file(kit, path.c_str(), 0, 0, 0);
        // The screen's size and pixels are copied out so the test can compare them after the
        // display is turned off.
        out->width = kit.screen.width;
        out->height = kit.screen.height;
        out->rgb = kit.screen.rgb;
        return r;
    }

    PCXKIT kit;
    uint8_t work[WORK_BUFFER];
    std::string dir;
};

std::string rgb_text(const uint8_t* p) {
    return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
}

// The screen equals want where both have pixels, and is black elsewhere.
void expect_screen(const IMAGE& screen, const IMAGE& want, const std::string& what) {
    // Reporting stops after five wrong pixels so that one bad picture does not flood the log.
    int bad = 0;
    for (int y = 0; y < screen.height && bad < 5; y++)
        for (int x = 0; x < screen.width && bad < 5; x++) {
            static const uint8_t black[3] = {0, 0, 0};
            // Screen pixels beyond the expected picture must be black. Picture pixels beyond the
            // screen are not checked.
            const uint8_t* w = x < want.width && y < want.height ? want.at(x, y) : black;
            if (memcmp(screen.at(x, y), w, 3) != 0) {
                ADD_FAILURE() << what << ": pixel " << x << "," << y << " is "
                              << rgb_text(screen.at(x, y)) << ", want " << rgb_text(w);
                bad++;
            }
        }
}

// The first of these tools that is present wins. An empty result makes the test skip the
// ImageMagick cases.
std::string convert_tool() {
    for (const char* t : {"convert-im6.q16", "magick", "/usr/bin/convert"})
        if (have(t)) return t;
    return "";
}

struct MADE {
    const char* tool; // ppmtopcx arguments, or "im:" and ImageMagick's
    int colours, width, height;
};

const MADE made[] = {
    {"ppmtopcx", 2, 33, 17},         // 1 bit, 1 plane (black and white)
    {"ppmtopcx", 4, 37, 23},         // 1 bit, 2 planes
    {"ppmtopcx -planes=3", 8, 9, 5}, // 1 bit, 3 planes
    {"ppmtopcx", 16, 37, 23},        // 16 colours in 4 planes, odd width
    {"ppmtopcx", 16, 1, 16},         // one pixel wide
    {"ppmtopcx -packed", 4, 31, 7},  // 2 bits, 1 plane
    {"ppmtopcx -packed", 16, 29, 7}, // 4 bits, 1 plane
    {"ppmtopcx -8bit", 200, 101, 67},
    {"ppmtopcx -24bit", 300, 33, 17},
    {"ppmtopcx -8bit", 256, 700, 500}, // larger than every mode
    {"ppmtopcx -24bit", 256, 645, 481},
    {"ppmtopcx", 16, 701, 353},
    {"im:", 300, 37, 19},          // ImageMagick: 24 bits
    {"im:-colors 16", 16, 37, 19}, // ImageMagick: 8 bits, 1 plane
    {"im:-colors 2", 2, 41, 9},
};

// Each picture is a pattern written as PPM, turned into PCX by netpbm or ImageMagick, and decoded
// by netpbm as the reference. It is then shown on display types 7, 5, 4 and 0. Pictures larger
// than a mode are compared only inside the screen.
TEST_F(Decode, PicturesOfOtherProgramsMatchNetpbm) {
    if (!have("pcxtoppm") || !have("ppmtopcx")) GTEST_SKIP() << "netpbm is not installed";
    std::string convert = convert_tool();
    for (const MADE& m : made) {
        std::string tool = m.tool;
        bool im = tool.rfind("im:", 0) == 0;
        if (im && convert.empty()) continue;
        IMAGE src = pattern(m.width, m.height, m.colours);
        // For two colours, each pixel becomes all 255 if its red is above 0, or all 0 otherwise.
        if (m.colours == 2)
            for (size_t i = 0; i < src.rgb.size(); i += 3) // black and white
                src.rgb[i] = src.rgb[i + 1] = src.rgb[i + 2] = src.rgb[i] > 0 ? 255 : 0;
        std::string ppm = file("src.ppm", ppm_bytes(src));
        std::string pcx = dir + "/made.pcx";
        // ImageMagick takes source, options and target. ppmtopcx writes to standard output, which
        // is sent to the file, and its messages are dropped. Paths are single-quoted for sh.
        std::string cmd = im ? convert + " '" + ppm + "' " + tool.substr(3) + " '" + pcx + "'"
                             : tool + " '" + ppm + "' > '" + pcx + "' 2>/dev/null";
        ASSERT_EQ(sh(cmd), 0) << cmd;
        IMAGE want;
        ASSERT_TRUE(netpbm_decode(pcx, &want)) << cmd;
        for (int type : {7, 5, 4, 0}) {
            IMAGE screen;
            ASSERT_EQ(show(pcx, type, &screen), 0) << cmd;
            // The screen must take the mode's full width whatever the picture's size.
            ASSERT_EQ(screen.width, display_types[type].width);
            expect_screen(screen, want,
                          cmd + " (" + std::to_string(m.colours) + " colours, " +
                              std::to_string(m.width) + "x" + std::to_string(m.height) + ") on " +
                              display_types[type].name);
            // Graphics mode is turned off before the next type is selected, as show expects to
            // turn it on itself.
            pcx_set_display(kit, 0);
        }
    }
}

// Every layout the kit draws, written here, against the colours meant.
struct PIXEL_LAYOUT {
    int bpp, planes;
    bool netpbm; // netpbm reads this layout too
};

const PIXEL_LAYOUT layouts[] = {
    {1, 1, true},  {1, 2, true},  {1, 3, true},  {1, 4, true}, {2, 1, true},
    {2, 2, false}, {2, 3, false}, {2, 4, false}, {4, 1, true}, {4, 2, false},
    {8, 1, true},  {8, 3, true},  {8, 4, true},
};

TEST_F(Decode, EveryDepthAndPlaneCount) {
    // This is a 16-entry header palette, 3 bytes per entry, with byte i = 17 + 5i. For example,
    // entry 1 is 32, 37, 42.
    std::vector<uint8_t> pal16(48);
    for (int i = 0; i < 48; i++) pal16[i] = uint8_t(17 + i * 5);
    for (const PIXEL_LAYOUT& lay : layouts) {
        for (int width : {1, 7, 13, 64}) {
            PCX_PLAN s;
            s.bpp = lay.bpp;
            s.planes = lay.planes;
            s.width = width;
            s.height = 5;
            s.header_palette = pal16;
            // 8 bits in 3 or 4 planes store colours directly. Any other layout of more than 4 bits
            // needs the 256-colour palette after the picture.
            bool direct = lay.bpp == 8 && lay.planes >= 3;
            int bits = lay.bpp * lay.planes;
            s.vga_palette = !direct && bits > 4;
            // For direct layouts the value packs red x*37+y, green y*50 and blue x*3, with a
            // fourth byte 128+x. Otherwise it is the index (5x + 3y) mod 2^bits. For example, with
            // 2 bits at x=1, y=1 that is 8 mod 4 = 0.
            s.pixel = [&](int x, int y) -> uint32_t {
                if (direct)
                    return uint32_t(x * 37 + y) << 16 | uint32_t(y * 50) << 8 | uint32_t(x * 3) |
                           uint32_t(128 + x) << 24;
                return uint32_t(x * 5 + y * 3) % (1u << bits);
            };
            std::string name = std::to_string(lay.bpp) + "x" + std::to_string(lay.planes) +
                               " width " + std::to_string(width);
            std::string path = file("layout.pcx", make_pcx(s));
            IMAGE want;
            want.width = width;
            want.height = 5;
            want.rgb.resize(size_t(width) * 5 * 3);
            std::vector<uint8_t> vga = default_vga();
            for (int y = 0; y < 5; y++)
                for (int x = 0; x < width; x++) {
                    uint32_t v = s.pixel(x, y);
                    uint8_t* o = &want.rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
                    if (direct) {
                        uint8_t c[3] = {uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
                        for (int k = 0; k < 3; k++)
                            o[k] = lay.planes == 4 ? uint8_t(c[k] * (v >> 24) >> 8) : c[k];
                    } else if (bits == 1) {
                        o[0] = o[1] = o[2] = v ? 255 : 0; // one plane of 1 bit: black and white
                    } else if (bits <= 4) {
                        // Up to 4 bits the header palette applies, and above that the default VGA
                        // palette that make_pcx stores.
                        memcpy(o, &pal16[v * 3], 3);
                    } else {
                        memcpy(o, &vga[v * 3], 3);
                    }
                }
            IMAGE screen;
            ASSERT_EQ(show(path, 7, &screen), 0) << name;
            expect_screen(screen, want, name);
            pcx_set_display(kit, 0);
            // netpbm is asked only for layouts it reads and with more than one bit. For one bit
            // the kit always shows black and white.
            if (lay.netpbm && bits > 1 && have("pcxtoppm")) {
                IMAGE theirs;
                ASSERT_TRUE(netpbm_decode(path, &theirs)) << name;
                expect_screen(screen, theirs, name + " against netpbm");
            }
        }
    }
}

// A picture of 8 bits in one plane, 8 x 2, whose lines the test encodes.
std::string vga_picture(const std::string& body, int bytes_per_line = 8, int encoding = 1) {
    PCX_PLAN s;
    s.width = 8;
    s.height = 2;
    s.bytes_per_line = bytes_per_line;
    // Only the 128-byte header is kept. Byte 2 is then overwritten, with 1 for runs and 0 for
    // bytes stored as they are.
    std::string h = make_pcx(s).substr(0, 128);
    h[2] = char(encoding);
    std::vector<uint8_t> v = default_vga();
    // The body is followed by the marker byte 12 and the 768-byte default VGA palette.
    return h + body + char(12) + std::string(reinterpret_cast<const char*>(v.data()), 768);
}

IMAGE vga_expect(const std::vector<int>& index, int width) {
    IMAGE im;
    im.width = width;
    // The height follows from the count: 16 indexes at width 8 make 2 lines.
    im.height = int(index.size()) / width;
    std::vector<uint8_t> v = default_vga();
    for (int i : index) im.rgb.insert(im.rgb.end(), &v[size_t(i) * 3], &v[size_t(i) * 3 + 3]);
    return im;
}

// A byte with its top two bits set starts a run of its low six bits. So 0xD0 repeats the next byte
// 16 times across both lines, 0xC4 gives four 7s split over the line end, and 0xC0 repeats
// nothing. With encoding 0, 0xC8 is an ordinary pixel, 200.
TEST_F(Decode, RunsAndLineBytes) {
    struct CASE {
        const char* what;
        std::string file;
        std::vector<int> want; // 8 x 2 colour numbers
    } cases[] = {
        {"one run over both lines", vga_picture("\xD0\x05"), std::vector<int>(16, 5)},
        {"run crossing the line end",
         vga_picture(std::string("\x01\x02\x03\x04\x05\x06\xC4\x07\x09\x09\x09\x09\x09\x09", 14)),
         {1, 2, 3, 4, 5, 6, 7, 7, 7, 7, 9, 9, 9, 9, 9, 9}},
        {"byte of C0 and above in a run of one",
         vga_picture(std::string("\xC1\xC8\xC1\xFF\x01\x01\x01\x01\x01\x01", 10) +
                     std::string(8, '\x02')),
         {200, 255, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2}},
        {"run of none", vga_picture(std::string("\xC0\x63", 2) + std::string(16, '\x03')),
         std::vector<int>(16, 3)},
        {"stored without runs",
         vga_picture(
             std::string("\xC8\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F", 16), 8,
             0),
         {200, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
        {"odd padding after each line",
         vga_picture(std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x63\x63\x63"
                                 "\x09\x0A\x0B\x0C\x0D\x0E\x0F\x10\x63\x63\x63"),
                     11),
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
        {"lines shorter than the picture",
         vga_picture(std::string("\x01\x02\x03\x04\x05\x06", 6), 3),
         {1, 2, 3, 0, 0, 0, 0, 0, 4, 5, 6, 0, 0, 0, 0, 0}},
    };
    for (const CASE& c : cases) {
        std::string path = file("runs.pcx", c.file);
        IMAGE screen, want = vga_expect(c.want, 8);
        // Only the last case has a zero at index 3, and its lines cover three pixels. So the rest
        // of each line must stay black, not take colour 0.
        if (c.want[3] == 0) // pixels past a short line stay black
            for (int y = 0; y < 2; y++)
                for (int x = 3; x < 8; x++)
                    memset(&want.rgb[(size_t(y) * 8 + size_t(x)) * 3], 0, 3);
        ASSERT_EQ(show(path, 7, &screen), 0) << c.what;
        expect_screen(screen, want, c.what);
        pcx_set_display(kit, 0);
    }
}

TEST_F(Decode, ShortFileDrawsWhatItHolds) {
    PCX_PLAN s;
    s.bpp = 1;
    s.planes = 4;
    s.width = 40;
    s.height = 40;
    s.header_palette.assign(48, 200);
    s.pixel = [](int, int) { return 15u; };
    s.rle = false; // 20 bytes a line
    std::string whole = make_pcx(s);
    std::string path =
        file("short.pcx", whole.substr(0, 128 + 20 * 4 * 5 + 7)); // 20 lines and a bit
    IMAGE screen;
    ASSERT_EQ(show(path, 7, &screen), 0);
    EXPECT_EQ(screen.at(39, 19)[0], 200);
    EXPECT_EQ(screen.at(0, 21)[0], 0);
    EXPECT_EQ(screen.at(39, 39)[0], 0);
}

TEST_F(Decode, HeadersTheKitRefuses) {
    PCX_PLAN s;
    s.width = 4;
    s.height = 4;
    s.vga_palette = true;
    std::string good = make_pcx(s);
    // This copies the good file and overwrites bytes from at onward.
    auto patched = [&](int at, std::initializer_list<int> bytes) {
        std::string f = good;
        int i = at;
        for (int b : bytes) f[size_t(i++)] = char(b);
        return f;
    };
    struct CASE {
        const char* what;
        std::string bytes;
        int want;
    } cases[] = {
        {"first byte not 10", patched(0, {11}), PCX_ERR_NOT_PCX},
        {"header cut short", good.substr(0, 127), PCX_ERR_NOT_PCX},
        {"empty file", "", PCX_ERR_NOT_PCX},
        {"3 bits per pixel", patched(3, {3}), PCX_ERR_FORMAT},
        {"no planes", patched(65, {0}), PCX_ERR_FORMAT},
        {"5 planes", patched(65, {5}), PCX_ERR_FORMAT},
        {"8 bits in 2 planes", patched(65, {2}), PCX_ERR_FORMAT},
        {"4 bits in 3 planes",
         patched(3, {4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}).replace(65, 1, 1, '\3'), PCX_ERR_FORMAT},
        {"right edge left of the left", patched(4, {5, 0, 0, 0, 4, 0}), PCX_ERR_FORMAT},
        {"no bytes per line", patched(66, {0, 0}), PCX_ERR_FORMAT},
    };
    for (const CASE& c : cases) {
        std::string path = file("bad.pcx", c.bytes);
        ASSERT_EQ(pcx_select_display(kit, 7), 0);
        ASSERT_EQ(pcx_set_display(kit, 1), 0);
        EXPECT_EQ(pcx_display_file(kit, path.c_str(), 0, 0, 0), c.want) << c.what;
        PCXHEADER h;
        pcx_read_header(path.c_str(), &h);
        if (c.want == PCX_ERR_NOT_PCX) {
            EXPECT_EQ(h.planes, 0) << c.what; // so no palette is asked for
        }
        pcx_set_display(kit, 0);
    }
    // With the mode off the kit returns PCX_ERR_MODE before trying the file. Only with the mode on
    // does the missing file give PCX_ERR_OPEN.
    EXPECT_EQ(pcx_display_file(kit, (dir + "/missing.pcx").c_str(), 0, 0, 0), PCX_ERR_MODE);
    pcx_set_display(kit, 1);
    EXPECT_EQ(pcx_display_file(kit, (dir + "/missing.pcx").c_str(), 0, 0, 0), PCX_ERR_OPEN);
}

TEST_F(Decode, Palettes) {
    PCX_PLAN s;
    s.width = 4;
    s.height = 1;
    s.pixel = [](int x, int) { return uint32_t(x); };
    PCXPALETTE p;

    // 256 colours without their palette at the end.
    std::string path = file("nopal.pcx", make_pcx(s));
    // 256 colours need the palette block. A file without it, or with marker 11 instead of 12, is
    // refused, and type 22 is out of range.
    EXPECT_EQ(pcx_file_palette(kit, 7, path.c_str(), &p), PCX_ERR_PALETTE);
    std::string wrong = make_pcx(s) + char(11) + std::string(768, '\1');
    path = file("badmark.pcx", wrong);
    EXPECT_EQ(pcx_file_palette(kit, 7, path.c_str(), &p), PCX_ERR_PALETTE);
    EXPECT_EQ(pcx_file_palette(kit, 22, path.c_str(), &p), PCX_ERR_TYPE);
    // Bytes after the palette: it is found right after the picture.
    s.vga_palette = true;
    path = file("trailing.pcx", make_pcx(s) + std::string(100, '\x55'));
    ASSERT_EQ(pcx_file_palette(kit, 7, path.c_str(), &p), 0);
    // If the palette were read from the last 768 bytes, entry 3 would be 85,85,85 from the
    // trailing 0x55 bytes.
    EXPECT_EQ(rgb_text(p.rgb[3]), "3,252,1");
    s.vga_palette = false;

    // 16 colours with an all-black header palette: the adapter's own colours.
    s.bpp = 1;
    s.planes = 4;
    path = file("black16.pcx", make_pcx(s));
    ASSERT_EQ(pcx_file_palette(kit, 7, path.c_str(), &p), 0);
    EXPECT_EQ(rgb_text(p.rgb[1]), "0,0,170");
    EXPECT_EQ(rgb_text(p.rgb[14]), "255,255,85");

    // One plane of 1 bit shows black and bright white whatever the header holds.
    s.planes = 1;
    // The header holds red and blue, yet the screen must show black and white.
    s.header_palette = {255, 0, 0, 0, 0, 255};
    s.width = 2;
    path = file("redblue.pcx", make_pcx(s));
    IMAGE screen;
    ASSERT_EQ(show(path, 7, &screen), 0);
    EXPECT_EQ(rgb_text(screen.at(0, 0)), "0,0,0");
    EXPECT_EQ(rgb_text(screen.at(1, 0)), "255,255,255");
}

TEST_F(Decode, DisplayTypesAndModes) {
    // Every type from 0 to DISPLAY_TYPES - 1 is accepted, and -1 and 22 are refused.
    for (int t = 0; t < DISPLAY_TYPES; t++) EXPECT_EQ(pcx_select_display(kit, t), 0) << t;
    EXPECT_NE(pcx_select_display(kit, -1), 0);
    EXPECT_NE(pcx_select_display(kit, 22), 0);
    struct {
        int type, width, height;
    } const modes[] = {{0, 320, 200}, {4, 640, 350}, {5, 640, 350}, {7, 640, 480}};
    for (auto m : modes) {
        ASSERT_EQ(pcx_select_display(kit, m.type), 0);
        ASSERT_EQ(pcx_set_display(kit, 1), 0);
        EXPECT_EQ(kit.screen.width, m.width);
        EXPECT_EQ(kit.screen.height, m.height);
        pcx_set_display(kit, 0);
    }
    ASSERT_EQ(pcx_select_display(kit, 10), 0); // known, but no mode to show it in
    EXPECT_EQ(pcx_set_display(kit, 1), PCX_ERR_DISPLAY);

    // Headless, the screen goes to ZR_GRAPHICS; a place that cannot be written
    // keeps the mode off.
    setenv("ZR_GRAPHICS", (dir + "/no/such/dir/out.ppm").c_str(), 1);
    pcx_select_display(kit, 7);
    EXPECT_EQ(pcx_set_display(kit, 1), PCX_ERR_DISPLAY);
    setenv("ZR_GRAPHICS", (dir + "/out.ppm").c_str(), 1);
    // Turning the mode on writes the blank 640 × 480 screen to ZR_GRAPHICS at once.
    ASSERT_EQ(pcx_set_display(kit, 1), 0);
    IMAGE shown;
    ASSERT_TRUE(parse_ppm(zrtest::read_file(dir + "/out.ppm"), &shown));
    EXPECT_EQ(shown.width, 640);
    EXPECT_EQ(shown.height, 480);

    // No work buffer: nothing can be read.
    pcx_set_buffer(kit, nullptr, 0);
    // The missing buffer is reported even though graphics is on from before and no such file
    // exists.
    EXPECT_EQ(pcx_display_file(kit, "x.pcx", 0, 0, 0), PCX_ERR_BUFFER);
}

} // namespace
