// The frame the three document viewers share: screen, colours, keys, mouse,
// the window on the file, start and exit.
#include "codepage.h"
#include "console.h"
#include "cp437.h"
#include "doc_test.h"
#include "keys.h"
#include "star.h"
#include "video.h"
#include "word.h"
#include "wp.h"

using namespace doctest;
using zrtest::pad80;

namespace {

std::string numbered(int n, const std::string& eol) {
    std::string s;
    char line[32];
    for (int i = 0; i < n; i++) {
        snprintf(line, sizeof line, "line %05d", i);
        s += line + eol;
    }
    return s;
}

// The same text for each program: numbered lines.
std::string doc_for(const std::string& program, int lines) {
    if (program == "zrwp")
        return "\xffWPC" + le32(16) + std::string(8, '\0') + numbered(lines, "\n");
    if (program == "zrstar") return std::string(128, '\0') + numbered(lines, "\r\n");
    std::string text = numbered(lines, "\r\n");
    std::string h =
        bytes({0x31, 0xbe, 0, 0}) + std::string(10, '\0') + le32(uint32_t(128 + text.size()));
    h.resize(128, '\0');
    return h + text;
}

const char* const programs[] = {"zrword", "zrwp", "zrstar"};

std::string top_line(const zrtest::DUMP& d) { return text_lines(d).at(0); }

} // namespace

TEST(Frame, HeadingTextAndFileNameRows) {
    const std::string word_heading = "ESC EXIT │Up     │Dn     │PgUp   │PgDn   │";
    const std::string arrows = "◄───   │───►   │";
    for (std::string p : programs) {
        std::string path = fixture("doc", doc_for(p, 5));
        auto run = zrtest::run(p, {path, "113", "30", "25"}, "dump\nkey Enter\n");
        ASSERT_EQ(run.dumps.size(), 2u) << p;
        const auto& d = run.dumps.at(0);
        EXPECT_EQ(d.row(1), pad80(p == "zrword" ? word_heading : word_heading + arrows)) << p;
        EXPECT_EQ(d.row(25), pad80(path));
        for (int col = 1; col <= 80; col++) {
            EXPECT_EQ(d.attr_at(col, 1), 113);
            EXPECT_EQ(d.attr_at(col, 25), 113);
            EXPECT_EQ(d.attr_at(col, 2), 30);
            EXPECT_EQ(d.attr_at(col, 24), 30);
        }
        EXPECT_EQ(top_line(d), "line 00000");
        EXPECT_EQ(d.cursor_shape, "hidden");
        // Started by the lister: the last screen stays; the cursor goes to
        // column 1, row 25.
        const auto& end = run.dumps.at(1);
        EXPECT_EQ(end.event, "exit 0");
        EXPECT_EQ(end.text, d.text);
        EXPECT_EQ(end.cursor_col, 1);
        EXPECT_EQ(end.cursor_row, 25);
        EXPECT_EQ(end.cursor_shape, "hidden");
    }
}

TEST(Frame, StartedByHandWithDefaults) {
    for (std::string p : programs) {
        std::string path = fixture("doc", doc_for(p, 5));
        auto run = zrtest::run(p, {path}, "dump\nkey Esc\n");
        ASSERT_EQ(run.dumps.size(), 2u);
        EXPECT_EQ(run.dumps[0].attr_at(1, 1), 112);
        EXPECT_EQ(run.dumps[0].attr_at(1, 2), 31);
        // Ends with a clear screen and the normal cursor.
        for (const auto& row : run.dumps[1].text) EXPECT_EQ(row, pad80(""));
        EXPECT_EQ(run.dumps[1].cursor_shape, "normal");
        // Monochrome, and the 50-row colour mode, take 15 for the text.
        for (const char* mode : {"7", "64"}) {
            auto mono = zrtest::run(p, {path}, "dump\nkey Esc\n", {{"ZR_MODE", mode}});
            EXPECT_EQ(mono.dumps.at(0).attr_at(1, 2), 15) << p << " mode " << mode;
        }
    }
}

TEST(Frame, AFileThatCannotBeOpenedEndsWithAReason) {
    std::string dir = zrtest::scratch_dir();
    for (std::string p : programs) {
        auto missing = zrtest::run(p, {dir + "/none.doc", "112", "31", "25"}, "");
        EXPECT_EQ(missing.dumps.size(), 1u);
        EXPECT_EQ(missing.dumps.at(0).event, "exit 1");
        EXPECT_NE(missing.err.find(p + ": " + dir + "/none.doc: No such file or directory"),
                  std::string::npos)
            << missing.err;
        auto directory = zrtest::run(p, {dir}, "");
        EXPECT_NE(directory.err.find("Is a directory"), std::string::npos) << directory.err;
    }
}

TEST(Frame, ClicksOnTheHeading) {
    for (std::string p : programs) {
        std::string path = fixture("doc", doc_for(p, 100));
        // A click while the viewer waits for one (not while it checks for a
        // held button).
        auto click = [](int col) {
            std::string c = std::to_string(col);
            return "wait 10\nmouse " + c + " 1 left\nmouse " + c + " 1\n";
        };
        auto run = view(p, path,
                        click(20) + "dump\n" + click(36) + "dump\n" + click(12) + "dump\n" +
                            click(30) + "dump\n" + click(18) + click(10) + click(42) +
                            "wait 10\nmouse 20 2 left\nmouse 20 2\ndump\n" + click(52) + "dump\n" +
                            click(1) + "key Down\n");
        ASSERT_EQ(run.dumps.size(), 7u) << p;
        EXPECT_EQ(top_line(run.dumps[0]), "line 00001") << p;
        EXPECT_EQ(top_line(run.dumps[1]), "line 00024") << p;
        EXPECT_EQ(top_line(run.dumps[2]), "line 00023") << p;
        EXPECT_EQ(top_line(run.dumps[3]), "line 00000") << p;
        // Separators and the text area are no keys.
        EXPECT_EQ(top_line(run.dumps[4]), "line 00000") << p;
        // ───► scrolls zrwp and zrstar; zrword has no such label.
        EXPECT_EQ(top_line(run.dumps[5]), p == "zrword" ? "line 00000" : "ine 00000") << p;
        // ESC EXIT ends the program before the key is read.
        EXPECT_EQ(run.dumps[6].event, "exit 0") << p;
    }
}

TEST(Frame, RightHeldScrollsAfterTheRepeatDelayLeftStopsAtColumnZero) {
    for (std::string p : {"zrwp", "zrstar"}) {
        std::string path = fixture("doc", doc_for(p, 5));
        auto run = view(p, path,
                        "wait 10\nmouse 52 1 left\nwait 200\ndump\nwait 300\nmouse 52 1\ndump\n" +
                            keys("Left", 20, false) +
                            "dump\nkey Right\nkey Left\nkey Left\ndump\nkey Esc\n");
        // One column at once, none more within the first 9 steps of 30 ms.
        EXPECT_EQ(top_line(run.dumps[0]), "ine 00000") << p;
        // Then one at 270 ms and one every 30 ms step after it.
        int moved = 2 + (500 - 270) / 30;
        EXPECT_EQ(top_line(run.dumps[1]), std::string("line 00000").substr(size_t(moved))) << p;
        EXPECT_EQ(top_line(run.dumps[2]), "line 00000") << p;
        EXPECT_EQ(top_line(run.dumps[3]), "line 00000") << p;
    }
}

TEST(Frame, PgDnOnFiftyRowsMoves23Lines) {
    for (std::string p : {"zrwp", "zrstar"}) {
        auto run = view(p, fixture("doc", doc_for(p, 200)),
                        "key PgDn\ndump\nkey PgUp\ndump\nkey Esc\n", 50);
        auto lines = text_lines(run.dumps.at(0));
        EXPECT_EQ(lines.at(0), "line 00023") << p;
        EXPECT_EQ(lines.at(47), "line 00070") << p;
        EXPECT_EQ(top_line(run.dumps.at(1)), "line 00000") << p;
    }
}

// 100,000 bytes paged down to the end and back up: the same screens in
// reverse order.
TEST(Frame, PagingForwardAndBackShowsTheSameScreens) {
    for (std::string p : programs) {
        std::string doc = doc_for(p, 100000 / 11);
        ASSERT_GT(doc.size(), 100000u);
        int pages = int(100000 / 11 / 23) + 2;
        auto run = view(p, fixture("doc", doc),
                        "dump\n" + keys("PgDn", pages) + keys("PgUp", pages) + "key Esc\n");
        ASSERT_EQ(run.dumps.size(), size_t(2 * pages + 2));
        std::vector<std::vector<std::string>> down, up;
        for (int i = 0; i <= pages; i++) down.push_back(text_lines(run.dumps[size_t(i)]));
        for (int i = pages; i <= 2 * pages; i++) up.push_back(text_lines(run.dumps[size_t(i)]));
        std::reverse(up.begin(), up.end());
        // Keys at either end move nothing.
        down.erase(std::unique(down.begin(), down.end()), down.end());
        up.erase(std::unique(up.begin(), up.end()), up.end());
        if (p == "zrword") {
            // zrword's PgUp goes back one line more than a screen.
            for (size_t i = 1; i < up.size(); i++) {
                int above = std::stoi(up[i - 1].at(0).substr(5)),
                    below = std::stoi(up[i].at(0).substr(5));
                EXPECT_EQ(above, std::max(below - 24, 0));
            }
            EXPECT_EQ(up.front(), down.front());
        } else {
            EXPECT_EQ(down, up) << p;
        }
        EXPECT_EQ(down.back().back(), "") << p; // the end of the text is on screen
        EXPECT_GT(down.size(), 390u) << p;
    }
}

// In-process: the file is read only when the window moves.
TEST(Frame, TheFileIsReadOnlyWhenTheWindowMoves) {
    // A headless console for the screen writes.
    setenv("ZR_CONSOLE", "headless", 1);
    setenv("ZR_DUMP", (zrtest::scratch_dir() + "/dump").c_str(), 1);
    char name[] = "zrwp";
    char* argv[] = {name, nullptr};
    zr_init(*wp_filter.program, 1, argv);
    const DOCFILTER* filters[] = {&word_filter, &wp_filter, &star_filter};
    for (int i = 0; i < 3; i++) {
        const DOCFILTER& f = *filters[i];
        for (int lines : {2000, 20000}) { // 22,000 bytes, and 220,000
            LOADED doc(f, doc_for(programs[i], lines));
            DOCVIEW& dv = *doc.dv;
            draw_screen(dv);
            std::vector<int64_t> tops{doc.top_pos()};
            auto press = [&](int key) {
                if (f.key)
                    f.key(dv, key);
                else
                    scroll_key(dv, key);
                if (!f.key) tops.push_back(doc.top_pos());
            };
            int pages = lines / 23 + 2;
            for (int k = 0; k < pages; k++) press(K_PGDN);
            long forward = dv.forward_moves;
            for (int k = 0; k < pages; k++) press(K_PGUP);
            if (lines == 2000) {
                EXPECT_EQ(dv.reads, 1) << f.name;
            } else {
                EXPECT_GE(forward, 10) << f.name;
                EXPECT_EQ(dv.back_moves, forward) << f.name;
                EXPECT_EQ(dv.reads, 1 + dv.forward_moves + dv.back_moves) << f.name;
            }
            EXPECT_EQ(dv.window_start, dv.text_start) << f.name;
            if (!f.key) {
                std::vector<int64_t> down(tops.begin(), tops.begin() + pages + 1);
                std::vector<int64_t> up(tops.begin() + pages, tops.end());
                std::reverse(up.begin(), up.end());
                down.erase(std::unique(down.begin(), down.end()), down.end());
                up.erase(std::unique(up.begin(), up.end()), up.end());
                EXPECT_EQ(down, up) << f.name;
            }
        }
    }
}

namespace {

// A document of header, text and then a sparse run of NULs (they take no
// column in any of the three formats) up to size bytes.
std::unique_ptr<DOCVIEW> sparse_doc(const DOCFILTER& f, const std::string& head, int64_t size) {
    std::string path = fixture("sparse", head);
    EXPECT_EQ(truncate(path.c_str(), off_t(size)), 0);
    auto dv = std::make_unique<DOCVIEW>();
    std::string why;
    EXPECT_TRUE(frame_open(*dv, path.c_str(), &why)) << why;
    frame_load(*dv, f);
    return dv;
}

// A screen of bytes that take no column ends each line after 32,768 of
// them: the first screen and every key read a few windows, not the rest of
// a 10 GB file.
TEST(Frame, BytesWithoutAColumnNeverWalkTheFile) {
    setenv("ZR_CONSOLE", "headless", 1);
    setenv("ZR_DUMP", (zrtest::scratch_dir() + "/dump").c_str(), 1);
    char name[] = "zrstar";
    char* argv[] = {name, nullptr};
    zr_init(*star_filter.program, 1, argv);
    const DOCFILTER* filters[] = {&word_filter, &wp_filter, &star_filter};
    for (int i = 0; i < 3; i++) {
        SCOPED_TRACE(programs[i]);
        std::string head = doc_for(programs[i], 2);
        if (i == 0) { // zrword's text end: the end of the file
            std::string end = le32(uint32_t(INT32_MAX));
            head.replace(14, 4, end);
        }
        auto dv = sparse_doc(*filters[i], head, int64_t(10) << 30);
        video.screenheight = 25;
        draw_screen(*dv);
        EXPECT_LT(dv->reads, 60);
        for (int key : {K_PGDN, K_DOWN, K_PGDN, K_UP, K_PGUP}) {
            long before = dv->reads;
            if (dv->filter->key)
                dv->filter->key(*dv, key);
            else
                scroll_key(*dv, key);
            EXPECT_LT(dv->reads - before, 300) << key; // a walk of the file: 650,000
        }
        frame_close(*dv);
    }
}

// The line of zero-width bytes ends after 32,768 of them: the letter after
// 40,000 NULs starts a line of its own (zrstar, zrwp) and shows.
TEST(Frame, ZeroWidthRunEndsALine) {
    std::string run = std::string(40000, '\x01') + "Z\n";
    auto star = view("zrstar", fixture("s.ws", std::string(128, '\0') + "A" + run), "dump\n");
    auto star_lines = text_lines(star.dumps.at(0));
    EXPECT_EQ(star_lines[0], "A");
    EXPECT_EQ(star_lines[1], "Z");
    auto wp = view("zrwp", fixture("w.wp", "\xffWPC" + le32(16) + std::string(8, '\0') + "A" + run),
                   "dump\n");
    auto wp_lines = text_lines(wp.dumps.at(0));
    EXPECT_EQ(wp_lines[0], "A");
    EXPECT_EQ(wp_lines[1], "Z");
}

} // namespace

namespace {

// A document cut short while viewed: once a read finds the new end, nothing
// past it shows, though the window still holds the old bytes.
TEST(Frame, ShrunkDocumentEndsAtItsNewEnd) {
    const DOCFILTER* filters[] = {&wp_filter, &star_filter};
    for (const DOCFILTER* f : filters) {
        SCOPED_TRACE(f->name);
        std::string text = doc_for(f->name, 20000);
        std::string path = fixture("cut", text);
        DOCVIEW dv;
        std::string why;
        ASSERT_TRUE(frame_open(dv, path.c_str(), &why)) << why;
        frame_load(dv, *f);
        scroll_key(dv, K_PGDN);
        ASSERT_EQ(truncate(path.c_str(), off_t(dv.text_start + 20000)), 0);
        for (int i = 0; i < 200; i++) scroll_key(dv, K_PGDN); // reads past the cut
        EXPECT_LE(dv.file_size, dv.text_start + 20000);
        // A page back, the screen is still blank, though the window holds
        // old lines there.
        scroll_key(dv, K_PGUP);
        ASSERT_GT(dv.window_start + dv.top, dv.file_size);
        dv.position = dv.top;
        std::array<uint8_t, 512> cells;
        cells.fill(' ');
        f->build_line(dv, cells.data());
        EXPECT_EQ(std::string(cells.begin(), cells.end()), std::string(512, ' '));
        EXPECT_LE(dv.window_start + dv.position, std::max(dv.window_start + dv.top, dv.file_size));
        frame_close(dv);
    }
}

} // namespace

// A size change keeps the top line and fills the new height; the file name
// stays on the last row.
TEST(Frame, ResizeKeepsTheTopLine) {
    for (std::string p : programs) {
        std::string path = fixture("doc", doc_for(p, 200));
        auto run = zrtest::run(
            p, {path}, "key PgDn\ndump\nresize 20\ndump\nresize 50\ndump\nkey Home\nkey Esc\n",
            {{"ZR_ROWS", "40"}});
        ASSERT_GE(run.dumps.size(), 3u) << p;
        int top = std::stoi(top_line(run.dumps[0]).substr(5));
        EXPECT_GT(top, 0) << p;
        for (int i = 1; i <= 2; i++) {
            const auto& d = run.dumps[size_t(i)];
            int rows = i == 1 ? 20 : 50;
            ASSERT_EQ(d.rows, rows) << p;
            auto lines = text_lines(d);
            for (int k = 0; k < rows - 2; k++) {
                char want[16];
                snprintf(want, sizeof want, "line %05d", top + k);
                EXPECT_EQ(lines.at(size_t(k)), want) << p << " " << rows << " rows, line " << k;
            }
            EXPECT_EQ(d.row(rows).rfind(path, 0), 0u) << p;
        }
    }
}

namespace {

// A filter that shows each line's bytes as they are: the frame's layout of
// any file text, whatever the formats let through.
void bytes_find_text(DOCVIEW& dv) { dv.text_start = 0; }
void bytes_build_line(DOCVIEW& dv, uint8_t* cells) {
    for (int col = 0; col < 512; col++) {
        int c = byte_at(dv, dv.position);
        if (c < 0) return;
        step(dv, dv.position);
        if (c == '\n') return;
        cells[col] = uint8_t(c);
    }
}
const DOCFILTER bytes_filter = {
    wp_filter.program, "bytes", wp_filter.heading, 7,       512,     bytes_find_text,
    bytes_build_line,  nullptr, nullptr,           nullptr, nullptr,
};

// Row 2 as its 80 cells' text; the second cell of a wide character adds nothing.
std::string row2() {
    SCREEN_STATE s = screen_state();
    std::string out;
    for (size_t i = 80; i < 160; i++) {
        const char32_t* code = nullptr;
        int n = cell_text(s, i, code);
        if (n == 0) out += cp437_utf8(s.cells[i * 2]);
        for (int k = 0; k < n; k++) append_utf8(out, code[k]);
    }
    return out;
}

} // namespace

// UTF-8 lines scrolled sideways: 80 cells from the left column, a wide
// character cut by either edge a blank, a mark whose letter is off the
// screen dropped.
TEST(Frame, Utf8LinesScrollSidewaysByCells) {
    setenv("ZR_CONSOLE", "headless", 1);
    setenv("ZR_DUMP", (zrtest::scratch_dir() + "/dump").c_str(), 1);
    char name[] = "zrwp";
    char* argv[] = {name, nullptr};
    zr_init(*wp_filter.program, 1, argv);
    video.screenheight = 3;
    const std::string W = "\xE4\xB8\xAD", mark = "\xCC\x81", dashes(73, '-');
    // Cells: a b 中中 c e+mark, 73 dashes (6-78), 中中 (79-80), z.
    const std::string line = "ab" + W + "ce" + mark + dashes + W + "z\n";
    LOADED doc(bytes_filter, line);
    DOCVIEW& dv = *doc.dv;
    struct CASE {
        int left;
        std::string row; // 80 cells
    } cases[] = {
        {0, "ab中ce" + mark + dashes + " "}, {1, "b中ce" + mark + dashes + "中"},
        {3, " ce" + mark + dashes + "中z "}, {6, dashes + "中z" + std::string(4, ' ')},
        {2, "中ce" + mark + dashes + "中z"},
    };
    codepage_use(codepage_index_utf8());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        while (dv.left_column < c.left) scroll_key(dv, K_RIGHT);
        while (dv.left_column > c.left) scroll_key(dv, K_LEFT);
        if (c.left == 0) draw_screen(dv);
        EXPECT_EQ(row2(), c.row);
        // --dump writes the same characters.
        std::vector<std::string> rows;
        dv.dump = &rows;
        draw_screen(dv);
        dv.dump = nullptr;
        std::string text = c.row;
        text.erase(text.find_last_not_of(' ') + 1);
        EXPECT_EQ(rows.at(0).substr(0, rows.at(0).find_last_not_of(' ') + 1), text);
    }
    // In code page 437 a byte is a cell, as ever.
    codepage_use(CODEPAGE_437);
    scroll_key(dv, K_LEFT);
    EXPECT_EQ(row2(), zrtest::glyphs(line.substr(1, 80)));
    video.screenheight = 25;
}

// The WordPerfect and WordStar rules keep bytes above 127 out of a line
// (function codes, the high bit): their screens are the same in UTF-8.
TEST(Frame, Utf8LeavesWordPerfectAndWordStarAsTheyWere) {
    const std::string text = "Gr\xC3\xBC\xC3\x9F"
                             "e \xE4\xB8\xAD e\xCC\x81 end\n";
    for (std::string p : {"zrwp", "zrstar"}) {
        std::string doc = p == "zrwp" ? "\xffWPC" + le32(16) + std::string(8, '\0') + text
                                      : std::string(128, '\0') + text;
        std::string path = fixture("doc", doc);
        auto plain = view(p, path, "dump\nkey Right\ndump\nkey Esc\n");
        auto utf8 =
            view(p, path, "dump\nkey Right\ndump\nkey Esc\n", 25, {{"ZR_CODEPAGE", "utf-8"}});
        for (int i = 0; i < 2; i++)
            EXPECT_EQ(utf8.dumps.at(size_t(i)).text, plain.dumps.at(size_t(i)).text) << p;
    }
}

// --dump goes on past pages that look alike: a run of 100 empty lines.
TEST(Frame, DumpGoesPastBlankPages) {
    for (std::string p : programs) {
        std::string doc = doc_for(p, 1);
        std::string eol = p == "zrwp" ? "\n" : "\r\n";
        std::string tail;
        for (int i = 0; i < 100; i++) tail += eol;
        doc += tail + "last" + eol;
        if (p == "zrword") doc.replace(14, 4, le32(uint32_t(doc.size())));
        int status = -1;
        std::string out = output_of({zrtest::bin(p), "--dump", fixture("doc", doc)}, &status);
        EXPECT_EQ(status, 0);
        EXPECT_NE(out.find("last\n"), std::string::npos) << p;
        EXPECT_EQ(out.rfind("line 00000\n", 0), 0u) << p;
    }
}
