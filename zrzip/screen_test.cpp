// The list screen, its keys, mouse, menus, search and boxes: zrzip under
// the headless console, compared cell by cell.
#include <gtest/gtest.h>
#include <cmath>
#include <dirent.h>
#include <sys/stat.h>
#include "headless.h"
#include "zip_builder.h"

using namespace ziptest;
using zrtest::glyphs;
using zrtest::pad80;

namespace {

// A click: the pointer comes to rest first (the poll's repeat check reads
// it), then the button goes down and up.
std::string click(int col, int row, const char* button = "left") {
    std::string at = std::to_string(col) + " " + std::to_string(row);
    return "mouse " + at + "\nmouse " + at + " " + button + "\nmouse " + at + "\n";
}

// 1 January 1999, 00:05: lines of exactly 77 characters.
MEMBER_SPEC member(const std::string& name) {
    MEMBER_SPEC m;
    m.name = name;
    m.date = (19 << 9) | (1 << 5) | 1;
    return m;
}

std::vector<MEMBER_SPEC> members(int n) {
    std::vector<MEMBER_SPEC> v;
    for (int i = 0; i < n; i++) v.push_back(member("F" + std::to_string(i) + ".TXT"));
    return v;
}

std::string write_zip(const std::vector<MEMBER_SPEC>& ms, const std::string& name = "TEST.ZIP") {
    std::string path = zrtest::scratch_dir() + "/" + name;
    zrtest::write_file(path, archive(ms));
    return path;
}

zrtest::RUN zrun(const std::string& zip, const std::string& script,
                 const std::map<std::string, std::string>& env = {},
                 std::vector<std::string> words = {}) {
    words.insert(words.begin(), zip);
    return zrtest::run("zrzip", words, script, env);
}

// The list line of a fixture member as the screen shows it, columns 2-78.
std::string line(const std::string& name, bool marked = false) {
    char buf[100];
    snprintf(buf, sizeof buf, "%c%-15s     100  1-01-99  0:05a    a A-Ver 2    %-19s ",
             marked ? 0x10 : 0xFF, name.c_str(), " ");
    return buf;
}

// A list row: column 1 blank, the line, column 79 blank, column 80 the scroll bar.
std::string list_row(const std::string& name, const char* bar = "\xB0", bool marked = false) {
    return glyphs(" " + line(name, marked) + " " + bar);
}

const std::string KEY_BAR_DIR = glyphs("Esc EXIT \xB3\x11\xC4\xC4\xD9 VIEW\xB3"
                                       "F2 DELETE\xB3"
                                       "F6 MARK  \xB3"
                                       "F7 RUN IT\xB3"
                                       "F8  PRINT\xB3"
                                       "F9 CRC   \xB3"
                                       "F10 XTRACT");
const std::string KEY_BAR_CRC = glyphs("Esc EXIT \xB3\x11\xC4\xC4\xD9 VIEW\xB3"
                                       "F2 DELETE\xB3"
                                       "F6 MARK  \xB3"
                                       "F7 RUN IT\xB3"
                                       "F8  PRINT\xB3"
                                       "F9 PATH  \xB3"
                                       "F10 XTRACT");

// The row (1-based) whose line is drawn in the highlight colour, or 0.
int highlighted_row(const zrtest::DUMP& d, int select = 79) {
    for (int r = 2; r < d.rows; r++)
        if (d.attr_at(3, r) == select) return r;
    return 0;
}

int thumb_row(const zrtest::DUMP& d) {
    for (int r = 3; r < d.rows - 1; r++)
        if (d.attr_at(80, r) == 79) return r;
    return 0;
}

// The thumb stands as far down the track (row 3 to the row above the last
// list row's arrow) as the list's top member is down the members it can
// start at (0 to last_top): on the ends exactly, in between within a row
// of that share and never on an end.
void expect_thumb(const zrtest::DUMP& d, int top, int last_top) {
    int first = 3, last = d.rows - 2, row = thumb_row(d);
    if (top == 0)
        EXPECT_EQ(row, first);
    else if (top == last_top)
        EXPECT_EQ(row, last);
    else {
        double share = first + double(last - first) * top / last_top;
        EXPECT_GT(row, first);
        EXPECT_LT(row, last);
        EXPECT_LE(std::abs(row - share), 1.0) << "top " << top << " of " << last_top;
    }
}

std::string name_on(const zrtest::DUMP& d, int row) {
    std::string r = d.row(row);
    // Columns 3-17 hold the name; column 2's mark is two bytes in UTF-8.
    size_t start = r.find_first_not_of(" \xC2\xA0\xE2\x96\xBA", 0);
    size_t end = r.find(' ', start);
    return r.substr(start, end - start);
}

} // namespace

TEST(ListScreen, StartUpLayout) {
    std::string zip = write_zip(members(3));
    auto r = zrun(zip, "dump\nkey Esc\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 2u);
    const auto& d = r.dumps[0];
    EXPECT_EQ(d.row(1), KEY_BAR_DIR);
    // Key bar in the heading colour, hot letters in the fifth colour.
    for (int c = 1; c <= 80; c++) {
        bool hot = c == 24 || c == 37 || c == 44 || c == 55 || c == 64 || c == 75;
        EXPECT_EQ(d.attr_at(c, 1), hot ? 113 : 112) << "column " << c;
    }
    EXPECT_EQ(d.row(2), list_row("F0.TXT", "\x1E"));
    EXPECT_EQ(d.row(3), list_row("F1.TXT"));
    EXPECT_EQ(d.row(4), list_row("F2.TXT"));
    EXPECT_EQ(d.row(5), glyphs(std::string(79, ' ') + "\xB0"));
    EXPECT_EQ(d.row(24), glyphs(std::string(79, ' ') + "\x1F"));
    EXPECT_EQ(d.row(25), pad80(zip));
    EXPECT_EQ(d.attr_at(1, 25), 112);
    EXPECT_EQ(d.attr_at(80, 25), 112);
    // Highlight on the first member in the select colour, columns 2-78.
    EXPECT_EQ(d.attr_at(1, 2), 31);
    EXPECT_EQ(d.attr_at(2, 2), 79);
    EXPECT_EQ(d.attr_at(78, 2), 79);
    EXPECT_EQ(d.attr_at(79, 2), 31);
    EXPECT_EQ(d.attr_at(2, 3), 31);
    // Scroll bar: arrows in the alert colour, track in the heading colour, thumb on row 3.
    EXPECT_EQ(d.attr_at(80, 2), 79);
    EXPECT_EQ(d.attr_at(80, 24), 79);
    EXPECT_EQ(thumb_row(d), 3);
    EXPECT_EQ(d.attr_at(80, 4), 112);
    EXPECT_EQ(d.cursor_shape, "hidden");
    EXPECT_TRUE(d.mouse_shown);
    // Esc: the screen cleared, the normal cursor.
    const auto& e = r.last();
    EXPECT_EQ(e.event, "exit 0");
    EXPECT_EQ(e.row(1), pad80(""));
    EXPECT_EQ(e.row(25), pad80(""));
    EXPECT_EQ(e.cursor_shape, "normal");
    EXPECT_FALSE(e.mouse_shown);
}

TEST(ListScreen, ColoursAndRowsFromSixOrMoreArguments) {
    std::string zip = write_zip(members(60));
    // Five arguments after the name: all defaults, rows as the screen reports.
    auto few = zrun(zip, "dump\nkey Esc\n", {{"ZR_ROWS", "30"}}, {"7", "15", "25", "4"});
    EXPECT_EQ(few.dumps[0].attr_at(1, 1), 112);
    EXPECT_EQ(few.dumps[0].row(30), pad80(zip));
    // Six: heading, text, rows, hot, select.
    auto all = zrun(zip, "dump\nkey Esc\n", {{"ZR_ROWS", "30"}},
                    {"112", "23", "25", "116", "300", "C:\\TMP"});
    const auto& d = all.dumps[0];
    EXPECT_EQ(d.row(25), pad80(zip));
    EXPECT_EQ(d.row(24), glyphs(" " + line("F22.TXT") + " \x1F"));
    EXPECT_EQ(d.attr_at(24, 1), 116);
    EXPECT_EQ(d.attr_at(3, 2), 300 & 0xFF);
    EXPECT_EQ(d.attr_at(3, 3), 23);
    // A row count that leaves no list: the screen's rows.
    auto zero = zrun(zip, "dump\nkey Esc\n", {{"ZR_ROWS", "30"}}, {"112", "31", "0", "113", "79"});
    EXPECT_EQ(zero.dumps[0].row(30), pad80(zip));
    EXPECT_EQ(zero.dumps[0].row(29), glyphs(" " + line("F27.TXT") + " \x1F"));
}

TEST(ListScreen, MonochromeDefaults) {
    std::string zip = write_zip(members(3));
    auto r = zrun(zip, "key F6\ndump\nkey Esc\nkey Esc\n", {{"ZR_MODE", "7"}});
    const auto& d = r.dumps[0];
    EXPECT_EQ(d.attr_at(3, 3), 15);   // text
    EXPECT_EQ(d.attr_at(24, 1), 112); // hot letters
    EXPECT_EQ(d.attr_at(80, 2), 7);   // alert
    EXPECT_EQ(d.attr_at(23, 2), 112); // menu frame
    EXPECT_EQ(d.attr_at(47, 3), 8);   // the shadow is drawn in mode 7 too
}

TEST(ListScreen, TenMembersNeverScroll) {
    std::string zip = write_zip(members(10));
    auto r = zrun(zip, "key PgDn\nkey PgUp\ndump\nkey End\ndump\nkey Esc\n");
    const auto& a = r.dumps[0];
    EXPECT_EQ(highlighted_row(a), 2);
    EXPECT_EQ(name_on(a, 2), "F0.TXT");
    const auto& b = r.dumps[1];
    EXPECT_EQ(name_on(b, 2), "F0.TXT");
    EXPECT_EQ(highlighted_row(b), 11);
    EXPECT_EQ(thumb_row(b), 3);
}

TEST(ListScreen, PageDownStepsAndPageUp) {
    std::string zip = write_zip(members(100));
    auto r =
        zrun(zip, "key PgDn\ndump\nkey PgDn\ndump\nkey PgDn\ndump\nkey PgDn\ndump\nkey PgDn\ndump\n"
                  "key PgUp\ndump\nkey Home\ndump\nkey Esc\n");
    const char* tops[] = {"F22.TXT", "F44.TXT", "F66.TXT", "F77.TXT",
                          "F77.TXT", "F55.TXT", "F0.TXT"};
    // The highlight moves with the page: 22, 44, 66, 77 below the first row.
    int rows[] = {2, 2, 2, 2, 2, 2, 2};
    int top_index[] = {22, 44, 66, 77, 77, 55, 0};
    for (int i = 0; i < 7; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(name_on(r.dumps[size_t(i)], 2), tops[i]);
        EXPECT_EQ(highlighted_row(r.dumps[size_t(i)]), rows[i]);
        expect_thumb(r.dumps[size_t(i)], top_index[i], 77);
    }
    // The thumb follows the pages down and back up.
    for (int i = 1; i < 4; i++)
        EXPECT_GT(thumb_row(r.dumps[size_t(i)]), thumb_row(r.dumps[size_t(i - 1)]));
    EXPECT_LT(thumb_row(r.dumps[5]), thumb_row(r.dumps[4]));
    EXPECT_EQ(r.dumps[3].row(24), glyphs(" " + line("F99.TXT") + " \x1F"));
}

TEST(ListScreen, DownOnTheLastRowScrollsOneRow) {
    std::string zip = write_zip(members(30));
    std::string script;
    for (int i = 0; i < 23; i++) script += "key Down\n";
    script += "dump\nkey End\nkey Up\ndump\nkey Home\nkey Up\ndump\nkey Esc\n";
    auto r = zrun(zip, script);
    const auto& d = r.dumps[0];
    EXPECT_EQ(d.row(2), list_row("F1.TXT", "\x1E"));
    EXPECT_EQ(d.row(24), list_row("F23.TXT", "\x1F"));
    EXPECT_EQ(highlighted_row(d), 24);
    EXPECT_EQ(d.row(1), KEY_BAR_DIR);
    EXPECT_EQ(d.row(25), pad80(zip));
    expect_thumb(d, 1, 7);
    EXPECT_EQ(highlighted_row(r.dumps[1]), 23);
    EXPECT_EQ(name_on(r.dumps[1], 2), "F7.TXT");
    // Up on the first member does nothing.
    EXPECT_EQ(highlighted_row(r.dumps[2]), 2);
    EXPECT_EQ(name_on(r.dumps[2], 2), "F0.TXT");
}

TEST(ListScreen, FiftyRows) {
    std::string zip = write_zip(members(100));
    auto r = zrun(zip, "key End\ndump\nkey Esc\n", {{"ZR_ROWS", "50"}});
    const auto& d = r.dumps[0];
    EXPECT_EQ(d.rows, 50);
    EXPECT_EQ(d.mode, 64);
    EXPECT_EQ(d.row(50), pad80(zip));
    EXPECT_EQ(name_on(d, 2), "F52.TXT");
    EXPECT_EQ(highlighted_row(d), 49);
    EXPECT_EQ(thumb_row(d), 48);
}

TEST(Marking, KeysAndTheMarkColumn) {
    std::string zip = write_zip(members(3));
    auto r = zrun(zip, "key Space\ndump\nkey End\nkey Space\ndump\nkey Space\ndump\n"
                       "key Ctrl+Right\ndump\nkey Ctrl+Left\nkey Home\nkey +\nkey Right\ndump\n"
                       "key Up\nkey -\ndump\nkey Esc\n");
    // Space marks and advances.
    EXPECT_EQ(r.dumps[0].row(2), list_row("F0.TXT", "\x1E", true));
    EXPECT_EQ(highlighted_row(r.dumps[0]), 3);
    // On the last member Space toggles and the highlight stays; the mark in the alert colour.
    EXPECT_EQ(r.dumps[1].row(4), list_row("F2.TXT", "\xB0", true));
    EXPECT_EQ(highlighted_row(r.dumps[1]), 4);
    EXPECT_EQ(r.dumps[1].attr_at(2, 4), 79);
    EXPECT_EQ(r.dumps[2].row(4), list_row("F2.TXT"));
    // Mark all and unmark all rewrite the column.
    for (int row = 2; row <= 4; row++) EXPECT_EQ(r.dumps[3].row(row).substr(1, 3), "\xE2\x96\xBA");
    EXPECT_EQ(r.dumps[3].attr_at(2, 2), 31);
    EXPECT_EQ(r.dumps[3].attr_at(2, 4), 79);
    EXPECT_EQ(r.dumps[4].row(2), list_row("F0.TXT", "\x1E", true));
    EXPECT_EQ(r.dumps[4].row(3), list_row("F1.TXT", "\xB0", true));
    EXPECT_EQ(r.dumps[4].row(4), list_row("F2.TXT"));
    // "-" is a search start and then unmarks and advances.
    EXPECT_EQ(r.dumps[5].row(3), list_row("F1.TXT"));
    EXPECT_EQ(highlighted_row(r.dumps[5]), 4);
}

TEST(Marking, MarkMenu) {
    std::string zip = write_zip(members(4));
    auto r = zrun(
        zip, "key F6\ndump\nkey Up\ndump\nkey Down\ndump\nkey Down\nkey Down\nkey Enter\ndump\n"
             "key Alt+K\nkey l\ndump\nkey F6\nkey Right\ndump\nkey F6\nkey Esc\ndump\nkey Esc\n");
    const auto& m = r.dumps[0];
    // Frame at columns 23-46, rows 2-7, over the list.
    std::string top = " " + line("F0.TXT") + " \x1E", item = " " + line("F1.TXT") + " \xB0";
    top.replace(22, 24, "\xDA" + std::string(22, '\xC4') + "\xBF");
    item.replace(22, 24, "\xB3 Mark       +, \xC4\xC4\x10    \xB3");
    EXPECT_EQ(m.row(2), glyphs(top));
    EXPECT_EQ(m.row(3), glyphs(item));
    EXPECT_EQ(m.attr_at(23, 2), 113);
    EXPECT_EQ(m.attr_at(24, 3), 31); // item 1 selected
    EXPECT_EQ(m.attr_at(24, 4), 112);
    EXPECT_EQ(m.attr_at(48, 8), 8);  // shadow
    EXPECT_EQ(m.attr_at(49, 8), 31); // past the shadow
    // Up on the first item selects the last; Down on the last the first.
    EXPECT_EQ(r.dumps[1].attr_at(24, 6), 31);
    EXPECT_EQ(r.dumps[1].attr_at(24, 3), 112);
    EXPECT_EQ(r.dumps[2].attr_at(24, 3), 31);
    // Down, Down, Enter: mark All; the menu is gone and the list is back.
    const auto& a = r.dumps[3];
    for (int row = 2; row <= 5; row++)
        EXPECT_EQ(a.row(row), list_row("F" + std::to_string(row - 2) + ".TXT",
                                       row == 2 ? "\x1E" : "\xB0", true));
    // Alt+K, l: unmark aLl.
    EXPECT_EQ(r.dumps[4].row(3), list_row("F1.TXT"));
    // Right closes the menu at once: mark and advance.
    EXPECT_EQ(r.dumps[5].row(2), list_row("F0.TXT", "\x1E", true));
    EXPECT_EQ(highlighted_row(r.dumps[5]), 3);
    // Esc: nothing changes.
    EXPECT_EQ(r.dumps[6].row(3), r.dumps[5].row(3));
    EXPECT_EQ(r.dumps[6].row(4), list_row("F2.TXT"));
}

TEST(ListScreen, ViewSwitch) {
    std::vector<MEMBER_SPEC> ms = {member("DOCS/A.TXT")};
    std::string zip = write_zip(ms);
    auto r = zrun(
        zip, "key F9\ndump\nkey F9\ndump\nkey Alt+C\nkey Alt+C\ndump\nkey Alt+H\ndump\nkey Esc\n");
    EXPECT_EQ(r.dumps[0].row(1), KEY_BAR_CRC);
    EXPECT_EQ(r.dumps[0].attr_at(67, 1), 113);
    EXPECT_EQ(r.dumps[0].attr_at(64, 1), 112);
    EXPECT_EQ(
        r.dumps[0].row(2),
        glyphs(
            " \xFF"
            "A.TXT               100  1-01-99  0:05a    a A-Ver 2     1234abcd            \x1E"));
    EXPECT_EQ(r.dumps[1].row(1), KEY_BAR_DIR);
    EXPECT_EQ(
        r.dumps[1].row(2),
        glyphs(
            " \xFF"
            "A.TXT               100  1-01-99  0:05a    a A-Ver 2    DOCS                 \x1E"));
    EXPECT_EQ(r.dumps[2].row(1), KEY_BAR_CRC);
    EXPECT_EQ(r.dumps[3].row(1), KEY_BAR_DIR);
}

TEST(ListScreen, SameViewAgainDoesNotRedraw) {
    std::string zip = write_zip(members(1));
    // Select colour 30: a redraw paints the mark column of the highlighted
    // line in it; rewriting the mark column paints it in the alert colour.
    auto r = zrun(zip, "key Alt+C\nkey Space\ndump\nkey Alt+C\ndump\nkey Alt+H\ndump\nkey Esc\n",
                  {}, {"112", "31", "25", "113", "30"});
    EXPECT_EQ(r.dumps[0].attr_at(2, 2), 79);
    EXPECT_EQ(r.dumps[1].attr_at(2, 2), 79);
    EXPECT_EQ(r.dumps[1].row(1), KEY_BAR_CRC);
    EXPECT_EQ(r.dumps[2].attr_at(2, 2), 30);
    EXPECT_EQ(r.dumps[2].row(1), KEY_BAR_DIR);
}

TEST(ListScreen, LongLinesStopBeforeTheScrollBar) {
    MEMBER_SPEC m = member(std::string(30, 'd') + "/LONG.TXT");
    m.size = 0xFFFFFFFF;
    m.extra_data = zip64_size(UINT64_MAX); // a size of 20 digits
    std::string zip = write_zip({m});
    auto r = zrun(zip, "dump\nkey Esc\n");
    const auto& d = r.dumps[0];
    EXPECT_EQ(d.row(2),
              glyphs(" \xFF"
                     "LONG.TXT       18446744073709551615  1-01-99  0:05a    a A-Ver 2    " +
                     std::string(9, 'd') + "\x1E"));
    EXPECT_EQ(d.attr_at(79, 2), 79);
    EXPECT_EQ(d.attr_at(80, 2), 79);
    EXPECT_EQ(d.attr_at(1, 2), 31);
}

TEST(ListScreen, ArchivesOfToday) {
    // Behind a self-extractor's stub, with a comment of 64 KB.
    std::vector<MEMBER_SPEC> ms = {member("NOW.TXT"),
                                   member("SAME12CHARSXX-ONE.TXT"),
                                   member("SAME12CHARSXX-TWO.TXT"),
                                   member("PACKED.BZ2"),
                                   member("SECRET.AES"),
                                   member("caf\xC3\xA9 \xE6\x97\xA5.txt"),
                                   member(std::string(25, 'd') + "/IN.TXT")};
    ms[0].date = (46 << 9) | (12 << 5) | 13; // 13 December 2026
    ms[3].method = 12;
    ms[4].method = 99;
    ms[5].flags = 0x0800;
    std::string path = zrtest::scratch_dir() + "/SFX.EXE";
    zrtest::write_file(path, "MZ" + std::string(2000, '\0') +
                                 archive(ms, {.comment = std::string(65535, 'c')}));
    auto r = zrun(path, "dump\nkey Esc\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto& d = r.dumps[0];
    EXPECT_EQ(
        d.row(2),
        glyphs(
            " \xFF"
            "NOW.TXT             100 12-13-26  0:05a    a A-Ver 2                         \x1E"));
    EXPECT_EQ(
        d.row(3),
        glyphs(
            " \xFF"
            "SAME12CHARSXX-\xAF     100  1-01-99  0:05a    a A-Ver 2                         \xB0"));
    EXPECT_EQ(d.row(4), d.row(3)); // the same as far as the field goes
    EXPECT_EQ(
        d.row(5),
        glyphs(
            " \xFF"
            "PACKED.BZ2          100  1-01-99  0:05a    a BZip2                           \xB0"));
    EXPECT_EQ(
        d.row(6),
        glyphs(
            " \xFF"
            "SECRET.AES          100  1-01-99  0:05a    a AES                             \xB0"));
    // Flagged UTF-8: its own characters, the wide one in two cells.
    EXPECT_EQ(d.row(7),
              glyphs(" \xFF") + "caf\u00E9 \u65E5.txt    " +
                  glyphs("     100  1-01-99  0:05a    a A-Ver 2                         \xB0"));
    EXPECT_EQ(
        d.row(8),
        glyphs(
            " \xFF"
            "IN.TXT              100  1-01-99  0:05a    a A-Ver 2    dddddddddddddddddd\xAF  \xB0"));
}

// Names flagged UTF-8 show their characters in every code page; the
// others are bytes of the code page in use, 437 when none is chosen.
TEST(ListScreen, NamesInTheirCodePage) {
    std::vector<MEMBER_SPEC> ms = {
        member("\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82/"
               "\xD0\xBC\xD0\xB8\xD1\x80.txt"),
        member(std::string(8, 'x') + "\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5.txt"),
        member("\x84\xA8\xE0/\x8F\xE0\xA8\xA2\xA5\xE2\x07.TXT")};
    ms[0].flags = ms[1].flags = 0x0800;
    const std::string zip = write_zip(ms);
    // The unflagged name, in code page 866 "Dir/Privet" with a bell in it:
    // its name and directory fields as each setting shows them.
    struct CASE {
        const char* codepage;
        std::string name, dir;
    };
    const CASE cases[] = {
        {"", glyphs("\x8F\xE0\xA8\xA2\xA5\xE2\x07.TXT    "),
         glyphs("\x84\xA8\xE0" + std::string(16, ' '))},
        {"866", "\u041F\u0440\u0438\u0432\u0435\u0442" + glyphs("\x07") + ".TXT    ",
         "\u0414\u0438\u0440" + std::string(16, ' ')},
        {"850", "\u00C5\u00D3\u00BF\u00F3\u00D1\u00D4" + glyphs("\x07") + ".TXT    ",
         "\u00E4\u00BF\u00D3" + std::string(16, ' ')},
        // Read as UTF-8: E0 A8 A2 is one character, the other bytes their glyphs.
        {"utf-8", "\u00C5\u0A22" + glyphs("\xA5\xE2\x07.TXT      "),
         glyphs("\x84\xA8\xE0" + std::string(16, ' '))},
    };
    for (const CASE& c : cases) {
        const char* cp = c.codepage;
        SCOPED_TRACE(cp);
        auto r = zrun(zip, "dump\nkey Esc\n", {{"ZR_CODEPAGE", cp}});
        ASSERT_EQ(r.status, 0) << r.err;
        const auto& d = r.dumps[0];
        EXPECT_EQ(d.row(2), glyphs(" \xFF") + "\u043C\u0438\u0440.txt        " +
                                glyphs("     100  1-01-99  0:05a    a A-Ver 2    ") +
                                "\u041F\u0440\u0438\u0432\u0435\u0442               " +
                                glyphs("\x1E"));
        // 16 cells for 15: cut before the last wide character, then ».
        EXPECT_TRUE(d.row(3).starts_with(glyphs(" \xFF") + "xxxxxxxx\u65E5\u65E5\u65E5" +
                                         glyphs("\xAF     100")));
        EXPECT_EQ(d.row(4), glyphs(" \xFF") + c.name +
                                glyphs("     100  1-01-99  0:05a    a A-Ver 2    ") + c.dir +
                                glyphs("  \xB0"));
    }
    // A name from another system's archiver.
    const std::string ru =
        std::string(ZR_SOURCE_DIR) + "/../shared/corpus/zip/zip_filename_utf8_ru.zip";
    if (FILE* f = fopen(ru.c_str(), "rb")) {
        fclose(f);
        auto r = zrun(ru, "dump\nkey Esc\n");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(r.dumps[0].row(2).starts_with(glyphs(" \xFF") +
                                                  "\u041F\u0420\u0418\u0412\u0415\u0422 "));
    }
}

TEST(ListScreen, ThousandsOfMembers) {
    for (int n : {2000, 100000}) {
        SCOPED_TRACE(n);
        // Past 65,535 members the count is in a zip64 end record.
        std::string zip = zrtest::scratch_dir() + "/BIG.ZIP";
        zrtest::write_file(zip, n > 65535 ? archive64(members(n)) : archive(members(n)));
        auto r = zrun(
            zip,
            "key End\ndump\ntype F1000\nkey Esc\ndump\nkey Ctrl+Right\nkey End\ndump\nkey Esc\n");
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_EQ(r.dumps.size(), 4u);
        const auto& end = r.dumps[0];
        EXPECT_EQ(end.row(24), list_row("F" + std::to_string(n - 1) + ".TXT", "\x1F"));
        EXPECT_EQ(highlighted_row(end), 24);
        EXPECT_EQ(thumb_row(end), 23);
        // The search finds the member and puts it on top.
        EXPECT_EQ(name_on(r.dumps[1], 2), "F1000.TXT");
        EXPECT_EQ(highlighted_row(r.dumps[1]), 2);
        // Mark all reaches the last member.
        EXPECT_EQ(r.dumps[2].row(23), list_row("F" + std::to_string(n - 2) + ".TXT", "\xB0", true));
    }
}

TEST(Mouse, ClicksOnLinesAndTheKeyBar) {
    std::string zip = write_zip(members(5));
    auto r =
        zrun(zip, click(30, 4) + "dump\n" + click(30, 4, "right") + "dump\n" + click(30, 10) +
                      "dump\n" + click(65, 1) + "dump\n" + click(70, 1) + "dump\n" + click(5, 1));
    ASSERT_EQ(r.status, 0) << r.err;
    // A click on another line moves the highlight only.
    EXPECT_EQ(highlighted_row(r.dumps[0]), 4);
    EXPECT_EQ(r.dumps[0].row(4), list_row("F2.TXT"));
    // Right click on the highlighted line toggles its mark, no advance.
    EXPECT_EQ(r.dumps[1].row(4), list_row("F2.TXT", "\xB0", true));
    EXPECT_EQ(highlighted_row(r.dumps[1]), 4);
    // Below the last member: nothing.
    EXPECT_EQ(highlighted_row(r.dumps[2]), 4);
    // F9 field; the separator at column 70 does nothing; Esc field ends.
    EXPECT_EQ(r.dumps[3].row(1), KEY_BAR_CRC);
    EXPECT_EQ(r.dumps[4].row(1), KEY_BAR_CRC);
    EXPECT_EQ(r.last().event, "exit 0");
}

TEST(Mouse, ScrollBarArrowsTrackAndRepeat) {
    std::string zip = write_zip(members(100));
    auto r = zrun(zip, "mouse 80 24\nmouse 80 24 left\nwait 200\nmouse 80 24\ndump\n"
                       "mouse 80 24\nmouse 80 24 left\nwait 1000\nmouse 80 24\ndump\n" +
                           click(80, 20) + "dump\n" + click(80, 4) + "dump\n" + click(80, 2) +
                           "dump\nkey Esc\n");
    // Held for 200 ms: one step down at once, no repeat yet.
    EXPECT_EQ(highlighted_row(r.dumps[0]), 3);
    // Held 1000 ms: once, then after 9 steps of 40 ms one move every 40 ms.
    int moved = highlighted_row(r.dumps[1]) - 3;
    // (each poll also takes a little virtual time)
    EXPECT_GE(moved, 10);
    EXPECT_LE(moved, 1 + 1 + (1000 - 360) / 40);
    // Track below the thumb: next page; above it: previous page.
    EXPECT_EQ(name_on(r.dumps[2], 2), "F22.TXT");
    EXPECT_EQ(name_on(r.dumps[3], 2), "F0.TXT");
    // Up arrow.
    EXPECT_EQ(highlighted_row(r.dumps[4]), highlighted_row(r.dumps[3]) - 1);
}

TEST(Mouse, ThumbDrag) {
    std::string zip = write_zip(members(100));
    auto r = zrun(
        zip,
        click(80, 3) +
            "dump\n"
            "mouse 80 3\nmouse 80 3 left\nmouse 80 8 left\nmouse 80 12 left\nmouse 80 12\ndump\n"
            "mouse 80 12\nmouse 80 12 left\nmouse 80 23 left\nmouse 80 23\ndump\nkey Esc\n");
    // A click on the thumb at the top moves nothing.
    EXPECT_EQ(name_on(r.dumps[0], 2), "F0.TXT");
    EXPECT_EQ(thumb_row(r.dumps[0]), 3);
    // Dragged to row 12: top (12 - 4) x 77 / 20 = 30; the highlight joins the page.
    const auto& d = r.dumps[1];
    EXPECT_EQ(name_on(d, 2), "F30.TXT");
    EXPECT_EQ(highlighted_row(d), 2);
    EXPECT_EQ(thumb_row(d), 12);
    // To row 23 (rows - 2): top (23 - 4) x 77 / 20 = 73.
    EXPECT_EQ(name_on(r.dumps[2], 2), "F73.TXT");
}

TEST(Mouse, MarkMenuClicks) {
    std::string zip = write_zip(members(3));
    auto r = zrun(zip, click(35, 1) + click(30, 5) + "dump\n" + click(35, 1) + click(30, 2) +
                           click(70, 20) +
                           "dump\n"
                           "key Esc\n");
    // Row 5 is "mark All".
    for (int row = 2; row <= 4; row++) EXPECT_EQ(r.dumps[0].row(row).substr(1, 3), "\xE2\x96\xBA");
    // Row 2 does nothing, a click elsewhere is Escape: the menu closes, marks stay.
    EXPECT_EQ(r.dumps[1].row(3), list_row("F1.TXT", "\xB0", true));
}

TEST(Search, WalkAlphaBetaBig) {
    std::string zip = write_zip({member("ALPHA.TXT"), member("BETA.TXT"), member("BIG.EXE")});
    auto r = zrun(
        zip,
        "key b\ndump\nkey i\ndump\nkey Backspace\ndump\nkey Tab\ndump\nkey Tab\ndump\nkey Esc\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto& b = r.dumps[0];
    EXPECT_EQ(highlighted_row(b), 3);
    // The box over the key bar and the list: frame 44-80, rows 1-9.
    std::string left = "Esc EXIT \xB3\x11\xC4\xC4\xD9 VIEW\xB3"
                       "F2 DELETE\xB3"
                       "F6 MARK  \xB3"
                       "F7 ";
    EXPECT_EQ(b.row(1), glyphs(left + "\xDA" + std::string(35, '\xC4') + "\xBF"));
    auto right = [&](int row) { return b.row(row).substr(b.row(row).find("\xE2\x94\x82")); };
    EXPECT_EQ(right(2), glyphs("\xB3             File Search           \xB3"));
    EXPECT_EQ(right(4), glyphs("\xB3             b                     \xB3"));
    EXPECT_EQ(right(6), glyphs("\xB3 [ Press Non Alpha Key To Cancel ] \xB3"));
    EXPECT_EQ(right(8), glyphs("\xB3 [ Press TAB Key For Next Match  ] \xB3"));
    EXPECT_EQ(b.row(9), glyphs(std::string(43, ' ') + "\xC0" + std::string(35, '\xC4') + "\xD9"));
    EXPECT_EQ(b.attr_at(58, 4), 31); // the typed text
    EXPECT_EQ(b.attr_at(69, 4), 31); // and its twelve columns
    EXPECT_EQ(b.attr_at(70, 4), 112);
    EXPECT_EQ(b.attr_at(46, 6), 79); // prompts in the alert colour
    EXPECT_EQ(b.attr_at(45, 3), 112);
    EXPECT_EQ(b.attr_at(44, 1), 113); // frame
    EXPECT_EQ(b.cursor_shape, "normal");
    EXPECT_EQ(b.cursor_col, 59);
    EXPECT_EQ(b.cursor_row, 4);
    EXPECT_EQ(highlighted_row(r.dumps[1]), 4); // bi: BIG.EXE
    EXPECT_NE(r.dumps[1].row(4).find("bi "), std::string::npos);
    EXPECT_EQ(highlighted_row(r.dumps[2]), 3); // b: BETA again
    EXPECT_EQ(highlighted_row(r.dumps[3]), 4); // Tab: BIG
    // A further Tab finds nothing: the search ends, the box is gone.
    const auto& e = r.dumps[4];
    EXPECT_EQ(highlighted_row(e), 4);
    EXPECT_EQ(e.row(1), KEY_BAR_DIR);
    EXPECT_EQ(e.cursor_shape, "hidden");
}

TEST(Search, EndsOnOtherKeysAndAfterTwelveCharacters) {
    std::string zip = write_zip({member("ALPHA.TXT"), member("ABCDEFGH.IJK"), member("KAPPA")});
    // Upper-case K continues; Enter ends without viewing; no match changes nothing.
    auto r = zrun(
        zip, "key K\ndump\nkey Enter\ndump\ntype zz\ndump\ntype abcdefgh.ijk\ndump\nkey Esc\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(highlighted_row(r.dumps[0]), 4);
    EXPECT_NE(r.dumps[0].row(4).find("K "), std::string::npos);
    EXPECT_EQ(r.dumps[1].row(1), KEY_BAR_DIR);
    EXPECT_EQ(highlighted_row(r.dumps[1]), 4);
    EXPECT_EQ(r.dumps[2].row(1), KEY_BAR_DIR);
    EXPECT_EQ(highlighted_row(r.dumps[2]), 4);
    // Twelve characters close the box and end the search.
    EXPECT_EQ(r.dumps[3].row(1), KEY_BAR_DIR);
    EXPECT_EQ(highlighted_row(r.dumps[3]), 3);
    EXPECT_EQ(r.last().event, "exit 0");
}

TEST(Search, MouseInTheBox) {
    std::string zip = write_zip({member("BETA.TXT"), member("BIG.EXE")});
    auto r = zrun(zip, "key b\n" + click(50, 8) + "dump\n" + click(50, 3) + "dump\nkey Esc\n");
    EXPECT_EQ(highlighted_row(r.dumps[0]), 3); // Tab: next match
    EXPECT_EQ(r.dumps[1].row(1), KEY_BAR_DIR); // elsewhere: Escape
}

TEST(MessageBox, FatalCodesAtStart) {
    std::string d = zrtest::scratch_dir();
    zrtest::write_file(d + "/empty.zip", archive({}, {}));
    zrtest::write_file(d + "/text.zip", std::string(500, 't'));
    struct CASE {
        std::string path, message;
    } cases[] = {
        {d + "/missing.zip", "  Unable to read Zip file.  "},
        {d + "/text.zip", "This does not appear to be a Zip file."},
        {d + "/empty.zip", "Zip file doesn't contain any compressed files."},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.message);
        auto r = zrtest::run("zrzip", {c.path}, "key a\n");
        EXPECT_EQ(r.status, 255);
        const auto& s = r.last();
        int L = int(c.message.size()) + 8, x1 = (80 - L) / 2, x2 = (L + 80) / 2;
        EXPECT_EQ(s.row(5), glyphs(std::string(size_t(x1 - 1), ' ') + "\xDA" +
                                   std::string(size_t(x2 - x1 - 1), '\xC4') + "\xBF" +
                                   std::string(size_t(80 - x2), ' ')));
        EXPECT_EQ(s.row(7), glyphs(std::string(size_t(x1 - 1), ' ') + "\xB3   " + c.message +
                                   std::string(size_t(x2 - x1 - 4 - int(c.message.size())), ' ') +
                                   "\xB3" + std::string(size_t(80 - x2), ' ')));
        EXPECT_NE(s.row(9).find("[ Press Any Key To Continue ]"), std::string::npos);
        EXPECT_EQ(s.attr_at(x1 + (L - 28) / 2, 9), 79);
        EXPECT_EQ(s.attr_at(x1, 5), 113);
        EXPECT_EQ(s.attr_at(x2 + 2, 12), 8);
        EXPECT_EQ(s.attr_at(x2 + 3, 12), 7);
        EXPECT_EQ(s.attr_at(1, 1), 7);
        EXPECT_EQ(s.cursor_shape, "normal");
        EXPECT_NE(r.err.find(c.path), std::string::npos);
    }
    // The 28-character message: frame 22-58, shadow to column 60 and row 12.
    auto r = zrtest::run("zrzip", {d + "/missing.zip"}, "key a\n");
    const auto& s = r.last();
    EXPECT_EQ(s.attr_at(22, 5), 113);
    EXPECT_EQ(s.attr_at(58, 11), 113);
    EXPECT_EQ(s.attr_at(60, 12), 8);
    EXPECT_EQ(s.attr_at(59, 6), 8);
    EXPECT_EQ(s.attr_at(61, 12), 7);
}

TEST(Printing, ListOnThePrinter) {
    std::vector<MEMBER_SPEC> ms = members(60);
    std::string zip = write_zip(ms, "PRINT.ZIP");
    std::string out = zrtest::scratch_dir() + "/printer.txt";
    auto r = zrun(zip, "dump\nkey F8\ndump\nkey Alt+P\nkey Esc\n", {{"ZR_PRINTER", out}});
    ASSERT_EQ(r.status, 0) << r.err;
    // The screen comes back as it was.
    EXPECT_EQ(r.dumps[1].text, r.dumps[0].text);
    EXPECT_EQ(r.dumps[1].attr, r.dumps[0].attr);
    std::string heading = zip + "\r\n\n\n";
    std::string want = heading;
    for (int i = 0; i < 60; i++) {
        want += line("F" + std::to_string(i) + ".TXT") + std::string(1, '\0') + "\n\r";
        if (i == 55) want += "\f" + heading;
    }
    want += "\f";
    EXPECT_EQ(zrtest::read_file(out), want + want);
}

TEST(Printing, PrinterNotReady) {
    std::string zip = write_zip(members(3));
    auto r = zrun(zip, "dump\nkey F8\ndump\nkey a\ndump\nkey Esc\n",
                  {{"ZR_PRINTER", "/nonexistent/dir/lpt1"}});
    const auto& b = r.dumps[1];
    EXPECT_NE(b.row(7).find("Unable to print.  Please check printer."), std::string::npos);
    EXPECT_EQ(r.dumps[2].text, r.dumps[0].text);
    EXPECT_EQ(r.dumps[2].attr, r.dumps[0].attr);
}

TEST(Corpus, EveryArchiveListsOrShowsItsMessage) {
    std::string dir = std::string(ZR_SOURCE_DIR) + "/../shared/corpus/zip";
    struct stat st;
    if (stat(dir.c_str(), &st) != 0) dir.clear();
    if (dir.empty()) GTEST_SKIP() << "no shared corpus (../shared/corpus beside the checkout)";
    DIR* dp = opendir(dir.c_str());
    ASSERT_NE(dp, nullptr);
    int n = 0;
    while (dirent* de = readdir(dp)) {
        if (de->d_name[0] == '.') continue;
        std::string path = dir + "/" + de->d_name;
        auto r = zrtest::run("zrzip", {path}, "key End\nkey PgUp\nkey F9\nkey Esc\nkey Esc\n");
        SCOPED_TRACE(path);
        ASSERT_FALSE(r.dumps.empty());
        if (r.status == 0) {
            EXPECT_EQ(r.last().event, "exit 0");
        } else {
            EXPECT_EQ(r.status, 255);
            EXPECT_NE(r.last().row(9).find("[ Press Any Key To Continue ]"), std::string::npos);
        }
        n++;
    }
    closedir(dp);
    EXPECT_GE(n, 72);
}

// A size change keeps the highlighted member, kept on screen; growing fills
// the list down to the last member.
TEST(ListScreen, ResizeKeepsTheHighlightedMember) {
    std::string zip = write_zip(members(100));
    std::string script;
    for (int i = 0; i < 30; i++) script += "key Down\n";
    script +=
        "resize 25\ndump\nkey PgDn\nkey PgUp\ndump\nresize 50\ndump\nkey End\nresize 30\nresize 50\ndump\n"
        "key Esc\n";
    auto r = zrun(zip, script, {{"ZR_ROWS", "40"}});
    ASSERT_GE(r.dumps.size(), 4u);
    struct EXPECT {
        int rows;
        const char* top;
        int highlight;
    } want[] = {{25, "F8.TXT", 24}, {25, "F8.TXT", 24}, {50, "F8.TXT", 24}, {50, "F52.TXT", 49}};
    for (size_t i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        const auto& d = r.dumps[i];
        ASSERT_EQ(d.rows, want[i].rows);
        EXPECT_EQ(d.row(1), KEY_BAR_DIR);
        EXPECT_EQ(name_on(d, 2), want[i].top);
        EXPECT_EQ(highlighted_row(d), want[i].highlight);
        EXPECT_EQ(d.row(d.rows), pad80(zip));
        EXPECT_NE(thumb_row(d), 0);
    }
}
