// The real program under the headless console: browse and structure screens.
#include "headless.h"
#include "test_tables.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

using namespace dbftest;

namespace {

// Menu row of the browse screen: 80 bytes of labels, each followed by a separator byte. ESC EXIT
// takes columns 1-8, PgDn 16-20, DN 28-32 and F1 STRUCT 72-80. The mouse tests click inside these
// spans, and column 9 is a separator rather than a label.
const std::string browse_bar = "ESC EXIT\xB3PgUp \xB3PgDn \xB3UP   \xB3"
                               "DN   \xB3HOME \xB3"
                               "END  \xB3LEFT \xB3RIGHT\xB3^LEFT \xB3^RIGHT\xB3"
                               "F1 STRUCT";
// Menu row of the structure screen, on the same 80-column grid as the browse bar. The UP, DN,
// LEFT, RIGHT and Ctrl spans are blank and F1 BROWSE takes columns 72-80, so clicks on the blank
// spans are expected to do nothing.
const std::string structure_bar = "ESC EXIT\xB3PgUp \xB3PgDn \xB3     \xB3     \xB3HOME \xB3"
                                  "END  \xB3     \xB3     \xB3      \xB3      \xB3"
                                  "F1 BROWSE";

// An 80-column row of code page 437 bytes with texts placed at columns (from 1).
struct LINE {
    // Starts as 80 spaces; every expected screen row is built from this before it is converted.
    std::string b = std::string(80, ' ');
    // Overwrites s.size() bytes starting at column col, which must be at least 1. col + s.size() -
    // 1 should stay within 80, because replace clamps the count and a longer text would make the
    // row longer than 80. Returns itself so calls chain left to right, with later texts
    // overwriting earlier ones.
    LINE& at(int col, const std::string& s) {
        b.replace(size_t(col - 1), s.size(), s);
        return *this;
    }
    // Converts the bytes with zrtest::glyphs, so the result compares directly with a dump row.
    std::string str() const { return zrtest::glyphs(b); }
};

// An empty row of 80 spaces, as every unused screen line is expected to be.
std::string blank_row() { return LINE().str(); }

// The rule under the headings, with a tee over each separator column.
std::string rule(const std::vector<int>& cols) {
    LINE l;
    // Fills the whole width with the rule byte, then puts the tee byte at each separator column;
    // rule({9}) for a single column has one tee.
    l.b.assign(80, '\xCD');
    for (int c : cols) l.b[size_t(c - 1)] = '\xCB';
    return l.str();
}

// Bottom status row: " Record Count = " takes 16 columns, the count is left-aligned in 8, then a
// space and the name right-aligned in 50 so it ends at column 75. The 89 formatted bytes are cut
// to 80. Example: n = 5 gives "5" and seven spaces in columns 17-24. A count over eight digits
// pushes the name to the right.
std::string count_row(unsigned long n, const std::string& name) {
    char buf[256];
    std::snprintf(buf, sizeof buf, " Record Count = %-8lu %50s              ", n, name.c_str());
    return LINE().at(1, std::string(buf).substr(0, 80)).str();
}

// Record number column as browse rows show it: a space and the number right-aligned in six, seven
// columns in all (1 -> "      1"). A seven-digit number takes eight columns.
std::string number(unsigned long n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, " %6lu", n);
    return buf;
}

// Writes the serialized table under dir and returns the full path for the tools that need it.
std::string write_table(const std::string& dir, const std::string& name, const TABLE& t) {
    std::string path = dir + "/" + name;
    zrtest::write_file(path, bytes(t));
    return path;
}

// dbfcreate/dbfadd make it; the fields named in retype get their type letter
// afterwards (dbfcreate knows only C and N; the stored text is the same).
std::string shapelib_table(const std::string& dir, const std::string& name,
                           const std::vector<std::string>& create,
                           const std::vector<std::vector<std::string>>& rows,
                           const std::map<int, char>& retype = {}) {
    // shapelib names the file BASE.dbf, whatever extension it is given.
    std::string path = dir + "/" + name.substr(0, name.rfind('.')) + ".dbf";
    // Builds the table with the dbfcreate command, so header and records come from a separate
    // implementation. A failed spawn is only recorded by EXPECT, and the steps go on.
    std::vector<std::string> argv{"dbfcreate", path};
    argv.insert(argv.end(), create.begin(), create.end());
    EXPECT_EQ(spawn(argv), 0) << "dbfcreate (package shapelib)";
    // One dbfadd per row, appended in order, so record n of the file is rows[n-1].
    for (const auto& r : rows) {
        std::vector<std::string> add{"dbfadd", path};
        add.insert(add.end(), r.begin(), r.end());
        EXPECT_EQ(spawn(add), 0);
    }
    // Patches the file in place. Field descriptors start at byte 32 and are 32 bytes each, with
    // the type letter at offset 11. Example: field 2 (counting from 0) has its type at 32 + 64 +
    // 11 = 107.
    std::string b = zrtest::read_file(path);
    for (auto [field, type] : retype) b[size_t(32 + 32 * field + 11)] = type;
    zrtest::write_file(path, b);
    return path;
}

// The people table: C, N with decimals, L and D.
std::string people(const std::string& dir, int count = 5) {
    // Five sample rows, including an empty date (Jones), an amount that fills all eight characters
    // (Wilson) and a flag '?' that is neither T nor F.
    const std::vector<std::vector<std::string>> all{{"Smith", "12.5", "T", "19910315"},
                                                    {"Jones", "-4.25", "F", ""},
                                                    {"Brown", "1000", "T", "20231231"},
                                                    {"Miller", "0.07", "F", "18991101"},
                                                    {"Wilson", "99999.99", "?", "19700101"}};
    std::vector<std::vector<std::string>> rows;
    // count cycles through the five samples, so record 6 repeats Smith and record 12 repeats
    // Jones; count 100 gives twenty of each.
    for (int i = 0; i < count; i++) rows.push_back(all[size_t(i) % all.size()]);
    // The file lands as PEOPLE.dbf while the tests open PEOPLE.DBF, so the lookup must ignore
    // case. AMOUNT is numeric with width 8 and 2 decimals; FLAG and BORN are created as text and
    // retyped to L and D.
    return shapelib_table(
        dir, "PEOPLE.DBF",
        {"-s", "NAME", "10", "-n", "AMOUNT", "8", "2", "-s", "FLAG", "1", "-s", "BORN", "8"}, rows,
        {{2, 'L'}, {3, 'D'}});
}

// Separator columns of the people browse. The first is 9, after the record number, and each next
// one adds the wider of field length and name length, plus 3. NAME 10 gives 9 + 13 = 22, AMOUNT 8
// gives 22 + 11 = 33, and FLAG 1 with a four-letter name gives 33 + 7 = 40.
const std::vector<int> people_cols{9, 22, 33, 40};

// Expected data row: the number in columns 1-7, separators at 9, 22, 33 and 40, and each value two
// columns after its separator. amount and born are passed already formatted as the screen shows
// them.
std::string people_row(int n, const std::string& name, const std::string& amount,
                       const std::string& flag, const std::string& born) {
    LINE l;
    l.at(1, number((unsigned long)n));
    l.at(9, "\xBA").at(11, name).at(22, "\xBA").at(24, amount).at(33, "\xBA").at(35, flag);
    l.at(40, "\xBA").at(42, born);
    return l.str();
}

// Rows from and to, both included, for comparing a block of lines between dumps.
std::vector<std::string> rows_of(const zrtest::DUMP& d, int from, int to) {
    std::vector<std::string> r;
    for (int i = from; i <= to; i++) r.push_back(d.row(i));
    return r;
}

// Glyphs col .. col + n - 1 (from 1) of a dump row.
std::string cells(const std::string& row, int col, int n) {
    // end defaults to the row size, so a range that reaches the last glyph takes the rest of the
    // row.
    size_t start = std::string::npos, end = row.size();
    int glyph = 0;
    // Runs one past the last byte so the position after the final glyph also counts as a glyph
    // start, which lets col + n be one more than the glyph count.
    for (size_t i = 0; i <= row.size(); i++) {
        // UTF-8 continuation bytes (10xxxxxx) belong to the glyph before them and are skipped.
        // Example: for "a", a three-byte glyph and "b", col 2 with n 1 starts at byte 1 and stops
        // at byte 4, returning the three bytes.
        if (i < row.size() && (static_cast<unsigned char>(row[i]) & 0xC0) == 0x80) continue;
        glyph++;
        if (glyph == col) start = i;
        if (glyph == col + n) {
            end = i;
            break;
        }
    }
    // A col beyond the row's glyph count yields an empty string.
    return start == std::string::npos ? "" : row.substr(start, end - start);
}

// The record number shown on a browse row (0 when the row shows none).
unsigned long shown_number(const zrtest::DUMP& d, int row) {
    // strtoul skips the leading spaces of the first eight glyphs and stops at the separator. A
    // blank row, or a deleted row that starts with 'D', gives 0.
    return std::strtoul(cells(d.row(row), 1, 8).c_str(), nullptr, 10);
}

} // namespace

// Five records fit in one page of 21 data lines, so no navigation key may change the screen.
TEST(ZrdbfBrowse, FiveRecordsFillTheirLinesAndNothingMoves) {
    std::string dir = zrtest::scratch_dir();
    people(dir);
    // Three requested dumps plus the one taken when the program exits make the four dumps asserted
    // below.
    zrtest::RUN r =
        zrtest::run("zrdbf", {"PEOPLE.DBF"},
                    "dump\nkey Down\nkey PgDn\ndump\nkey End\ndump\nkey Esc\n", {}, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 4u);
    const zrtest::DUMP& d = r.dumps[0];
    EXPECT_EQ(d.row(1), zrtest::glyphs(browse_bar));
    EXPECT_EQ(
        d.row(2),
        LINE().at(2, "Rec no").at(11, "NAME").at(24, "AMOUNT").at(35, "FLAG").at(42, "BORN").str());
    EXPECT_EQ(d.row(3), rule(people_cols));
    EXPECT_EQ(d.row(4), people_row(1, "Smith", "   12.50", "T", "03/15/91"));
    EXPECT_EQ(d.row(5), people_row(2, "Jones", "   -4.25", "F", "  /  /  "));
    EXPECT_EQ(d.row(6), people_row(3, "Brown", " 1000.00", "T", "12/31/23"));
    EXPECT_EQ(d.row(7), people_row(4, "Miller", "    0.07", "F", "11/01/99"));
    EXPECT_EQ(d.row(8), people_row(5, "Wilson", "99999.99", "?", "01/01/70"));
    for (int row = 9; row <= 24; row++) EXPECT_EQ(d.row(row), blank_row()) << row;
    EXPECT_EQ(d.row(25), count_row(5, "PEOPLE.DBF"));
    // Attributes across all 80 columns: 112 on the menu bar and the status row, 31 on a data row.
    for (int col = 1; col <= 80; col++) {
        EXPECT_EQ(d.attr_at(col, 1), 112);
        EXPECT_EQ(d.attr_at(col, 4), 31);
        EXPECT_EQ(d.attr_at(col, 25), 112);
    }
    EXPECT_EQ(d.cursor_shape, "hidden");
    // Down and PgDn have nowhere to go; End keeps the first record on top.
    EXPECT_EQ(r.dumps[1].text, d.text);
    EXPECT_EQ(r.dumps[2].text, d.text);
    // Started by hand: the screen is cleared (in the attribute found at
    // start) and the normal cursor is back, home after the clearing.
    const zrtest::DUMP& e = r.last();
    // The final dump is taken at exit. With only the table name given, the program leaves a blank
    // screen in attribute 7.
    EXPECT_EQ(e.event, "exit 0");
    for (int row = 1; row <= 25; row++) EXPECT_EQ(e.row(row), blank_row());
    EXPECT_EQ(e.attr_at(1, 1), 7);
    EXPECT_EQ(e.cursor_shape, "normal");
    EXPECT_EQ(e.cursor_col, 1);
    EXPECT_EQ(e.cursor_row, 1);
    EXPECT_FALSE(e.mouse_shown);
}

// Each shown value is checked against the stored text dbfdump reports, for 12 records that all fit
// on rows 4-15.
TEST(ZrdbfBrowse, EveryShownFieldAgreesWithDbfdump) {
    std::string dir = zrtest::scratch_dir();
    std::string path = people(dir, 12);
    // dbfdump -m -r: one "NAME: value" line per field, the stored text.
    ASSERT_EQ(spawn({"dbfdump", "-m", "-r", path}, dir + "/dump.txt"), 0);
    std::ifstream in(dir + "/dump.txt");
    std::vector<std::map<std::string, std::string>> recs;
    // A line starting "Record:" opens a new record and each later "NAME: value" line fills it.
    // Lines before the first record are dropped.
    for (std::string l; std::getline(in, l);) {
        if (l.rfind("Record:", 0) == 0)
            recs.emplace_back();
        else if (auto colon = l.find(": "); colon != std::string::npos && !recs.empty())
            recs.back()[l.substr(0, colon)] = l.substr(colon + 2);
    }
    // The exact count guards the indexing below, where record i is on screen row i + 4.
    ASSERT_EQ(recs.size(), 12u);
    zrtest::RUN r = zrtest::run("zrdbf", {"PEOPLE.DBF"}, "dump\nkey Esc\n", {}, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    // Removes leading and trailing spaces. An all-space value becomes empty, because erase(0,
    // npos) clears it and npos + 1 wraps to 0.
    auto trim = [](std::string s) {
        s.erase(0, s.find_first_not_of(' '));
        s.erase(s.find_last_not_of(' ') + 1);
        return s;
    };
    const zrtest::DUMP& d = r.dumps[0];
    for (size_t i = 0; i < recs.size(); i++) {
        const std::string& row = d.row(int(i) + 4);
        auto& f = recs[i];
        EXPECT_EQ(trim(cells(row, 11, 10)), trim(f["NAME"])) << i;
        EXPECT_EQ(trim(cells(row, 24, 8)), trim(f["AMOUNT"])) << i;
        // The flag is one stored character shown as it is, so it is not trimmed.
        EXPECT_EQ(cells(row, 35, 1), f["FLAG"]) << i;
        std::string born = f["BORN"];
        // A stored YYYYMMDD is shown as MM/DD/YY, so 19910315 becomes 03/15/91; an empty date
        // shows only the slashes.
        std::string want = trim(born).empty() ? "  /  /  "
                                              : born.substr(4, 2) + "/" + born.substr(6, 2) + "/" +
                                                    born.substr(2, 2);
        EXPECT_EQ(cells(row, 42, 8), want) << i;
    }
}

// Covers a deletion flag, a memo field, a NUL inside text, an empty date and a leap day, and the
// type letter X.
TEST(ZrdbfBrowse, DeletedMemoNulAndDateFields) {
    std::string dir = zrtest::scratch_dir();
    TABLE t;
    t.fields = {{"TITLE", 'C', 8}, {"NOTES", 'M', 10}, {"WHEN", 'D', 8}, {"CODE", 'X', 3}};
    // The second record is written with the deleted flag (the true argument); the third has a NUL
    // after "Ch".
    t.records = {record(t.fields, {"Alpha", "0000000012", "19910315", "abc"}),
                 record(t.fields, {"Bravo", "", "", "xyz"}, true),
                 record(t.fields, {std::string("Ch\0rlie", 7), "          ", "20000229", "q"})};
    write_table(dir, "ODD.DBF", t);
    zrtest::RUN r = zrtest::run("zrdbf", {"ODD.DBF"}, "dump\nkey Esc\n", {}, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    const zrtest::DUMP& d = r.dumps[0];
    // TITLE 8 -> 11 wide, NOTES 10 -> 13, WHEN 8 -> 11, CODE 3 -> 7
    EXPECT_EQ(d.row(3), rule({9, 20, 33, 44}));
    // Builds a row in this table's layout: separators at 9, 20, 33 and 44, and the memo column
    // always showing " - Memo - " whatever the field stores.
    auto line = [](const std::string& num, const std::string& a, const std::string& b,
                   const std::string& c) {
        return LINE()
            .at(1, num)
            .at(9, "\xBA")
            .at(11, a)
            .at(20, "\xBA")
            .at(22, " - Memo - ")
            .at(33, "\xBA")
            .at(35, b)
            .at(44, "\xBA")
            .at(46, c)
            .str();
    };
    EXPECT_EQ(d.row(4), line("      1", "Alpha", "03/15/91", "abc"));
    // The deleted record shows 'D' in column 1 ahead of its number, so shown_number would read it
    // as 0.
    EXPECT_EQ(d.row(5), line("D     2", "Bravo", "  /  /  ", "xyz"));
    // Text stops at the NUL: "Ch" shows and the rest of the field is blank.
    EXPECT_EQ(d.row(6), line("      3", "Ch", "02/29/00", "q"));
}

// One 100-character field leaves no room for a second column, and the browse cuts it at the screen
// edge.
TEST(ZrdbfBrowse, HundredCharacterFirstFieldFillsTheLine) {
    std::string dir = zrtest::scratch_dir();
    TABLE t;
    t.fields = {{"LONGTEXT", 'C', 100}, {"N", 'N', 3}};
    std::string text;
    // The text runs A-Z over and over, so a wrong cut point would show a different letter.
    for (int i = 0; i < 100; i++) text += char('A' + i % 26);
    t.records = {record(t.fields, {text, "  7"})};
    write_table(dir, "WIDE.DBF", t);
    zrtest::RUN r = zrtest::run("zrdbf", {"WIDE.DBF"}, "dump\nkey Right\ndump\nkey Esc\n", {}, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    const zrtest::DUMP& d = r.dumps[0];
    EXPECT_EQ(d.row(2), LINE().at(2, "Rec no").at(11, "LONGTEXT").str());
    EXPECT_EQ(d.row(3), rule({9}));
    // From column 11 there are 69 columns before column 80, which stays blank, so the first 69
    // characters show.
    EXPECT_EQ(d.row(4), LINE().at(1, "      1").at(9, "\xBA").at(11, text.substr(0, 69)).str());
    // Right brings the second field to the front.
    EXPECT_EQ(r.dumps[1].row(4), LINE().at(1, "      1").at(9, "\xBA").at(11, "  7").str());
}

// Pages down twice, then steps up into records that lie in the buffer before the current one.
TEST(ZrdbfBrowse, UpAcrossABufferBoundaryAfterPaging) {
    std::string dir = zrtest::scratch_dir();
    // 3120-byte records: 21 to the 65535-byte buffer, one page on 25 rows.
    TABLE t;
    t.fields = {{"KEY", 'C', 8}, {"PAD", 'C', 255}};
    for (int i = 0; i < 11; i++) t.fields.push_back({"P" + std::to_string(i), 'C', 255});
    // Deletion byte plus KEY plus twelve 255-byte fields is 1 + 8 + 3060 = 3069. TAIL adds 3119 -
    // 3069 + 1 = 51, for 3120 in all. Since 21 x 3120 = 65520, exactly 21 records fill the buffer,
    // and a page of 21 lines spans one buffer.
    int len = 1 + 8 + 12 * 255;
    t.fields.push_back({"TAIL", 'C', 3119 - len + 1});
    // 80 records keyed REC0000-REC0079, so the record number is the key index + 1.
    for (int i = 0; i < 80; i++) {
        char k[16];
        std::snprintf(k, sizeof k, "REC%04d", i);
        t.records.push_back(record(t.fields, {k}));
    }
    ASSERT_EQ(t.records[0].size(), 3120u);
    write_table(dir, "BIG.DBF", t);
    zrtest::RUN r =
        zrtest::run("zrdbf", {"BIG.DBF"},
                    "key PgDn\nkey PgDn\nkey Up\ndump\nkey Up\nkey Up\ndump\nkey Esc\n", {}, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    for (int k = 0; k < 2; k++) {
        const zrtest::DUMP& d = r.dumps[size_t(k)];
        int top = k == 0 ? 41 : 39;
        for (int line = 0; line < 21; line++) {
            char key[16];
            std::snprintf(key, sizeof key, "REC%04d", top + line);
            EXPECT_EQ(cells(d.row(line + 4), 1, 7), number((unsigned long)top + line + 1)) << line;
            EXPECT_EQ(cells(d.row(line + 4), 11, 7), key) << k << " " << line;
        }
    }
}

// 30 records with 21 lines per page leave a last page of nine.
TEST(ZrdbfBrowse, UpOnAShortLastPageShowsNoRecordTwice) {
    std::string dir = zrtest::scratch_dir();
    people(dir, 30);
    // PgDn from top 1 gives top 1 + 21 = 22, so records 22-30 fill rows 4-12.
    zrtest::RUN r = zrtest::run("zrdbf", {"PEOPLE.DBF"},
                                "key PgDn\ndump\nkey Up\ndump\nkey Down\ndump\nkey Esc\n", {}, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    // PgDn: records 22-30 on the first nine lines.
    EXPECT_EQ(shown_number(r.dumps[0], 4), 22u);
    EXPECT_EQ(shown_number(r.dumps[0], 12), 30u);
    EXPECT_EQ(r.dumps[0].row(13), blank_row());
    // Up: 21-30 with the rest blank; Down has nowhere to go, as 30 is shown.
    EXPECT_EQ(shown_number(r.dumps[1], 4), 21u);
    EXPECT_EQ(shown_number(r.dumps[1], 13), 30u);
    for (int row = 14; row <= 24; row++) EXPECT_EQ(r.dumps[1].row(row), blank_row()) << row;
    // Down changes no line because the last record already shows.
    EXPECT_EQ(rows_of(r.dumps[2], 4, 24), rows_of(r.dumps[1], 4, 24));
}

// Expected tops: PgDn 1 + 21 = 22, Down 23, End 100 - 21 + 1 = 80, PgUp 80 - 21 = 59, Home 1, and
// Up at the top stays 1. The last line of each page (row 24) shows top + 20.
TEST(ZrdbfBrowse, PagingAndLineMovesOnALongTable) {
    std::string dir = zrtest::scratch_dir();
    people(dir, 100);
    zrtest::RUN r = zrtest::run(
        "zrdbf", {"PEOPLE.DBF"},
        "key PgDn\ndump\nkey Down\ndump\nkey End\ndump\nkey PgUp\ndump\nkey Home\ndump\n"
        "key Up\ndump\nkey Esc\n",
        {}, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    unsigned long tops[] = {22, 23, 80, 59, 1, 1};
    for (size_t i = 0; i < 6; i++) {
        EXPECT_EQ(shown_number(r.dumps[i], 4), tops[i]) << i;
        EXPECT_EQ(shown_number(r.dumps[i], 24), tops[i] + 20) << i;
    }
    // Without a mouse the keys alone do the same.
    zrtest::RUN keys = zrtest::run("zrdbf", {"PEOPLE.DBF"},
                                   "key PgDn\ndump\nkey Down\ndump\nkey End\ndump\nkey PgUp\ndump\n"
                                   "key Home\ndump\nkey Up\ndump\nkey Esc\n",
                                   {{"ZR_MOUSE", "0"}}, dir);
    ASSERT_EQ(keys.status, 0) << keys.err;
    ASSERT_EQ(keys.dumps.size(), r.dumps.size());
    for (size_t i = 0; i < 6; i++) EXPECT_EQ(keys.dumps[i].text, r.dumps[i].text) << i;
}

// A name without an extension gets .DBF, and shown names are in capitals.
TEST(ZrdbfBrowse, NameWithoutDotGetsDbfAndCapitals) {
    std::string dir = zrtest::scratch_dir();
    TABLE t;
    t.fields = {{"NAME", 'C', 10}};
    t.records = {record(t.fields, {"one"}), record(t.fields, {"two"})};
    write_table(dir, "CUSTOMER.DBF", t);
    zrtest::RUN r = zrtest::run("zrdbf", {"CUSTOMER"}, "dump\nkey Esc\n", {}, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.dumps[0].row(25), count_row(2, "CUSTOMER.DBF"));
    EXPECT_EQ(cells(r.dumps[0].row(4), 11, 3), "one");

    // A lower-case file on disk is found the way DOS would find it, and the
    // bottom line shows only the part after the directory.
    std::filesystem::create_directories(dir + "/data");
    write_table(dir + "/data", "orders.dbf", t);
    // F1 switches to the structure screen, whose title shows the path as typed, in capitals, with
    // .DBF added.
    r = zrtest::run("zrdbf", {"data/orders"}, "dump\nkey F1\ndump\nkey Esc\n", {}, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.dumps[0].row(25), count_row(2, "ORDERS.DBF"));
    EXPECT_EQ(r.dumps[1].row(3), LINE().at(2, "Structure for database: DATA/ORDERS.DBF").str());
}

namespace {

// Character fields of the given lengths. Record i is filled to full width with the letter 'a' + i;
// there are two records by default.
TABLE fields_table(const std::vector<std::pair<std::string, int>>& fields, int recs = 2) {
    TABLE t;
    for (auto& [name, len] : fields) t.fields.push_back({name, 'C', len});
    for (int i = 0; i < recs; i++) {
        std::vector<std::string> v;
        for (auto& f : t.fields) v.push_back(std::string(size_t(f.len), char('a' + i)));
        t.records.push_back(record(t.fields, v));
    }
    return t;
}

} // namespace

// Three 5-wide fields take 8 columns each after column 9, so all fit and Ctrl+Right has nowhere to
// go.
TEST(ZrdbfBrowse, CtrlRightOnNarrowAndWideTables) {
    std::string dir = zrtest::scratch_dir();
    write_table(dir, "NARROW.DBF", fields_table({{"A", 5}, {"B", 5}, {"C", 5}}));
    zrtest::RUN r =
        zrtest::run("zrdbf", {"NARROW.DBF"}, "dump\nkey Ctrl+Right\ndump\nkey Esc\n", {}, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.dumps[1].text, r.dumps[0].text);

    // ID 5, NAME 20, CITY 15 fit from the start; NOTE 30, X 4, AMOUNT 10 after Ctrl+Right.
    write_table(
        dir, "WIDE.DBF",
        fields_table(
            {{"ID", 5}, {"NAME", 20}, {"CITY", 15}, {"NOTE", 30}, {"X", 4}, {"AMOUNT", 10}}));
    // First screen: ID (8 wide) runs 9 -> 17, NAME (23) 17 -> 40, CITY (18) 40 -> 58, and NOTE
    // would need 33 more, past 80. After Ctrl+Right: NOTE 9 -> 42, X with a one-letter name (7) 42
    // -> 49, AMOUNT (13) 49 -> 62.
    r = zrtest::run("zrdbf", {"WIDE.DBF"},
                    "dump\nkey Ctrl+Right\ndump\nkey Ctrl+Left\ndump\nkey Esc\n", {}, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.dumps[0].row(2),
              LINE().at(2, "Rec no").at(11, "ID").at(19, "NAME").at(42, "CITY").str());
    EXPECT_EQ(r.dumps[0].row(3), rule({9, 17, 40}));
    EXPECT_EQ(r.dumps[1].row(2),
              LINE().at(2, "Rec no").at(11, "NOTE").at(44, "X").at(51, "AMOUNT").str());
    EXPECT_EQ(r.dumps[1].row(3), rule({9, 42, 49}));
    EXPECT_EQ(r.dumps[1].row(4), LINE()
                                     .at(1, "      1")
                                     .at(9, "\xBA")
                                     .at(11, std::string(30, 'a'))
                                     .at(42, "\xBA")
                                     .at(44, "aaaa")
                                     .at(49, "\xBA")
                                     .at(51, std::string(10, 'a'))
                                     .str());
    // Ctrl+Left returns to the first field and the exact first screen.
    EXPECT_EQ(r.dumps[2].text, r.dumps[0].text);
}

TEST(ZrdbfBrowse, LeftAndRightStepByOneField) {
    std::string dir = zrtest::scratch_dir();
    write_table(
        dir, "WIDE.DBF",
        fields_table(
            {{"ID", 5}, {"NAME", 20}, {"CITY", 15}, {"NOTE", 30}, {"X", 4}, {"AMOUNT", 10}}));
    // The first Right puts NAME first (separator at 9 + 23 = 32, CITY heading at 34). The next
    // puts CITY first, where CITY 18, NOTE 33, X 7 and AMOUNT 13 end exactly at column 80, so the
    // remaining Rights change nothing.
    zrtest::RUN r = zrtest::run(
        "zrdbf", {"WIDE.DBF"},
        "key Right\ndump\nkey Right\nkey Right\nkey Right\ndump\nkey Left\ndump\nkey Esc\n", {},
        dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.dumps[0].row(2), LINE().at(2, "Rec no").at(11, "NAME").at(34, "CITY").str());
    // From CITY on everything fits: Right stops there.
    EXPECT_EQ(
        r.dumps[1].row(2),
        LINE().at(2, "Rec no").at(11, "CITY").at(29, "NOTE").at(62, "X").at(69, "AMOUNT").str());
    EXPECT_EQ(r.dumps[1].row(3), rule({9, 27, 60, 67}));
    // One Left from CITY steps back one field to NAME, the same screen as after the first Right.
    EXPECT_EQ(r.dumps[2].text, r.dumps[0].text);
}

TEST(ZrdbfBrowse, AHeaderClaimingMoreRecordsThanTheFileHolds) {
    std::string dir = zrtest::scratch_dir();
    TABLE t = fields_table({{"NAME", 6}}, 3);
    // The header claims 100000 records while the file holds three.
    t.claimed = 100000;
    write_table(dir, "SHORT.DBF", t);
    zrtest::RUN r =
        zrtest::run("zrdbf", {"SHORT.DBF"},
                    "dump\nkey End\ndump\nkey Down\nkey PgUp\nkey Home\ndump\nkey Esc\n", {}, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(shown_number(r.dumps[0], 6), 3u);
    EXPECT_EQ(r.dumps[0].row(7), blank_row());
    // The status row shows the claimed count, not the three records present.
    EXPECT_EQ(r.dumps[0].row(25), count_row(100000, "SHORT.DBF"));
    // End moves to the claimed end (top 100000 - 21 + 1 = 99980), where no row has data.
    for (int row = 4; row <= 24; row++) EXPECT_EQ(r.dumps[1].row(row), blank_row()) << row;
    // Down, PgUp and Home then bring back the exact first screen.
    EXPECT_EQ(rows_of(r.dumps[2], 1, 25), rows_of(r.dumps[0], 1, 25));
}

TEST(ZrdbfBrowse, ColoursAndRowsFromTheCommandLine) {
    std::string dir = zrtest::scratch_dir();
    people(dir, 60);
    // The extra words give bar attribute 113, data attribute 30 and a 50-row screen. This run ends
    // with Enter instead of Esc.
    zrtest::RUN r = zrtest::run("zrdbf", {"PEOPLE.DBF", "113", "30", "50"},
                                "dump\nkey PgDn\ndump\nkey Enter\n", {{"ZR_ROWS", "50"}}, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    const zrtest::DUMP& d = r.dumps[0];
    EXPECT_EQ(d.attr_at(1, 1), 113);
    EXPECT_EQ(d.attr_at(1, 2), 30);
    EXPECT_EQ(d.attr_at(40, 49), 30);
    EXPECT_EQ(d.attr_at(1, 50), 113);
    EXPECT_EQ(d.row(50), count_row(60, "PEOPLE.DBF"));
    // Data lines run from row 4 to row 49, a page of 46, so row 49 shows record 46.
    EXPECT_EQ(shown_number(d, 49), 46u); // page of 46 lines
    // PgDn gives top 1 + 46 = 47, and record 60 sits 13 lines lower, on row 17.
    EXPECT_EQ(shown_number(r.dumps[1], 4), 47u);
    EXPECT_EQ(shown_number(r.dumps[1], 17), 60u);
    // Started with every word: the screen stays for the caller to repaint.
    EXPECT_EQ(r.last().text, r.dumps[1].text);
    EXPECT_EQ(r.last().cursor_shape, "normal");
    EXPECT_EQ(r.last().cursor_row, 50);
}

TEST(ZrdbfBrowse, MouseClicksOnTheMenuBar) {
    std::string dir = zrtest::scratch_dir();
    // 100 records, so PgDn and DN have room to move.
    people(dir, 100);
    // A click on PgDn (columns 16-20), on DN, then held on DN.
    zrtest::RUN r = zrtest::run(
        "zrdbf", {"PEOPLE.DBF"},
        "wait 10\nmouse 17 1 left\nmouse 17 1\ndump\nwait 10\nmouse 29 1 left\nmouse 29 1\ndump\n"
        "wait 10\nmouse 29 1 left\nwait 500\nmouse 29 1\ndump\n"
        "wait 10\nmouse 9 1 left\nmouse 9 1\ndump\nkey Esc\n",
        {}, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(shown_number(r.dumps[0], 4), 22u);
    EXPECT_EQ(shown_number(r.dumps[1], 4), 23u);
    // Held: once at once, then after 270 ms once every 30 ms.
    unsigned long held = shown_number(r.dumps[2], 4) - 23;
    EXPECT_GE(held, 5u);
    EXPECT_LE(held, 10u);
    // Between two labels: nothing.
    EXPECT_EQ(r.dumps[3].text, r.dumps[2].text);
}

// --- the structure screen ---

TEST(ZrdbfStructure, FieldLinesTypesAndUpdateDate) {
    std::string dir = zrtest::scratch_dir();
    TABLE t;
    // Nine fields covering several types, the unknown letter Q, and a name that fills all ten
    // characters.
    t.fields = {{"NAME", 'C', 20},    {"AMOUNT", 'N', 10, 2}, {"COUNT", 'N', 5},
                {"RATE", 'F', 12, 4}, {"PAID", 'L', 1},       {"BORN", 'D', 8},
                {"NOTES", 'M', 10},   {"ODD", 'Q', 4},        {"TENCHARSXX", 'C', 3}};
    t.records = {record(t.fields, {"x"})};
    write_table(dir, "SHAPE.DBF", t);
    // The lower-case name on the command line still finds SHAPE.DBF, and F1 switches to the
    // structure screen.
    zrtest::RUN r =
        zrtest::run("zrdbf", {"shape.dbf"},
                    "key F1\ndump\nkey PgDn\nkey End\nkey PgUp\ndump\nkey Esc\n", {}, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    const zrtest::DUMP& d = r.dumps[0];
    EXPECT_EQ(d.row(1), zrtest::glyphs(structure_bar));
    EXPECT_EQ(d.row(2), blank_row());
    EXPECT_EQ(d.row(3), LINE().at(2, "Structure for database: SHAPE.DBF").str());
    // The table has a memo field and no memo file beside it.
    EXPECT_EQ(d.row(4), LINE()
                            .at(2, "Date of last update  : 3/15/91")
                            .at(42, "Memo file: SHAPE.DBT (missing)")
                            .str());
    EXPECT_EQ(d.row(5), LINE().at(2, "Field  Field Name  Type       Width    Dec").str());
    // Each line holds the field number right-aligned in five, the name, the type name (blank for
    // Q), the width, and decimals only for N. RATE shows none though its descriptor has 4.
    const char* want[] = {
        "    1  NAME        Character     20       ", "    2  AMOUNT      Numeric       10      2",
        "    3  COUNT       Numeric        5       ", "    4  RATE        Float         12       ",
        "    5  PAID        Logical        1       ", "    6  BORN        Date           8       ",
        "    7  NOTES       Memo          10       ", "    8  ODD                        4       ",
        "    9  TENCHARSXX  Character      3       ",
    };
    // Field lines start on row 6; with nine fields, rows 15-24 stay blank.
    for (int i = 0; i < 9; i++) EXPECT_EQ(d.row(6 + i), LINE().at(2, want[i]).str()) << i;
    for (int row = 15; row <= 24; row++) EXPECT_EQ(d.row(row), blank_row());
    EXPECT_EQ(d.row(25), count_row(1, "SHAPE.DBF"));
    // Attribute 31 on field lines of a 25-row screen.
    EXPECT_EQ(d.attr_at(5, 6), 31);
    // Nine fields fit: PgDn, End and PgUp change nothing.
    EXPECT_EQ(r.dumps[1].text, d.text);
}

namespace {

// n numeric fields F1..Fn of width 4; every record gets empty values.
TABLE many_fields(int n, int recs) {
    TABLE t;
    for (int i = 0; i < n; i++) t.fields.push_back({"F" + std::to_string(i + 1), 'N', 4});
    for (int i = 0; i < recs; i++) t.records.push_back(record(t.fields, {}));
    return t;
}

// Row 6 holds the first field line; atoi skips its leading spaces and reads the field number.
int first_listed(const zrtest::DUMP& d) { return std::atoi(d.row(6).c_str()); }

// Scans from row 6 up to, but not including, the status row. Blank rows give 0 and are skipped, so
// the last listed number wins.
int last_listed(const zrtest::DUMP& d) {
    int last = 0;
    for (int row = 6; row < d.rows; row++)
        if (int n = std::atoi(d.row(row).c_str())) last = n;
    return last;
}

} // namespace

// On 25 rows the fields are listed on rows 6-24, 19 at a time.
TEST(ZrdbfStructure, FiftyFieldsPagedOn25Rows) {
    std::string dir = zrtest::scratch_dir();
    write_table(dir, "MANY.DBF", many_fields(50, 1));
    zrtest::RUN r = zrtest::run("zrdbf", {"MANY.DBF"},
                                "key F1\ndump\nkey PgDn\ndump\nkey PgDn\ndump\nkey End\ndump\n"
                                "key Home\ndump\nkey End\ndump\nkey PgUp\ndump\nkey Esc\n",
                                {}, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    // PgDn gives 1 + 19 = 20, then 39. End leaves 39-50 because 50 already shows, and Home gives
    // 1. End from the top gives 50 - 19 + 1 = 32, then PgUp gives 32 - 19 = 13.
    std::pair<int, int> want[] = {{1, 19}, {20, 38}, {39, 50}, {39, 50},
                                  {1, 19}, {32, 50}, {13, 31}};
    // Seven requested dumps plus the exit dump.
    ASSERT_EQ(r.dumps.size(), 8u);
    for (size_t i = 0; i < 7; i++) {
        EXPECT_EQ(first_listed(r.dumps[i]), want[i].first) << i;
        EXPECT_EQ(last_listed(r.dumps[i]), want[i].second) << i;
    }
}

// On 50 rows the field lines run from row 6 to row 49, 44 lines, so all 30 fields fit and paging
// changes nothing.
TEST(ZrdbfStructure, ThirtyFieldsOn50RowsAllListed) {
    std::string dir = zrtest::scratch_dir();
    write_table(dir, "MANY.DBF", many_fields(30, 1));
    zrtest::RUN r =
        zrtest::run("zrdbf", {"MANY.DBF"}, "key F1\ndump\nkey PgDn\ndump\nkey End\ndump\nkey Esc\n",
                    {{"ZR_ROWS", "50"}}, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.dumps[0].rows, 50);
    EXPECT_EQ(r.dumps[0].attr_at(2, 6), 15); // text colour 15 on a screen of more than 25 rows
    EXPECT_EQ(r.dumps[0].attr_at(2, 1), 112);
    EXPECT_EQ(first_listed(r.dumps[0]), 1);
    EXPECT_EQ(last_listed(r.dumps[0]), 30);
    EXPECT_EQ(r.dumps[1].text, r.dumps[0].text);
    EXPECT_EQ(r.dumps[2].text, r.dumps[0].text);
}

TEST(ZrdbfStructure, SwitchingKeepsBothViews) {
    std::string dir = zrtest::scratch_dir();
    // 100 records and 50 fields, so both screens can page.
    TABLE t = many_fields(50, 100);
    write_table(dir, "MANY.DBF", t);
    // The browse moves to top 22 and one field right. On the structure screen PgDn lists from
    // field 20, then the line and column keys are pressed.
    zrtest::RUN r =
        zrtest::run("zrdbf", {"MANY.DBF"},
                    "key PgDn\nkey Right\ndump\nkey F1\nkey PgDn\n"
                    "key Up\nkey Down\nkey Left\nkey Right\nkey Ctrl+Left\nkey Ctrl+Right\ndump\n"
                    "key F1\ndump\nkey F1\ndump\nkey Esc\n",
                    {}, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    // The line keys do nothing on the structure screen.
    EXPECT_EQ(first_listed(r.dumps[1]), 20);
    // Each F1 returns to the other screen just as it was left.
    EXPECT_EQ(rows_of(r.dumps[2], 1, 25), rows_of(r.dumps[0], 1, 25));
    EXPECT_EQ(rows_of(r.dumps[3], 1, 25), rows_of(r.dumps[1], 1, 25));
}

TEST(ZrdbfStructure, MouseZonesOfTheBrowseBarDoNothingHere) {
    std::string dir = zrtest::scratch_dir();
    // Three records. The first click, at column 75 on F1, switches to the structure screen.
    write_table(dir, "MANY.DBF", many_fields(50, 3));
    zrtest::RUN r =
        zrtest::run("zrdbf", {"MANY.DBF"},
                    "wait 10\nmouse 75 1 left\nmouse 75 1\ndump\n"
                    "wait 10\nmouse 23 1 left\nmouse 23 1\nwait 10\nmouse 29 1 left\nmouse 29 1\n"
                    "wait 10\nmouse 67 1 left\nmouse 67 1\ndump\n"
                    "wait 10\nmouse 17 1 left\nmouse 17 1\ndump\nkey Esc\n",
                    {}, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.dumps[0].row(1), zrtest::glyphs(structure_bar));
    EXPECT_EQ(r.dumps[1].text, r.dumps[0].text);
    // A click on PgDn on the structure bar pages the field list to 20.
    EXPECT_EQ(first_listed(r.dumps[2]), 20);
}

TEST(ZrdbfStructure, ATableWithoutRecordsOpensHere) {
    std::string dir = zrtest::scratch_dir();
    TABLE t;
    t.fields = {{"NAME", 'C', 10}, {"AGE", 'N', 3}, {"SINCE", 'D', 8}};
    write_table(dir, "EMPTY.DBF", t);
    // With no records the program opens on the structure screen, and F1 leaves it there.
    zrtest::RUN r = zrtest::run("zrdbf", {"EMPTY.DBF"}, "dump\nkey F1\ndump\nkey Esc\n", {}, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    const zrtest::DUMP& d = r.dumps[0];
    EXPECT_EQ(d.row(1), zrtest::glyphs(structure_bar));
    EXPECT_EQ(d.row(6), LINE().at(2, "    1  NAME        Character     10       ").str());
    EXPECT_EQ(d.row(8), LINE().at(2, "    3  SINCE       Date           8       ").str());
    // The fields fill rows 6-8, and row 9 is blank.
    EXPECT_EQ(d.row(9), blank_row());
    EXPECT_EQ(d.row(25), count_row(0, "EMPTY.DBF"));
    EXPECT_EQ(r.dumps[1].text, d.text);
}

// --- refusals ---

TEST(ZrdbfStart, TablesItCannotShowEndWith255AndAReason) {
    // Each table below must be refused with exit status 255 and a message that contains its
    // reason.
    std::string dir = zrtest::scratch_dir();
    TABLE bad_version = fields_table({{"A", 3}});
    // A version byte outside the accepted set.
    bad_version.version = 0x30;
    write_table(dir, "VERSION.DBF", bad_version);
    TABLE zero_len = fields_table({{"A", 3}});
    // A record length of 0 in the header.
    zero_len.rec_len = 0;
    write_table(dir, "ZERO.DBF", zero_len);
    // Two bytes, too short for a header.
    zrtest::write_file(dir + "/TINY.DBF", "\x03\x5f");
    struct CASE {
        std::string word, reason;
    } cases[] = {
        {"VERSION.DBF", "version"},
        {"ZERO.DBF", "record length"},
        {"TINY.DBF", "short"},
        {"MISSING.DBF", "cannot open"},
        {"missing", "zrdbf: missing: cannot open"},
    };
    // Each word gets its own run, and the last dump must still be blank.
    for (const CASE& c : cases) {
        zrtest::RUN r = zrtest::run("zrdbf", {c.word}, "key Esc\n", {}, dir);
        EXPECT_EQ(r.status, 255) << c.word;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << c.word << ": " << r.err;
        // The screen is left as it was.
        ASSERT_FALSE(r.dumps.empty());
        for (int row = 1; row <= 25; row++) EXPECT_EQ(r.last().row(row), blank_row()) << c.word;
    }
}

TEST(ZrdbfStart, EveryAcceptedVersionByteOpens) {
    std::string dir = zrtest::scratch_dir();
    // Each of these version bytes must open with status 0; V.DBF is overwritten in each round.
    for (int v : {0, 3, 127, 245, 139, 131}) {
        TABLE t = fields_table({{"A", 3}});
        t.version = uint8_t(v);
        write_table(dir, "V.DBF", t);
        zrtest::RUN r = zrtest::run("zrdbf", {"V.DBF"}, "key Esc\n", {}, dir);
        EXPECT_EQ(r.status, 0) << v << r.err;
    }
}

TEST(ZrdbfBrowse, RecordsBeyondFourGigabytes) {
    // 70,000,000 records of 64 bytes: the last ones lie past 4 GB.  The file
    // is sparse: only its header and its last page are written.
    std::string dir = zrtest::scratch_dir();
    TABLE t;
    // KEY 12 + PAD 51 + the deletion byte make 64-byte records. 70,000,000 x 64 = 4,480,000,000
    // bytes, past 2^32 = 4,294,967,296.
    t.fields = {{"KEY", 'C', 12}, {"PAD", 'C', 51}};
    const uint32_t n = 70000000;
    t.claimed = n;
    std::string head = bytes(t);
    // Dropping the end mark lets the records written below follow the header directly.
    head.pop_back(); // no end mark yet
    std::string path = dir + "/HUGE.DBF";
    zrtest::write_file(path, head);
    std::string tail;
    // The last 21 records, indexes 69999979-69999999, enough for one page.
    for (uint32_t i = n - 21; i < n; i++) tail += record(t.fields, {"K" + std::to_string(i)});
    FILE* f = std::fopen(path.c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    // Computed in 64 bits, because (n - 21) * 64 would overflow 32 bits.
    int64_t at = int64_t(head.size()) + int64_t(n - 21) * 64;
    // Seeking past the end and writing leaves the earlier records as a hole, which reads back as
    // NUL bytes.
    ASSERT_EQ(fseeko(f, off_t(at), SEEK_SET), 0);
    ASSERT_EQ(std::fwrite(tail.data(), 1, tail.size(), f), tail.size());
    std::fclose(f);

    zrtest::RUN r =
        zrtest::run("zrdbf", {"HUGE.DBF"}, "key End\ndump\nkey Up\ndump\nkey Esc\n", {}, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    // Eight digits: the separator in column 9 covers the last one.
    EXPECT_EQ(cells(r.dumps[0].row(4), 1, 9), " 6999998\xE2\x95\x91");
    EXPECT_EQ(cells(r.dumps[0].row(4), 11, 9), "K69999979");
    EXPECT_EQ(cells(r.dumps[0].row(24), 11, 9), "K69999999");
    // The status row shows all eight digits.
    EXPECT_EQ(r.dumps[0].row(25), count_row(n, "HUGE.DBF"));
    // The record above is a hole in the file: NUL bytes, shown blank.
    EXPECT_EQ(cells(r.dumps[1].row(4), 1, 20), " 6999997\xE2\x95\x91" + std::string(11, ' '));
    EXPECT_EQ(cells(r.dumps[1].row(5), 11, 9), "K69999979");
    // The sparse file is removed once the checks are done.
    std::remove(path.c_str());
}

// A size change keeps the top record: every record is shown once on the
// way down and back, whatever the height.
TEST(ZrdbfBrowse, ResizeKeepsTheTopRecord) {
    std::string dir = zrtest::scratch_dir();
    TABLE t;
    t.fields = {{"NAME", 'C', 6}};
    for (int i = 1; i <= 100; i++) t.records.push_back(record(t.fields, {"R" + std::to_string(i)}));
    zrtest::write_file(dir + "/MANY.DBF", bytes(t));
    // ZR_ROWS 40 gives 36 data lines (rows 4-39), so PgDn puts record 37 on top. After resizing to
    // 25 the top stays 37, PgDn adds 21 to reach 58, PgUp returns to 37, and resizing to 50 keeps
    // 37.
    zrtest::RUN r =
        zrtest::run("zrdbf", {"MANY.DBF"},
                    "key PgDn\nresize 25\ndump\nkey PgDn\ndump\nkey PgUp\ndump\nresize 50\ndump\n"
                    "key F1\nresize 30\ndump\nkey Esc\n",
                    {{"ZR_ROWS", "40"}}, dir);
    // At least five dumps: four of the browse screen and one of the structure screen at 30 rows.
    ASSERT_GE(r.dumps.size(), 5u);
    struct EXPECT {
        int rows, top;
    } want[] = {{25, 37}, {25, 58}, {25, 37}, {50, 37}};
    for (size_t i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        const zrtest::DUMP& d = r.dumps[i];
        ASSERT_EQ(d.rows, want[i].rows);
        EXPECT_EQ(d.row(1), zrtest::glyphs(browse_bar));
        for (int row = 4; row < d.rows; row++) {
            // The trailing space keeps R3 from matching inside R30-R39.
            std::string name = "R" + std::to_string(want[i].top + row - 4) + " ";
            EXPECT_NE(d.row(row).find(name), std::string::npos) << row;
        }
        EXPECT_EQ(d.row(d.rows), count_row(100, "MANY.DBF"));
    }
    // The structure screen is laid out again at its new height too.
    EXPECT_EQ(r.dumps[4].row(1), zrtest::glyphs(structure_bar));
    EXPECT_EQ(r.dumps[4].row(30), count_row(100, "MANY.DBF"));
}

// The language driver byte names the table's code page; a setting wins.
// The CSV text follows the same characters.
TEST(ZrdbfBrowse, LanguageDriverCodePage) {
    std::string dir = zrtest::scratch_dir();
    TABLE t;
    t.fields = {{"NAME", 'C', 10}};
    // The first record has one byte above 0x7F after M; the second is six such bytes.
    t.records = {record(t.fields, {"M\xFCller"}), record(t.fields, {"\x8F\xE0\xA8\xA2\xA5\xE2"})};
    struct {
        uint8_t ldid;
        const char* setting;
        std::string row4, row5, csv;
    } cases[] = {
        // 0x8F has no character in 1252: its code page 437 glyph.
        {0x03, "", "M\u00FCller", "\u00C5\u00E0\u00A8\u00A2\u00A5\u00E2", "M\u00FCller"},
        {0x65, "", "M\u2116ller", "\u041F\u0440\u0438\u0432\u0435\u0442", "M\u2116ller"},
        {0x65, "437", "M\u207Fller", zrtest::glyphs("\x8F\xE0\xA8\xA2\xA5\xE2"), "M\u207Fller"},
        {0x00, "", "M\u207Fller", zrtest::glyphs("\x8F\xE0\xA8\xA2\xA5\xE2"), "M\u207Fller"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.ldid) + " " + c.setting);
        std::string b = bytes(t);
        // Byte 29 of the header is the language driver byte, and each case writes its own.
        b[29] = char(c.ldid);
        zrtest::write_file(dir + "/CP.DBF", b);
        std::map<std::string, std::string> env;
        // An empty setting leaves ZR_CODEPAGE unset, so only the header byte decides.
        if (*c.setting) env["ZR_CODEPAGE"] = c.setting;
        zrtest::RUN r = zrtest::run("zrdbf", {"CP.DBF"}, "dump\nkey Esc\n", env, dir);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(cells(r.dumps[0].row(4), 11, 6), c.row4);
        EXPECT_EQ(cells(r.dumps[0].row(5), 11, 6), c.row5);
        std::vector<std::string> argv{zrtest::bin("zrdbf"), "--csv", dir + "/CP.DBF"};
        // The CSV run takes --codepage in place of the environment setting, inserted before --csv.
        if (*c.setting) argv.insert(argv.begin() + 1, std::string("--codepage=") + c.setting);
        ASSERT_EQ(spawn(argv, dir + "/out"), 0);
        // The CSV starts with a header line of field names and uses CRLF line ends. The first
        // record follows in the same characters the screen shows.
        EXPECT_TRUE(zrtest::read_file(dir + "/out").starts_with("NAME\r\n" + c.csv + "\r\n"));
    }
}
