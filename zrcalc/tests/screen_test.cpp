// The real program under the headless console: screens, keys and the mouse.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "export.h"
#include "headless.h"
#include "sheet_loader.h"
#include "wks_writer.h"

namespace {

using wks::WRITER;
using zrtest::pad80;

// FirstScreen shows 112 on the menu, header, row numbers and name line, 31 on the contents line
// and grid, and 79 on the cursor cell. ColoursAndRowsFromTheWords ties the menu to the first word,
// the grid to the second and the highlight to the fifth. A bare run shows the same 112, 31 and 79.
const std::vector<std::string> colour_words = {"112", "31", "25", "113", "79"};

// Row 1 as drawn. ESC EXIT takes cells 1–8 and each │ is one cell, so Up is 10–16, Dn 18–24, PgUp
// 26–32, PgDn 34–40, ◄─── 42–47 and ───► 49–55. The mouse tests click inside these ranges.
const std::string menu = "ESC EXIT│Up     │Dn     │PgUp   │PgDn   │◄───  │───►   │";

// Runs zrcalc on the sheet, saved under `name`, with all colour words unless bare.
zrtest::RUN show(const std::string& bytes, const std::string& script,
                 const std::string& name = "SHEET.WK1", bool bare = false,
                 std::map<std::string, std::string> env = {}) {
    std::string dir = zrtest::scratch_dir();
    // The name is passed as written and resolves because the run below uses dir as its working
    // directory.
    zrtest::write_file(dir + "/" + name, bytes);
    std::vector<std::string> words = {name};
    // A bare run gets the name alone, so the program falls back to its own colours, which
    // BareNameUsesDefaultsAndClearsOnLeaving checks.
    if (!bare) words.insert(words.end(), colour_words.begin(), colour_words.end());
    return zrtest::run("zrcalc", words, script, env, dir);
}

// n cells of width 9, each the text right-justified with one trailing blank.
std::string cells9(std::initializer_list<std::string> texts) {
    std::string out;
    // Right-justified in 8 cells plus one blank: cells9({"12.0"}) gives four blanks, 12.0 and one
    // blank. Every call below passes texts of at most 8 characters.
    for (const std::string& t : texts) out += std::string(8 - t.size(), ' ') + t + " ";
    return out;
}

std::string number_col(int n) {
    std::string s = std::to_string(n);
    // The row-number column is 4 cells with the number left-justified: number_col(7) is 7 and
    // three blanks, and number_col(8193) fills it.
    return s + std::string(4 - s.size(), ' ');
}

// rows x cols integer cells valued row * 100 + col; all widths 9.
std::string grid_sheet(int rows, int cols, int last_row = -1) {
    WRITER w;
    // The window record sets the global width to 9, so every column takes 9 cells. When last_row
    // is given, it replaces rows − 1 in the dimensions record, while rows still decides which rows
    // get cells.
    w.bof().dimensions(cols - 1, last_row < 0 ? rows - 1 : last_row).window(9);
    for (int r = 0; r < rows; r++)
        for (int c = 0; c < cols; c++) w.integer(c, r, r * 100 + c);
    w.eof();
    return w.bytes;
}

std::string grid_row(int r, int first_col) {
    // The screen line for sheet row index r, with first_col the leftmost of 8 visible columns: 4
    // row-number cells, then 8 cells of 9, 76 in all. It recomputes the same r * 100 + c values
    // that grid_sheet writes.
    std::string out = number_col(r + 1);
    for (int c = first_col; c < first_col + 8; c++) {
        std::string t = std::to_string(r * 100 + c);
        out += std::string(8 - t.size(), ' ') + t + " ";
    }
    return out;
}

std::string keys(const std::string& key, int n) {
    std::string s;
    // One script line per press: keys("Down", 2) gives two key Down lines.
    for (int i = 0; i < n; i++) s += "key " + key + "\n";
    return s;
}

TEST(Screen, FirstScreen) {
    // On a 30×30 grid the screen shows 8 columns (A–H) and 21 sheet rows on screen rows 4–24.
    zrtest::RUN run = show(grid_sheet(30, 30), "dump\nkey Esc\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const zrtest::DUMP& d = run.dumps.at(0);
    EXPECT_EQ(d.row(1), pad80(menu));
    EXPECT_EQ(d.row(2), pad80("A1:   0"));
    EXPECT_EQ(d.row(3),
              pad80("        A        B        C        D        E        F        G        H"));
    EXPECT_EQ(d.row(4), pad80(grid_row(0, 0)));
    // Screen row 24 holds sheet row 21, the last of the 21 grid lines.
    EXPECT_EQ(d.row(24), pad80(grid_row(20, 0)));
    EXPECT_EQ(d.row(25), pad80("SHEET.WK1"));
    // At start the text cursor is hidden and the mouse pointer sits at column 1, row 3.
    EXPECT_EQ(d.cursor_shape, "hidden");
    EXPECT_TRUE(d.mouse_shown);
    EXPECT_EQ(d.mouse_col, 1);
    EXPECT_EQ(d.mouse_row, 3);
    // Cells 57 and 80 lie past the menu text yet still take the menu colour.
    for (int col : {1, 57, 80}) EXPECT_EQ(d.attr_at(col, 1), 112);
    EXPECT_EQ(d.attr_at(1, 2), 31);
    EXPECT_EQ(d.attr_at(40, 3), 112);
    EXPECT_EQ(d.attr_at(4, 4), 112);
    // Cells 5–13 are column A's nine cells after the 4-cell row-number column, and the highlight
    // covers exactly them; cell 14 is column B in the grid colour.
    for (int col = 5; col <= 13; col++) EXPECT_EQ(d.attr_at(col, 4), 79);
    EXPECT_EQ(d.attr_at(14, 4), 31);
    EXPECT_EQ(d.attr_at(80, 24), 31);
    EXPECT_EQ(d.attr_at(80, 25), 112);
    // Leaving with all the words: the screen stays, the normal cursor comes back.
    EXPECT_EQ(run.last().event, "exit 0");
    EXPECT_EQ(run.last().row(4), d.row(4));
    EXPECT_EQ(run.last().cursor_shape, "normal");
    EXPECT_FALSE(run.last().mouse_shown);
}

TEST(Screen, BareNameUsesDefaultsAndClearsOnLeaving) {
    zrtest::RUN run =
        show(grid_sheet(3, 3), "dump\nkey Esc\n", "bare.wk1", true, {{"ZR_ROWS", "30"}});
    ASSERT_EQ(run.status, 0) << run.err;
    const zrtest::DUMP& d = run.dumps.at(0);
    // The extension is shown upper-cased while the rest keeps its case: bare.wk1 becomes bare.WK1.
    EXPECT_EQ(d.row(30), pad80("bare.WK1"));
    EXPECT_EQ(d.row(29), pad80(number_col(26)));
    EXPECT_EQ(d.attr_at(20, 1), 112);
    EXPECT_EQ(d.attr_at(20, 4), 31);
    EXPECT_EQ(d.attr_at(5, 4), 79);
    // Unlike in FirstScreen, leaving a bare run blanks all 30 rows.
    for (int r = 1; r <= 30; r++) EXPECT_EQ(run.last().row(r), pad80("")) << r;
    EXPECT_EQ(run.last().cursor_shape, "normal");
}

TEST(Screen, ColoursAndRowsFromTheWords) {
    std::string dir = zrtest::scratch_dir();
    zrtest::write_file(dir + "/S.WK1", grid_sheet(3, 3));
    // Words 48, 23, 43, 31 and 78 replace the colour words, on a 43-row screen: the name line is
    // row 43 and rows 4–42 give 39 grid lines.
    zrtest::RUN run = zrtest::run("zrcalc", {"S.WK1", "48", "23", "43", "31", "78"},
                                  "dump\nkey Esc\n", {{"ZR_ROWS", "43"}}, dir);
    ASSERT_EQ(run.status, 0) << run.err;
    const zrtest::DUMP& d = run.dumps.at(0);
    EXPECT_EQ(d.row(43), pad80("S.WK1"));
    EXPECT_EQ(d.row(42), pad80(number_col(39)));
    // Only the first, second and fifth words are checked here: menu, grid and highlight.
    EXPECT_EQ(d.attr_at(1, 1), 48);
    EXPECT_EQ(d.attr_at(20, 5), 23);
    EXPECT_EQ(d.attr_at(6, 4), 78);
}

TEST(Screen, DownHeldOnTheLastLine) {
    // 21 grid lines; row 30 is the last: the view scrolls until it is on the bottom line.
    zrtest::RUN run = show(grid_sheet(30, 8), keys("Down", 20) + "dump\n" + keys("Down", 1) +
                                                  "dump\n" + keys("Down", 30) + "dump\nkey Esc\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.dumps[0].row(4), pad80(grid_row(0, 0)));
    EXPECT_EQ(run.dumps[0].row(2), pad80("A21:   2000"));
    EXPECT_EQ(run.dumps[1].row(4), pad80(grid_row(1, 0)));
    EXPECT_EQ(run.dumps[1].row(24), pad80(grid_row(21, 0)));
    EXPECT_EQ(run.dumps[1].attr_at(5, 23), 31); // the scrolled-up line lost the highlight
    EXPECT_EQ(run.dumps[1].attr_at(5, 24), 79);
    EXPECT_EQ(run.dumps[2].row(4), pad80(grid_row(9, 0)));
    EXPECT_EQ(run.dumps[2].row(24), pad80(grid_row(29, 0)));
    EXPECT_EQ(run.dumps[2].row(2), pad80("A30:   2900"));
}

TEST(Screen, UpScrollsBackDown) {
    // 25 Downs leave A26 with rows 6–26 shown. 21 Ups bring the cursor to A5, one above the top,
    // so the view starts at row 5; one more Up starts it at row 4, with the highlight on screen
    // row 4.
    zrtest::RUN run = show(grid_sheet(30, 8), keys("Down", 25) + keys("Up", 21) + "dump\n" +
                                                  keys("Up", 1) + "dump\nkey Esc\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.dumps[0].row(4), pad80(grid_row(4, 0)));
    EXPECT_EQ(run.dumps[0].row(2), pad80("A5:   400"));
    EXPECT_EQ(run.dumps[1].row(4), pad80(grid_row(3, 0)));
    EXPECT_EQ(run.dumps[1].row(24), pad80(grid_row(23, 0)));
    EXPECT_EQ(run.dumps[1].attr_at(5, 4), 79);
}

TEST(Screen, ThreeRowSheet) {
    zrtest::RUN run =
        show(grid_sheet(3, 3), keys("Down", 25) + "dump\nkey PgDn\nkey PgUp\ndump\nkey Esc\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const zrtest::DUMP& d = run.dumps[0];
    EXPECT_EQ(d.row(4), pad80(number_col(1) + cells9({"0", "1", "2"})));
    EXPECT_EQ(d.row(7), pad80(number_col(4)));
    EXPECT_EQ(d.row(24), pad80(number_col(21)));
    // A21 has no cell, so the contents line shows the address alone.
    EXPECT_EQ(d.row(2), pad80("A21:"));
    EXPECT_EQ(d.attr_at(5, 24), 79);
    EXPECT_EQ(run.dumps[1].row(2), pad80("A1:   0")); // PgUp at the top: first line
}

TEST(Screen, PageDownNearTheEnd) {
    zrtest::RUN run =
        show(grid_sheet(30, 8), "key PgDn\ndump\nkey PgDn\ndump\nkey PgUp\ndump\nkey Esc\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.dumps[0].row(4), pad80(grid_row(9, 0)));
    EXPECT_EQ(run.dumps[0].row(24), pad80(grid_row(29, 0)));
    EXPECT_EQ(run.dumps[0].row(2), pad80("A10:   900"));
    EXPECT_EQ(run.dumps[1].row(4), pad80(grid_row(9, 0)));
    EXPECT_EQ(run.dumps[1].row(2), pad80("A30:   2900"));
    EXPECT_EQ(run.dumps[2].row(4), pad80(grid_row(0, 0)));
    EXPECT_EQ(run.dumps[2].row(2), pad80("A21:   2000"));
}

TEST(Screen, LastRowZeroScrollsTo8193) {
    WRITER w;
    // The dimensions give last row index 0, and the sheet holds a single cell.
    w.bof().dimensions(1, 0).integer(0, 0, 1).eof();
    // 420 PgDns would pass 8820 rows, but the view stops with row 8193 on the bottom line and row
    // 8173 on top, 21 lines in all.
    zrtest::RUN run = show(w.bytes, keys("PgDn", 420) + "key Down\ndump\nkey Esc\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.dumps[0].row(24), pad80("8193"));
    EXPECT_EQ(run.dumps[0].row(4), pad80("8173"));
    EXPECT_EQ(run.dumps[0].row(2), pad80("A8193:"));
}

TEST(Screen, RightAtTheEdgeAndLeftAtA) {
    zrtest::RUN run =
        show(grid_sheet(2, 30), "dump\nkey Left\ndump\n" + keys("Right", 7) +
                                    "dump\nkey Right\ndump\nkey Right\ndump\nkey Esc\n");
    ASSERT_EQ(run.status, 0) << run.err;
    // Left at column A changes neither text nor colours.
    EXPECT_EQ(run.dumps[1].text, run.dumps[0].text);
    EXPECT_EQ(run.dumps[1].attr, run.dumps[0].attr);
    EXPECT_EQ(run.dumps[2].row(2), pad80("H1:   7"));
    // H starts at cell 4 + 7 × 9 + 1 = 68.
    EXPECT_EQ(run.dumps[2].attr_at(68, 4), 79);
    // The view moves one column; the cursor stays on H, one place further left.
    const zrtest::DUMP& moved = run.dumps[3];
    EXPECT_EQ(moved.row(3),
              pad80("        B        C        D        E        F        G        H        I"));
    EXPECT_EQ(moved.row(4), pad80(grid_row(0, 1)));
    EXPECT_EQ(moved.row(2), pad80("H1:   7"));
    // H now starts at cell 59, one 9-cell column further left.
    EXPECT_EQ(moved.attr_at(59, 4), 79);
    EXPECT_EQ(moved.attr_at(68, 4), 31);
    // The second Right at the edge moves the cursor to I, which now sits at cell 68.
    EXPECT_EQ(run.dumps[4].row(2), pad80("I1:   8"));
    EXPECT_EQ(run.dumps[4].attr_at(68, 4), 79);
}

TEST(Screen, ColumnAB) {
    // Each Right at the edge moves the view; the next one moves the cursor.
    zrtest::RUN run = show(grid_sheet(2, 30),
                           keys("Right", 47) + "dump\n" + keys("Right", 100) + "dump\nkey Esc\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.dumps[0].row(2), pad80("AB1:   27"));
    EXPECT_EQ(run.dumps[0].row(3),
              pad80("        U        V        W        X        Y        Z       AA       AB"));
    // The view stops with the last column (AD) first; the cursor goes on to its right edge.
    EXPECT_EQ(run.dumps[1].row(3).substr(0, 18), "       AD       AE");
    // With AD first of the 8 shown columns, the rightmost is AK (AD + 7). AK1 lies past the 30
    // written columns, so it shows no value.
    EXPECT_EQ(run.dumps[1].row(2), pad80("AK1:"));
}

TEST(Screen, WidthNoteAndContents) {
    WRITER w;
    // Column B is 12 wide; the others stay at 9.
    w.bof().dimensions(3, 9).window(9).colwidth(1, 12);
    w.label(0, 0, "Sales")
        .number(1, 6, 1234.5, 0x82)
        .integer(2, 6, 12, 0x81)
        .formula(3, 6, 2, 0x00);
    w.label(1, 1, "\"quoted\"", '"').eof();
    zrtest::RUN run = show(w.bytes, "dump\nkey Right\n" + keys("Down", 6) +
                                        "dump\nkey Right\ndump\nkey Right\ndump\nkey Up\n" +
                                        keys("Up", 4) + "dump\nkey Esc\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.dumps[0].row(2), pad80("A1:  'Sales"));
    // Column B's own width shows as [W12]; A1, at the global width, has no width note.
    EXPECT_EQ(run.dumps[1].row(2), pad80("B7: [W12] (F2) 1234.5"));
    EXPECT_EQ(run.dumps[1].row(10),
              pad80("7   " + std::string(9, ' ') + "    1234.50 " + cells9({"12.0", "2"})));
    EXPECT_EQ(run.dumps[2].row(2), pad80("C7:  (F1) 12"));
    // For the formula cell, the contents line shows the word Formula in place of its code.
    EXPECT_EQ(run.dumps[3].row(2), pad80("D7:  (F0) Formula"));
    // One Up and four more take the cursor from D7 to D2, which has no cell.
    EXPECT_EQ(run.dumps[4].row(2), pad80("D2:"));
    EXPECT_EQ(run.dumps[0].row(5), pad80("2   " + std::string(9, ' ') + "\"quoted\""));
    // The highlight spans the 12 cells of column B.
    EXPECT_EQ(run.dumps[1].attr_at(14, 10), 79);
    EXPECT_EQ(run.dumps[1].attr_at(25, 10), 79);
    EXPECT_EQ(run.dumps[1].attr_at(26, 10), 31);
}

TEST(Screen, Wq1AndWk1LabelsAlike) {
    auto sheet = [](wks::KIND k) {
        WRITER w(k);
        w.bof()
            .dimensions(3, 2)
            .label(0, 0, "Left side")
            .label(2, 0, "ab", '^')
            .label(3, 0, "=", '\\');
        w.number(1, 1, 2.5, 0x81).eof();
        return w.bytes;
    };
    zrtest::RUN wk1 = show(sheet(wks::WK1), "dump\nkey Esc\n", "S.WK1");
    zrtest::RUN wq1 = show(sheet(wks::WQ1), "dump\nkey Esc\n", "S.wq1");
    ASSERT_EQ(wk1.status, 0) << wk1.err;
    ASSERT_EQ(wq1.status, 0) << wq1.err;
    EXPECT_EQ(wk1.dumps[0].row(4), pad80("1   Left side            ab    ========="));
    // The WQ1 label body carries a length byte before the text, yet rows 2–24 read the same as in
    // the WK1 run.
    for (int r = 2; r <= 24; r++) EXPECT_EQ(wq1.dumps[0].row(r), wk1.dumps[0].row(r)) << r;
    // The extension is upper-cased here too: S.wq1 shows as S.WQ1.
    EXPECT_EQ(wq1.dumps[0].row(25), pad80("S.WQ1"));
}

TEST(Screen, NameWithoutExtension) {
    // A name with no extension is shown unchanged, and its cells appear as for a WK1 name.
    zrtest::RUN run = show(grid_sheet(2, 2), "dump\nkey Esc\n", "sheet");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.dumps[0].row(4), pad80(number_col(1) + cells9({"0", "1"})));
    EXPECT_EQ(run.dumps[0].row(25), pad80("sheet"));
}

TEST(Screen, DescendingColumnsAndLongHeader) {
    WRITER w;
    w.bof().dimensions(3, 1).window(9);
    // 45 records of type 100, each 4 header bytes and 996 body bytes: 45000 bytes that reading has
    // to pass before the cells.
    for (int i = 0; i < 45; i++) w.record(100, std::string(996, 'x'));
    // The cells are written right to left, D1 first, yet appear in column order A–D.
    w.integer(3, 0, 3).integer(2, 0, 2).integer(1, 0, 1).integer(0, 0, 0);
    // The next cell starts 5 bytes before the window's end and crosses it.
    w.record(101, std::string(20000 - 4, 'y'));
    // Each integer record is 11 bytes (4 + 5 + 2), so 44 + 20000 + this record's 19951 bytes put
    // the next cell 39995 bytes past the end of the 45 long records.
    w.record(101, std::string(39995 - 4 * 11 - 20000 - 4, 'y'));
    w.integer(1, 1, 11).eof();
    zrtest::RUN run = show(w.bytes, "dump\nkey Esc\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.dumps[0].row(4), pad80(number_col(1) + cells9({"0", "1", "2", "3"})));
    // B2, written last, holds 11 and shows in column B of screen row 5; A2 has no cell and shows 9
    // blanks.
    EXPECT_EQ(run.dumps[0].row(5), pad80(number_col(2) + cells9({"", "11"})));
}

TEST(Screen, MouseClicksThatDoNothing) {
    std::string script = "dump\n";
    // Each click is a press and a release at one place: the contents line, the header row, the
    // row-number column twice, Up with the cursor already on A1, past the menu's end, and the name
    // line.
    for (const char* at : {"20 2", "40 3", "2 10", "4 6", "10 1", "60 1", "30 25"})
        script += std::string("mouse ") + at + " left\nmouse " + at + "\n";
    // This puts the pointer back at column 1, row 3, where it starts, so the two dumps can compare
    // equal.
    script += "mouse 1 3\ndump\nkey Esc\n";
    zrtest::RUN run = show(grid_sheet(30, 30), script);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.dumps[1].text, run.dumps[0].text);
    EXPECT_EQ(run.dumps[1].attr, run.dumps[0].attr);
}

TEST(Screen, MouseClicksACellAndTheMenu) {
    // B2 is cells 14–22 of screen row 5. (80, 24) lies past H's last cell 76, so it picks H on
    // sheet row 21. (36, 1) is PgDn, (45, 1) the left arrow and (3, 1) ESC EXIT.
    zrtest::RUN run = show(grid_sheet(30, 30), "wait 10\nmouse 15 5 left\nmouse 15 5\ndump\n"
                                               "mouse 80 24 left\nmouse 80 24\ndump\n"
                                               "mouse 36 1 left\nmouse 36 1\ndump\n"
                                               "mouse 45 1 left\nmouse 45 1\ndump\n"
                                               "mouse 3 1 left\nmouse 3 1\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.dumps[0].row(2), pad80("B2:   101"));
    EXPECT_EQ(run.dumps[0].attr_at(14, 5), 79);
    EXPECT_EQ(run.dumps[0].attr_at(22, 5), 79);
    // Past the last whole column: the last column shown.
    EXPECT_EQ(run.dumps[1].row(2), pad80("H21:   2007"));
    EXPECT_EQ(run.dumps[2].row(4), pad80(grid_row(9, 0))); // PgDn
    EXPECT_EQ(run.dumps[3].row(2), pad80("G10:   906"));   // Left
    EXPECT_EQ(run.last().event, "exit 0");                 // ESC EXIT
}

TEST(Screen, HeldButtonOnTheMenuActsOnce) {
    // The sheet has 100 rows, so more than one page is possible, yet a button held across the wait
    // moves the view one page only, leaving row 21 on top.
    zrtest::RUN run = show(grid_sheet(100, 8),
                           "wait 10\nmouse 36 1 left\nwait 2000\nmouse 36 1\ndump\nkey Esc\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.dumps[0].row(4), pad80(grid_row(20, 0)));
}

TEST(Screen, Wr1KeepsTheGlobalWidth) {
    WRITER w(wks::WR1);
    // A width of 12 is set for B, yet in WR1 the screen keeps B at 9 cells.
    w.bof().dimensions(2, 1).window(9).colwidth(1, 12).integer(0, 0, 1).integer(1, 0, 2).integer(
        2, 0, 3);
    w.eof();
    zrtest::RUN run = show(w.bytes, "key Right\ndump\nkey Esc\n", "SHEET.wr1");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.dumps[0].row(2), pad80("B1:   2"));
    EXPECT_EQ(run.dumps[0].row(4), pad80(number_col(1) + cells9({"1", "2", "3"})));
    EXPECT_EQ(run.dumps[0].row(25), pad80("SHEET.WR1"));
}

TEST(Screen, PasswordBeforeTheFirstCell) {
    WRITER w;
    // The password record comes before any cell.
    w.bof().password().dimensions(1, 1).integer(0, 0, 1).eof();
    // A single key closes the message, and the run still ends with status 0.
    zrtest::RUN run = show(w.bytes, "key a\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const zrtest::DUMP& d = run.last();
    // The box starts at cell 17; the first 16 cells of row 10 stay blank.
    EXPECT_EQ(d.row(10).substr(0, 16), std::string(16, ' '));
    std::string left(16, ' ');
    EXPECT_EQ(d.row(12), pad80(left + "│   Unable To View Password Protected File.   │"));
    EXPECT_EQ(d.row(15), pad80(left + "│       [ Press Any Key To Continue ]         │"));
    // Cell 17 of row 10 takes 113, the message text 112 and the key prompt 79.
    EXPECT_EQ(d.attr_at(17, 10), 113);
    EXPECT_EQ(d.attr_at(21, 12), 112);
    EXPECT_EQ(d.attr_at(25, 15), 79);
    EXPECT_EQ(d.cursor_shape, "normal");
}

TEST(Screen, PasswordAfterTheFirstCellIsNotNoticed) {
    WRITER w;
    // The password record comes after the first cell, and both A1 and B1 still show.
    w.bof().dimensions(1, 1).integer(0, 0, 1).password().integer(1, 0, 2).eof();
    zrtest::RUN run = show(w.bytes, "dump\nkey Esc\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.dumps[0].row(4), pad80(number_col(1) + cells9({"1", "2"})));
}

TEST(Screen, Failures) {
    std::string dir = zrtest::scratch_dir();
    // No file is written under this name: the run ends with 255, names the file on standard error
    // and leaves row 1 blank.
    zrtest::RUN absent = zrtest::run("zrcalc", {"absent.wk1"}, "key Esc\n", {}, dir);
    EXPECT_EQ(absent.status, 255);
    EXPECT_NE(absent.err.find("absent.wk1"), std::string::npos) << absent.err;
    EXPECT_EQ(absent.last().row(1), pad80(""));

    WRITER nocell, nodims;
    nocell.bof().dimensions(1, 1).eof();
    nodims.bof().integer(0, 0, 1).eof();
    // An empty file, dimensions with no cell, and a cell with no dimensions each end with 255 and
    // name the file on standard error.
    for (const std::string& bytes : {std::string(), nocell.bytes, nodims.bytes}) {
        zrtest::RUN run = show(bytes, "key Esc\n");
        EXPECT_EQ(run.status, 255);
        EXPECT_NE(run.err.find("SHEET.WK1"), std::string::npos) << run.err;
        // The reading box stays; the cursor stays hidden.
        EXPECT_EQ(run.last().row(7),
                  pad80(std::string(18, ' ') + "│   Reading and processing spreadsheet.   │"));
        EXPECT_EQ(run.last().cursor_shape, "hidden");
    }
}

} // namespace

namespace {

// KSBASE.WK1 (1996, Lotus 1-2-3): general-format columns (J, K) show their values.
TEST(Screen, RealLotusSheet) {
    std::string path = corpus_file("KSBASE.WK1");
    // The test is skipped where the corpus does not hold this file.
    if (path.empty()) GTEST_SKIP() << "KSBASE.WK1 is not there";
    std::string bytes = zrtest::read_file(path);
    zrtest::RUN run = show(bytes, "dump\nkey Esc\n", "KSBASE.WK1");
    ASSERT_EQ(run.status, 0) << run.err;
    const zrtest::DUMP& d = run.dumps[0];
    // Column A's own width shows as [W5], and the header row shows columns of several widths.
    EXPECT_EQ(d.row(2), pad80("A1: [W5] 'OBSERV"));
    EXPECT_EQ(d.row(3),
              pad80("      A        B        C       D    E  F     G    H   I      J        K"));
    EXPECT_EQ(d.row(4),
              pad80("1   OBSERV   DATE       X      Y    SOTEXT DEPTH  R   LSF    KS      STERR"));
    EXPECT_EQ(d.row(6),
              pad80("3   4001    07/03/96 683.38 3133.59 c l     32.0 3.0 46.7 0.149635 0.004492"));
}

} // namespace

namespace {

// A size change keeps the cursor's cell and the top-left cell; the top row
// moves down only when the cursor's row no longer fits.
TEST(Screen, ResizeKeepsTheCellAndTheTopLeft) {
    zrtest::RUN run =
        show(grid_sheet(100, 20),
             keys("Right", 2) + keys("Down", 30) + "resize 25\ndump\nresize 50\ndump\nkey Esc\n",
             "SHEET.WK1", true, {{"ZR_ROWS", "40"}});
    ASSERT_EQ(run.status, 0) << run.err;
    struct EXPECT {
        int rows, top, cursor_row;
    } want[] = {{25, 10, 24}, {50, 10, 24}};
    for (size_t i = 0; i < 2; i++) {
        SCOPED_TRACE(i);
        const zrtest::DUMP& d = run.dumps.at(i);
        ASSERT_EQ(d.rows, want[i].rows);
        EXPECT_EQ(d.row(1), pad80(menu));
        EXPECT_EQ(d.row(2).substr(0, 4), "C31:");
        for (int r = 4; r < d.rows; r++)
            EXPECT_EQ(d.row(r), pad80(grid_row(want[i].top + r - 4, 0))) << r;
        // Column C starts at cell 4 + 2 × 9 + 1 = 23.
        EXPECT_EQ(d.attr_at(23, want[i].cursor_row), 79);
        EXPECT_EQ(d.row(d.rows), pad80("SHEET.WK1"));
    }
}

} // namespace

namespace {

std::string rtrim(std::string s) {
    // For an all-blank string, find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
    // string is erased.
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// Each byte of a grid line as its code page 437 glyph, as one cell.
std::string glyphs(const std::string& bytes) {
    std::string out;
    append_text(out, bytes.data(), bytes.size(), true);
    return out;
}

// UTF-8 labels in UTF-8 are laid out by cells: a 2-byte letter, a wide
// character and a combining mark take one, two and no cells; a wide
// character never shows half.
TEST(Screen, Utf8LabelsByCells) {
    const std::string e_acute = "\xC3\xA9", han = "\xE6\xBC\xA2", mark = "\xCC\x81";
    // 1 + 2 + 1 + 0 + 12 = 16 cells, more than A's 9, so the text runs on into B.
    const std::string spill = e_acute + han + "e" + mark + " spills over";
    struct CASE {
        const char* what;
        wks::KIND kind;
        char prefix;
        std::string text;
        std::string row; // the grid line, trailing blanks dropped
        bool number_in_b = false;
    } cases[] = {
        {"left, spilling into B", wks::WK1, '\'', spill,
         e_acute + han + "e" + mark + " spills over"},
        {"centred", wks::WK1, '^', e_acute + han, "   " + e_acute + han},
        {"right in Quattro Pro: the last cell blank halves a wide character", wks::WQ1, '"',
         han + han + han + han + han, han + han + han + han},
        {"repeated wide character: the odd cell blank", wks::WK1, '\\', han, han + han + han + han},
        {"wide character at the last cell of the grid", wks::WK1, '\'', std::string(75, 'a') + han,
         std::string(75, 'a')},
        {"a number in B over a wide character's second cell", wks::WK1, '\'',
         "abcdefgh" + han + "xyz", "abcdefgh        5", true},
    };
    // Centred, 3 cells in 9 leave 3 blanks before. Five wide characters need 10 cells, so four
    // show and the ninth cell stays blank, as it does when a wide character is repeated. After 4 +
    // 75 cells only cell 80 is left, too few for the wide one. Beside abcdefgh, the wide character
    // cannot fit A's last cell, which stays blank before B's 7 blanks and 5.
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        WRITER w(c.kind);
        w.bof().dimensions(2, 1).window(9).label(0, 0, c.text, c.prefix);
        if (c.number_in_b) w.integer(1, 0, 5);
        w.eof();
        std::string name = c.kind == wks::WQ1 ? "SHEET.WQ1" : "SHEET.WK1";
        // ZR_CODEPAGE=utf-8 turns on the layout by cells.
        zrtest::RUN run = show(w.bytes, "dump\nkey Esc\n", name, false, {{"ZR_CODEPAGE", "utf-8"}});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(rtrim(run.dumps.at(0).row(4)), "1   " + c.row);
    }
    // The contents line takes the same layout; with no setting every byte is a cell.
    WRITER w;
    w.bof().dimensions(2, 1).window(9).label(0, 0, spill).eof();
    zrtest::RUN utf8 =
        show(w.bytes, "dump\nkey Esc\n", "SHEET.WK1", false, {{"ZR_CODEPAGE", "utf-8"}});
    // The contents line holds the full text after the ' prefix, combining mark included.
    EXPECT_EQ(rtrim(utf8.dumps.at(0).row(2)), "A1:  '" + spill);
    zrtest::RUN plain = show(w.bytes, "dump\nkey Esc\n");
    // With no setting, each byte of spill takes one cell, as glyphs builds it.
    EXPECT_EQ(rtrim(plain.dumps.at(0).row(4)), "1   " + glyphs(spill));
    EXPECT_EQ(rtrim(plain.dumps.at(0).row(2)), "A1:  '" + glyphs(spill));
}

} // namespace
