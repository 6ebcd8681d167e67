// Pages and lines: PgDn, PgUp, Down, Up, End, Home, across window moves.
#include "zrview_test.h"

using namespace zt;

namespace {

std::string line_row(int n) { return row("Line " + std::to_string(n)); }

TEST(Paging, PagesAndLines) {
    struct CASE {
        const char* keys;
        int top; // line number on row 2
    } cases[] = {
        {"key PgDn\n", 24},
        {"key PgDn\nkey PgDn\nkey PgUp\n", 24},
        {"key PgDn\nkey PgUp\nkey PgUp\n", 1},
        {"key Down\n", 2},
        {"key Down\nkey Down\nkey Up\n", 2},
        {"key Up\n", 1},
        {"key PgDn\nkey Up\n", 23}, // the last line of the page before
        {"key PgDn\nkey PgDn\nkey Up\nkey Up\n", 45},
        {"key Down\nkey PgDn\n", 25}, // PgDn keeps the lines scrolled
        {"key Down\nkey PgUp\n", 1},  // page 0: back to its top
        {"key PgDn\nkey Down\nkey Home\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        auto v = view(numbered(200), c.keys);
        const auto& d = v.run.last();
        for (int r = 2; r <= 24; r++) EXPECT_EQ(d.row(r), line_row(c.top + r - 2)) << "row " << r;
    }
}

TEST(Paging, TwentyThreeDownsMakeAPage) {
    std::string keys;
    for (int i = 0; i < 23; i++) keys += "key Down\n";
    auto v = view(numbered(200), keys + "dump\nkey Up\ndump\nkey PgDn\n");
    const auto& ds = v.run.dumps;
    EXPECT_EQ(ds[0].row(2), line_row(24));
    EXPECT_EQ(ds[0].row(24), line_row(46));
    EXPECT_EQ(ds[1].row(2), line_row(23));
    EXPECT_EQ(ds[2].row(2), line_row(46));
    EXPECT_EQ(ds[2].attr[23], attrs(31));
}

TEST(Paging, DownStopsAtTheEnd) {
    std::string keys;
    for (int i = 0; i < 12; i++) keys += "key Down\n";
    auto v = view(numbered(30, true), keys + "key PgDn\n");
    const auto& d = v.run.last();
    EXPECT_EQ(d.row(2), line_row(8));
    EXPECT_EQ(d.row(24), line_row(30));
}

// Lines of 72 bytes: 40 pages cross the window's moves; paging back shows
// the same pages in reverse order, whatever ends the lines; End and hex
// mode's way back land on the same lines.
TEST(Paging, AcrossWindowMovesAndBack) {
    struct CASE {
        const char* what;
        std::vector<std::string> ends; // taken in turn
    } cases[] = {
        {"CR LF", {"\r\n"}},
        {"LF", {"\n"}},
        {"CR", {"\r"}},
        {"mixed", {"\n", "\r\n", "\r", "\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes;
        for (int i = 1; i <= 1200; i++) {
            std::string l = "Line " + std::to_string(i) + " ";
            l.resize(70, char('a' + i % 26));
            bytes += l + c.ends[size_t(i) % c.ends.size()];
        }
        std::string keys;
        for (int i = 0; i < 40; i++) keys += "key PgDn\ndump\n";
        for (int i = 0; i < 40; i++) keys += "key PgUp\ndump\n";
        keys += "key End\ndump\nkey Up\ndump\nkey F1\nkey F1\ndump\n";
        auto v = view(bytes, keys);
        const auto& ds = v.run.dumps;
        ASSERT_GE(ds.size(), 83u);
        for (int i = 0; i < 40; i++) {
            int top = 23 * (i + 1) + 1;
            EXPECT_EQ(ds[i].row(2).substr(0, 5 + std::to_string(top).size() + 1),
                      "Line " + std::to_string(top) + " ")
                << "page " << i + 1;
            if (i < 39) {
                EXPECT_EQ(ds[i].text, ds[78 - i].text) << "page " << i + 1 << " on the way back";
            }
        }
        EXPECT_EQ(ds[79].row(2).substr(0, 7), "Line 1 ");
        EXPECT_EQ(ds[80].row(2).substr(0, 10), "Line 1197 "); // 1,196 = 52 pages
        EXPECT_EQ(ds[80].row(5).substr(0, 10), "Line 1200 ");
        EXPECT_EQ(ds[81].row(2).substr(0, 10), "Line 1196 ");
        EXPECT_EQ(ds[82].row(2).substr(0, 7), "Line 1 ");
    }
}

// LF bytes after something other than a CR end lines, even 30,000 of them
// in a row: each is an empty line, and paging over them and back lands on
// the same lines.
TEST(Paging, LongRunOfLineFeeds) {
    std::string bytes = numbered(30) + "X" + std::string(30000, '\n') + "Y\r\n";
    std::string back;
    for (int i = 0; i < 1304; i++) back += "key PgUp\n";
    auto v = view(bytes, "key PgDn\ndump\nkey End\ndump\n" + back + "dump\nkey PgUp\ndump\n");
    const auto& ds = v.run.dumps;
    ASSERT_GE(ds.size(), 4u);
    EXPECT_EQ(ds[0].row(8), line_row(30));
    EXPECT_EQ(ds[0].row(9), row("X"));
    EXPECT_EQ(ds[0].row(10), row(""));
    // 30 + 1 + 29,999 + 1 lines: the last page starts at line 30,016.
    EXPECT_EQ(ds[1].row(17), row("Y"));
    EXPECT_EQ(ds[1].row(18), row(""));
    EXPECT_EQ(ds[2].text, ds[0].text);
    EXPECT_EQ(ds[3].row(2), line_row(1));
}

TEST(Paging, EndShowsTheLastPageFromItsStart) {
    auto v = view(numbered(50, true), "key End\ndump\nkey PgDn\ndump\nkey PgUp\ndump\n");
    const auto& ds = v.run.dumps;
    for (int r = 2; r <= 5; r++) EXPECT_EQ(ds[0].row(r), line_row(45 + r));
    for (int r = 6; r <= 24; r++) EXPECT_EQ(ds[0].row(r), row(""));
    EXPECT_EQ(ds[1].text, ds[0].text); // PgDn at the end does nothing
    EXPECT_EQ(ds[2].row(2), line_row(24));
}

TEST(Paging, OnePageFile) {
    auto v = view(numbered(23, true), "dump\nkey PgDn\ndump\nkey End\ndump\nkey Down\ndump\n");
    const auto& ds = v.run.dumps;
    for (size_t i = 1; i < ds.size(); i++) EXPECT_EQ(ds[i].text, ds[0].text) << "dump " << i;
    EXPECT_EQ(ds[0].row(24), line_row(23));
}

// More than 1,000 pages: End still reaches the last one.
TEST(Paging, EndOnThousandsOfPages) {
    auto v = view(numbered(30000, true), "key End\ndump\nkey PgUp\ndump\nkey Home\n");
    const auto& ds = v.run.dumps;
    // Pages start at lines 23k + 1: the last is 29,993 .. 30,000.
    for (int r = 2; r <= 9; r++) EXPECT_EQ(ds[0].row(r), line_row(29991 + r));
    EXPECT_EQ(ds[0].row(10), row(""));
    EXPECT_EQ(ds[1].row(2), line_row(29970));
    EXPECT_EQ(ds[2].row(2), line_row(1));
}

TEST(Paging, EmptyFile) {
    auto v = view(
        "",
        "dump\nkey PgDn\nkey Down\nkey End\nkey Up\nkey PgUp\nkey Home\nkey F2\nkey Right\ndump\n");
    const auto& ds = v.run.dumps;
    for (int r = 2; r <= 24; r++) EXPECT_EQ(ds[0].row(r), row("")) << "row " << r;
    EXPECT_EQ(text_area(ds[1]), text_area(ds[0]));
}

TEST(Paging, FiftyRows) {
    auto v = view(numbered(200), "dump\nkey PgDn\ndump\nkey Down\nkey Up\nkey Up\n", {}, 50);
    const auto& ds = v.run.dumps;
    ASSERT_EQ(ds[0].rows, 50);
    EXPECT_EQ(ds[0].mode, 64);
    EXPECT_EQ(ds[0].row(1), HEAD_WRAP_ON);
    EXPECT_EQ(ds[0].row(49), line_row(48));
    EXPECT_EQ(ds[0].row(50), row(v.path));
    EXPECT_EQ(ds[0].attr[49], attrs(112));
    EXPECT_EQ(ds[1].row(2), line_row(49));
    EXPECT_EQ(ds[2].row(2), line_row(48));
}

} // namespace

namespace {

// Esc during End stops the walk at the page reached (after a megabyte or
// so); the view goes on from there and a second Esc leaves.
TEST(Paging, EscStopsEnd) {
    auto v = view(numbered(400000, true), "key End\nkey Esc\ndump\nkey PgDn\ndump\nkey Esc\n");
    ASSERT_EQ(v.run.dumps.size(), 3u);
    EXPECT_EQ(v.run.status, 0);
    const auto& d = v.run.dumps[0];
    ASSERT_EQ(d.row(2).substr(0, 5), "Line ");
    int top = std::stoi(d.row(2).substr(5));
    EXPECT_EQ(top % 23, 1);
    EXPECT_GT(top, 23 * 100);
    EXPECT_LT(top, 200000);
    EXPECT_EQ(d.row(24), line_row(top + 22));
    EXPECT_EQ(v.run.dumps[1].row(2), line_row(top + 23));
}

} // namespace

namespace {

// A size change keeps the first line on top; pages count on from it.
TEST(Paging, ResizeKeepsTheTopLine) {
    std::string path = zrtest::scratch_dir() + "/RESIZE.TXT";
    zrtest::write_file(path, numbered(200));
    auto r = zrtest::run("zrview", {path},
                         "key PgDn\nresize 25\ndump\nkey PgDn\ndump\nkey PgUp\ndump\n"
                         "resize 50\ndump\nkey F1\nresize 30\ndump\n",
                         {{"ZR_ROWS", "40"}});
    ASSERT_GE(r.dumps.size(), 5u);
    struct EXPECT {
        int rows, top;
    } want[] = {{25, 39}, {25, 62}, {25, 39}, {50, 39}};
    for (size_t i = 0; i < 4; i++) {
        const auto& d = r.dumps[i];
        SCOPED_TRACE(i);
        ASSERT_EQ(int(d.text.size()), want[i].rows);
        EXPECT_EQ(d.row(1), HEAD_WRAP_ON);
        for (int row_no = 2; row_no < want[i].rows; row_no++)
            EXPECT_EQ(d.row(row_no), line_row(want[i].top + row_no - 2));
        EXPECT_EQ(d.row(want[i].rows).rfind(path, 0), 0u);
    }
    // Hex mode keeps its first row (F1 put it at the page on screen, line
    // 39 at byte 333, down to a multiple of 16) and fills the new height.
    const auto& hex = r.dumps[4];
    ASSERT_EQ(hex.text.size(), 30u);
    EXPECT_EQ(hex.row(1), HEAD_HEX);
    EXPECT_EQ(hex.row(4).substr(0, 8), "00000140");
    EXPECT_EQ(hex.row(29).substr(0, 8), "000002D0");
}

// A rows word fixes the height: a resize leaves the layout as it was.
TEST(Paging, RowsWordWinsOverAResize) {
    auto v = view(numbered(200), "key PgDn\nresize 30\ndump\n");
    const auto& d = v.run.dumps.at(0);
    ASSERT_EQ(d.text.size(), 30u);
    EXPECT_EQ(d.row(2), line_row(24));
    EXPECT_EQ(d.row(24), line_row(46));
    EXPECT_EQ(d.row(25).rfind(v.path, 0), 0u);
}

} // namespace
