// The fast walk that End and row skipping use must end every line exactly
// where building the line does.
#include "zrview.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <headless.h>
#include <cstring>
#include <random>
#include <unistd.h>

namespace {

std::string mixed_bytes(unsigned seed, size_t size) {
    std::mt19937 rng(seed);
    std::string s;
    while (s.size() < size) {
        switch (rng() % 12) {
        case 0: s += '\n'; break;
        case 1: s += "\r\n"; break;
        case 2: s += '\t'; break;
        case 3: s += '\r'; break;
        case 4: s.append(rng() % 400, 'x'); break; // long lines
        case 5:
            if (rng() % 20 == 0) s.append(20000 + rng() % 30000, '\n');
            break;
        case 6: s += char(rng() % 256); break;
        default: s.append(1 + rng() % 30, char('a' + rng() % 26)); break;
        }
    }
    return s;
}

// Where the window and the position stand after each run of lines: runs
// of one line, or of 1 to 60 lines (fast), or line by line building them.
std::vector<std::pair<int64_t, int64_t>> line_ends(const std::string& path, int wrap_col, int fast,
                                                   unsigned seed) {
    int fd = open(path.c_str(), O_RDONLY);
    ZRVIEW zv;
    view_open(zv, fd, "t", 25, 112, 31);
    zv.wrap_col = wrap_col;
    zv.left_col = 16;
    read_file(zv, zv.buffer, BUF_SIZE);
    std::mt19937 rng(seed);
    std::vector<std::pair<int64_t, int64_t>> ends;
    while (!at_eof(zv)) {
        int run = 1 + int(rng() % 60);
        if (fast == 2) {
            walk_lines(zv, run);
        } else {
            for (int k = 0; k < (fast == 0 ? run : 1); k++) {
                if (fast == 1) {
                    walk_lines(zv, 1);
                } else {
                    char cells[80];
                    build_line(zv, cells);
                }
            }
            if (fast == 1)
                for (int k = 1; k < run; k++) walk_lines(zv, 1);
        }
        ends.emplace_back(zv.file_offset, zv.char_no);
    }
    close(fd);
    return ends;
}

TEST(Lines, WalkEndsWhereBuildEnds) {
    std::string dir = zrtest::scratch_dir();
    for (unsigned seed = 1; seed <= 6; seed++) {
        std::string path = dir + "/mixed" + std::to_string(seed);
        zrtest::write_file(path, mixed_bytes(seed, 150000));
        for (int wrap : {80, 150}) {
            SCOPED_TRACE("seed " + std::to_string(seed) + " wrap " + std::to_string(wrap));
            auto built = line_ends(path, wrap, 0, seed);
            ASSERT_FALSE(built.empty());
            EXPECT_TRUE(built == line_ends(path, wrap, 1, seed));
            EXPECT_TRUE(built == line_ends(path, wrap, 2, seed));
        }
    }
}

TEST(Lines, TabStopsAndCells) {
    std::string path = zrtest::scratch_dir() + "/tabs";
    zrtest::write_file(path, std::string("a\tb\r\nabcd\te\r\n\t\tx\r\n\0\x01\xB0z", 22));
    int fd = open(path.c_str(), O_RDONLY);
    ZRVIEW zv;
    view_open(zv, fd, "t", 25, 112, 31);
    read_file(zv, zv.buffer, BUF_SIZE);
    const char* expect[] = {"a   b", "abcd    e", "        x", " \x01\xB0z"};
    for (const char* e : expect) {
        char cells[80];
        build_line(zv, cells);
        EXPECT_EQ(std::string(cells, 80), (e + std::string(80 - strlen(e), ' ')));
    }
    close(fd);
}

} // namespace

namespace {

// Positions past 4 GB: the window, the end of the file and the lines there.
TEST(Lines, PositionsPastFourGigabytes) {
    std::string path = zrtest::scratch_dir() + "/sparse";
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    const int64_t hole = 4800000000LL;
    if (ftruncate(fd, hole) != 0 || pwrite(fd, "THE END\r\n", 9, hole) != 9) {
        close(fd);
        GTEST_SKIP() << "no room for a sparse file here";
    }
    ZRVIEW zv;
    view_open(zv, fd, "sparse", 25, 112, 31);
    EXPECT_EQ(zv.len, hole + 9);
    zv.char_no = int(hole % HALF);
    place_window(zv, hole / HALF * HALF);
    zv.char_no = int(hole - zv.file_offset);
    char cells[80];
    EXPECT_EQ(build_line(zv, cells), 7);
    EXPECT_EQ(std::string(cells, 7), "THE END");
    EXPECT_FALSE(at_eof(zv));
    walk_lines(zv, 1); // the LF
    EXPECT_TRUE(at_eof(zv));
    EXPECT_EQ(zv.file_offset + zv.char_no, hole + 9);
    // Back one window move, then forward again across it.
    next_clump(zv, 0);
    EXPECT_EQ(zv.file_offset + zv.char_no, hole + 9);
    zv.char_no -= 9 + 80;
    walk_lines(zv, 1);
    build_line(zv, cells);
    EXPECT_EQ(std::string(cells, 7), "THE END");
    close(fd);
    unlink(path.c_str());
}

} // namespace

namespace {

// An LF ends its line unless a CR is just before it, also where that CR is
// the last byte before the window.
TEST(Lines, LineFeedsAfterACrOrNot) {
    std::string path = zrtest::scratch_dir() + "/lfs";
    for (char before : {'\r', 'a'}) {
        std::string bytes(HALF - 1, 'a');
        zrtest::write_file(path, bytes + before + "\nZ\r\n");
        for (int fast : {0, 1}) {
            SCOPED_TRACE(std::string(fast ? "walk" : "build") +
                         (before == '\r' ? " after CR" : ""));
            int fd = open(path.c_str(), O_RDONLY);
            ZRVIEW zv;
            view_open(zv, fd, "t", 25, 112, 31);
            zv.char_no = HALF; // the window starts at the LF
            place_window(zv, HALF);
            char cells[80];
            if (fast)
                walk_lines(zv, 1);
            else
                build_line(zv, cells);
            EXPECT_EQ(zv.file_offset + zv.char_no, before == '\r' ? HALF + 3 : HALF + 1);
            if (!fast) {
                EXPECT_EQ(cells[0], before == '\r' ? 'Z' : ' ');
            }
            close(fd);
        }
    }
}

// End on 2.2 million pages of CRs: the page table stays within its caps and
// every page it no longer holds is walked again to the same start.
TEST(Lines, PageTableStaysBounded) {
    std::string path = zrtest::scratch_dir() + "/crs";
    const int64_t pages = 2200000;
    zrtest::write_file(path, std::string(size_t(pages * 23), '\r'));
    int fd = open(path.c_str(), O_RDONLY);
    ZRVIEW zv;
    view_open(zv, fd, "t", 25, 112, 31);
    zv.display_flag = 0;
    set_page(zv, 0);
    read_file(zv, zv.buffer, BUF_SIZE);
    full_screen(zv);
    while (!at_eof(zv)) page_down(zv);
    EXPECT_EQ(zv.cur_page, pages - 1);
    EXPECT_LE(zv.page.run.size(), PAGE_TABLE::RUN_MAX);
    EXPECT_LE(zv.page.marks.size(), PAGE_TABLE::MARKS_MAX);
    EXPECT_GT(zv.page.stride, 64);
    for (int64_t k : {int64_t(0), int64_t(1), int64_t(777777), pages - 70000, pages - 2, pages})
        EXPECT_EQ(page_pos(zv, k), k * 23) << "page " << k;
    // Paging back all the way: each page where it belongs.
    const int64_t window = zv.file_offset;
    const int at = zv.char_no;
    EXPECT_EQ(page_pos(zv, 12345), 12345 * 23);
    EXPECT_EQ(zv.file_offset, window); // the window as it was
    EXPECT_EQ(zv.char_no, at);
    for (int i = 0; i < 300; i++) page_up(zv);
    EXPECT_EQ(zv.cur_page, pages - 301);
    EXPECT_EQ(zv.file_offset + zv.char_no, (pages - 301) * 23 + 23);
    close(fd);
}

} // namespace
