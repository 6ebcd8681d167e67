// The reader in-process: header scan, cell index and the sliding window.
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "calc.h"
#include "sheet_loader.h"
#include "wks_writer.h"

namespace {

using wks::WRITER;

// The columns of row r's records, in index order.
std::vector<int> columns(CALC& calc, int r) {
    std::vector<int> out;
    each_cell(calc, r, [&](int col, int64_t) {
        out.push_back(col);
        return true;
    });
    return out;
}

// The value of the first record at (col, row), as the grid formats it in a wide column.
std::string cell(CALC& calc, int col, int row) {
    std::string out;
    each_cell(calc, row, [&](int c, int64_t offset) {
        if (c < col) return true;
        if (c == col) {
            RECORD rec = fetch_record(calc, offset, FETCH_GRID);
            char line[LINE_SIZE];
            memset(line, ' ', sizeof line);
            if (rec.opcode == OP_NUMBER) format_number(line, 0, 30, rec.body, rec.len);
            if (rec.opcode == OP_INTEGER) format_integer(line, 0, 30, rec.body, rec.len);
            if (rec.opcode == OP_LABEL) format_label(line, 0, 30, rec.body, rec.len, calc.variant);
            out.assign(line, 30);
            out.erase(0, out.find_first_not_of(' '));
            out.erase(out.find_last_not_of(' ') + 1);
        }
        return false;
    });
    return out;
}

// Records of any opcode that fill `size` bytes of the file (at least 4),
// each short enough for the window.
void filler(WRITER& w, int size, unsigned op = 100) {
    while (size > 0) {
        int n = size <= 10000 ? size : size - 10000 < 4 ? 9000 : 10000;
        w.record(op, std::string(size_t(n - 4), 'x'));
        size -= n;
    }
}

TEST(Reader, VariantFromTheName) {
    struct {
        const char* in;
        VARIANT v;
        const char* shown;
    } t[] = {{"sheet.wq1", V_WQ1, "sheet.WQ1"},
             {"SHEET.WR1", V_WR1, "SHEET.WR1"},
             {"a.wk1", V_LOTUS, "a.WK1"},
             {"noext", V_LOTUS, "noext"},
             {"my.dir/s.wq1", V_LOTUS, "my.DIR/S.WQ1"},
             {"s.wq1.bak", V_LOTUS, "s.WQ1.BAK"}};
    for (auto& c : t) {
        char name[64];
        strcpy(name, c.in);
        EXPECT_EQ(variant_of(name), c.v) << c.in;
        EXPECT_STREQ(name, c.shown);
    }
}

TEST(Reader, SizeWidthsAndFirstCell) {
    HELD_CALC calc;
    WRITER w;
    w.bof().dimensions(3, 2).window(7).colwidth(1, 12).colwidth(300, 4).number(0, 0, 1.5).eof();
    ASSERT_EQ(load(calc, w.bytes), HEADER_OK);
    EXPECT_EQ(calc.last_col, 3);
    EXPECT_EQ(calc.last_row, 2);
    EXPECT_EQ(calc.col_width[0], 7);
    EXPECT_EQ(calc.col_width[1], 12);
    EXPECT_EQ(calc.col_width[255], 7);
    EXPECT_EQ(calc.first_cell, int64_t(w.bytes.find(std::string("\x0e\x00", 2), 6)));
    EXPECT_EQ(cell(calc, 0, 0), "1.5");
}

TEST(Reader, Wr1KeepsTheGlobalWidth) {
    HELD_CALC calc;
    WRITER w(wks::WR1);
    w.bof().dimensions(3, 2).window(11).colwidth(1, 12).number(0, 0, 1).eof();
    ASSERT_EQ(load(calc, w.bytes, V_WR1), HEADER_OK);
    EXPECT_EQ(calc.col_width[1], 11);
}

TEST(Reader, LastRowZeroMeans8192) {
    HELD_CALC calc;
    WRITER w;
    w.bof().dimensions(1, 0).integer(0, 0, 5).integer(0, 9000, 6).eof();
    ASSERT_EQ(load(calc, w.bytes), HEADER_OK);
    EXPECT_EQ(calc.last_row, 8192);
    EXPECT_EQ(cell(calc, 0, 0), "5");
    EXPECT_TRUE(columns(calc, 8192).empty());
}

TEST(Reader, HeaderEndings) {
    HELD_CALC calc;
    WRITER eof, cut, blank, nodims, pw_before, pw_after;
    eof.bof().dimensions(1, 1).eof().number(0, 0, 1);
    cut.bof().dimensions(1, 1);
    cut.bytes += "\x0e\x00"; // a cell's opcode and nothing more
    blank.bof().dimensions(1, 1).blank(0, 0).blank(1, 0).eof();
    nodims.bof().number(0, 0, 1).dimensions(1, 1).eof();
    pw_before.bof().password().dimensions(1, 1).number(0, 0, 1).eof();
    pw_after.bof().dimensions(1, 1).number(0, 0, 1).password().number(1, 0, 2).eof();
    EXPECT_EQ(load(calc, eof.bytes), HEADER_NO_CELL);
    EXPECT_EQ(load(calc, cut.bytes), HEADER_NO_CELL);
    EXPECT_EQ(load(calc, blank.bytes), HEADER_NO_CELL);
    EXPECT_EQ(load(calc, ""), HEADER_NO_CELL);
    EXPECT_EQ(load(calc, nodims.bytes), HEADER_NO_DIMENSIONS);
    EXPECT_EQ(load(calc, pw_before.bytes), HEADER_PASSWORD);
    EXPECT_EQ(load(calc, pw_after.bytes), HEADER_OK);
    EXPECT_EQ(cell(calc, 1, 0), "2");
}

TEST(Reader, HeaderOver40000Bytes) {
    HELD_CALC calc;
    WRITER w;
    w.bof().dimensions(2, 3);
    for (int i = 0; i < 45; i++) filler(w, 1000);
    w.colwidth(2, 14);
    int64_t first = int64_t(w.bytes.size());
    w.label(0, 0, "first").number(2, 3, 7.25).eof();
    ASSERT_EQ(load(calc, w.bytes), HEADER_OK);
    EXPECT_EQ(calc.first_cell, first);
    EXPECT_EQ(calc.col_width[2], 14);
    EXPECT_EQ(cell(calc, 0, 0), "first");
    EXPECT_EQ(cell(calc, 2, 3), "7.25");
}

// A record whose header or body crosses the window's end, at every offset
// around it, in the header scan and in the index pass.
TEST(Reader, RecordsStraddlingTheWindow) {
    HELD_CALC calc;
    for (int shift = -14; shift <= 4; shift++) {
        WRITER w;
        w.bof().dimensions(3, 9);
        int at = 40000 + shift; // where the column-width record starts
        filler(w, at - int(w.bytes.size()) - 1000);
        filler(w, 1000);
        w.colwidth(3, 13);
        int64_t first = int64_t(w.bytes.size());
        w.number(0, 0, 1);
        filler(w, int(first + 40000 + shift - int64_t(w.bytes.size())), 101);
        w.number(3, 9, 2.5).label(1, 9, "after").eof();
        ASSERT_EQ(load(calc, w.bytes), HEADER_OK) << shift;
        EXPECT_EQ(calc.col_width[3], 13) << shift;
        EXPECT_EQ(cell(calc, 3, 9), "2.5") << shift;
        EXPECT_EQ(cell(calc, 1, 9), "after") << shift;
        EXPECT_EQ(cell(calc, 0, 0), "1") << shift;
    }
}

TEST(Reader, ColumnsInAscendingOrder) {
    HELD_CALC calc;
    WRITER w;
    w.bof()
        .dimensions(5, 2)
        .integer(5, 1, 5)
        .integer(3, 1, 3)
        .integer(0, 1, 0)
        .integer(1, 1, 1)
        .eof();
    ASSERT_EQ(load(calc, w.bytes), HEADER_OK);
    EXPECT_EQ(columns(calc, 1), (std::vector<int>{0, 1, 3, 5}));
}

TEST(Reader, RepeatedColumns) {
    HELD_CALC calc;
    // A later column-0 record replaces the earlier; other columns keep both, in file order.
    WRITER w;
    w.bof()
        .dimensions(3, 2)
        .integer(0, 0, 1)
        .integer(2, 0, 20)
        .integer(0, 0, 2)
        .integer(2, 0, 21)
        .eof();
    ASSERT_EQ(load(calc, w.bytes), HEADER_OK);
    EXPECT_EQ(columns(calc, 0), (std::vector<int>{0, 2, 2}));
    EXPECT_EQ(cell(calc, 0, 0), "2");
    EXPECT_EQ(cell(calc, 2, 0), "20");
}

TEST(Reader, OnlyCellRecordsAreIndexed) {
    HELD_CALC calc;
    // Quattro Pro writes records after its cells whose bytes 1-4 read as column 0, row n.
    WRITER w(wks::WQ1);
    w.bof().dimensions(2, 2).label(0, 0, "OBSERV").integer(0, 1, 4001);
    w.record(157, std::string("\x20\x00\x00\x00\x00\x00\x8b", 7));
    w.record(157, std::string("\x20\x00\x00\x01\x00\x00\x8a", 7));
    w.eof();
    ASSERT_EQ(load(calc, w.bytes, V_WQ1), HEADER_OK);
    EXPECT_EQ(cell(calc, 0, 0), "OBSERV");
    EXPECT_EQ(cell(calc, 0, 1), "4001");
}

TEST(Reader, OutOfRangeCellsAreLeftOut) {
    HELD_CALC calc;
    WRITER w;
    w.bof().dimensions(300, 2).integer(256, 0, 1).integer(1, 3, 2).integer(1, 2, 3).eof();
    ASSERT_EQ(load(calc, w.bytes), HEADER_OK);
    EXPECT_EQ(calc.last_col, 255);
    EXPECT_TRUE(columns(calc, 0).empty());
    EXPECT_EQ(columns(calc, 2), std::vector<int>{1});
}

TEST(Reader, DamagedFilesEndTheWalk) {
    HELD_CALC calc;
    // A record longer than the window ends the index pass there.
    WRITER w;
    w.bof().dimensions(3, 3).integer(0, 0, 1);
    w.record(100, std::string(60000, 'x'));
    w.integer(1, 0, 2).eof();
    ASSERT_EQ(load(calc, w.bytes), HEADER_OK);
    EXPECT_EQ(columns(calc, 0), std::vector<int>{0});
    // ...and the header scan, which then finds no cell.
    WRITER h;
    h.bof().dimensions(3, 3);
    filler(h, 25000);
    h.record(100, std::string(39000, 'x')); // fits neither before nor after a slide
    h.integer(0, 0, 1).eof();
    EXPECT_EQ(load(calc, h.bytes), HEADER_NO_CELL);
    // A file that ends inside a record, with no end-of-file record.
    WRITER t;
    t.bof().dimensions(3, 3).integer(0, 0, 1).integer(1, 0, 2);
    t.bytes += std::string("\x0e\x00\x0d\x00\xff\x02\x00", 7);
    ASSERT_EQ(load(calc, t.bytes), HEADER_OK);
    EXPECT_EQ(columns(calc, 0), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(cell(calc, 2, 0), "0"); // its missing bytes read as zero
}

TEST(Reader, FetchSlidesBothWays) {
    HELD_CALC calc;
    WRITER w;
    w.bof().dimensions(1, 999);
    for (int r = 0; r < 1000; r++)
        w.number(0, r, r).label(1, r, std::string(100, char('a' + r % 26)));
    w.eof();
    ASSERT_EQ(load(calc, w.bytes), HEADER_OK);
    for (int r : {999, 0, 500, 499, 998, 1, 777}) {
        EXPECT_EQ(cell(calc, 0, r), std::to_string(r));
        EXPECT_EQ(cell(calc, 1, r), std::string(30, char('a' + r % 26)));
    }
    // The contents line's rule: a record may start up to 300 bytes before the end.
    int64_t offset = -1;
    each_cell(calc, 600, [&](int, int64_t o) {
        offset = o;
        return false;
    });
    RECORD rec = fetch_record(calc, offset, FETCH_CONTENTS);
    ASSERT_EQ(rec.opcode, OP_NUMBER);
    int64_t p = offset - calc.first_cell - calc.window_base;
    EXPECT_TRUE(p >= 0 && p <= WINDOW_SIZE - 300);
    EXPECT_EQ(body_double(rec.body, rec.len, 5), 600.0);
}

} // namespace

namespace {

TEST(Reader, SlideWindow) {
    std::string bytes;
    for (int i = 0; i < 100000; i++) bytes += char(i * 7 / 3);
    std::string path = zrtest::scratch_dir() + "/raw";
    zrtest::write_file(path, bytes);
    HELD_CALC calc;
    ASSERT_TRUE(calc_open_fd(calc, open(path.c_str(), O_RDONLY)));
    calc.first_cell = 1000;
    read_window(calc, 0, WINDOW_SIZE);
    auto window_is = [&](int64_t base) {
        std::string want = bytes.substr(size_t(1000 + base), WINDOW_SIZE);
        want.resize(WINDOW_SIZE, '\0'); // past the end of the file: zeros
        return calc.window_base == base &&
               std::string(reinterpret_cast<char*>(calc.window), WINDOW_SIZE) == want;
    };
    for (int64_t base : {20000, 40000, 60000, 80000}) {
        slide_window(calc, true);
        EXPECT_TRUE(window_is(base)) << base;
    }
    for (int64_t base : {60000, 40000, 20000, 0, 0}) {
        slide_window(calc, false);
        EXPECT_TRUE(window_is(base)) << base;
    }
}

} // namespace
