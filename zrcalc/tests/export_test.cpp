// --csv, --csv=raw and --dump of the real program on small sheets.
#include <gtest/gtest.h>
#include <string>
#include "headless.h"
#include "sheet_loader.h"
#include "wks_writer.h"

namespace {

using wks::fmt;
using wks::WRITER;

struct OUT {
    int status = -1;
    std::string text;
};

OUT export_sheet(const std::string& bytes, const std::vector<std::string>& words,
                 const std::string& name = "SHEET.WK1") {
    std::string dir = zrtest::scratch_dir();
    zrtest::write_file(dir + "/" + name, bytes);
    std::vector<std::string> argv{zrtest::bin("zrcalc")};
    argv.insert(argv.end(), words.begin(), words.end());
    argv.push_back(name);
    OUT o;
    o.text = capture(argv, &o.status, dir);
    return o;
}

// Cells of every kind, a gap row and a gap column; column B is 5 wide.
std::string mixed_sheet() {
    WRITER w;
    w.bof().dimensions(3, 3).window(9).colwidth(1, 5);
    w.label(0, 0, "a,b").label(1, 0, "say \"hi\"", '^').number(3, 0, 0.1, fmt(0, 2));
    w.number(0, 2, 1234567.891, fmt(2, 2)).number(1, 2, 123456.0, fmt(0, 0));
    w.formula(3, 2, 1.0 / 3, fmt(7, 1)).integer(0, 3, -7, fmt(3, 0)).number(1, 3, 35249, fmt(7, 9));
    w.number(3, 3, 3, fmt(7, 0))
        .label(2, 3,
               "\x80"
               "a",
               '\'');
    return w.eof().bytes;
}

TEST(Export, CsvShownAndRaw) {
    struct {
        std::vector<std::string> words;
        std::string out;
    } t[] = {
        // As the grid shows the cells; a number too wide for B keeps its digits.
        {{"--csv"},
         "\"a,b\",\"say \"\"hi\"\"\",,0.10\r\n"
         ",,,\r\n"
         "\"$1,234,567.89\",123456,,0.333333\r\n"
         "-700%,07/03/96,\xC3\x87"
         "a,+++\r\n"},
        // Values: the shortest text that reads back, labels bare, formulas' results.
        {{"--csv=raw"},
         "\"a,b\",\"say \"\"hi\"\"\",,0.1\r\n"
         ",,,\r\n"
         "1234567.891,123456,,0.3333333333333333\r\n"
         "-7,35249,\xC3\x87"
         "a,3\r\n"},
    };
    for (auto& c : t) {
        OUT o = export_sheet(mixed_sheet(), c.words);
        EXPECT_EQ(o.status, 0) << c.words[0];
        EXPECT_EQ(o.text, c.out) << c.words[0];
    }
}

TEST(Export, RefusesWhatItCannotRead) {
    std::string locked = WRITER().bof().password().dimensions(1, 1).number(0, 0, 1).eof().bytes;
    for (const std::string& bytes : {locked, std::string("just some text\n")}) {
        OUT o = export_sheet(bytes, {"--csv"});
        EXPECT_EQ(o.status, 255);
        EXPECT_EQ(o.text, "");
    }
    // A word not known is the usual command line: here, a file that is not there.
    OUT o = export_sheet(mixed_sheet(), {"--csv", "--bogus"});
    EXPECT_EQ(o.status, 255);
}

// --dump gives each page's column letters and grid lines as the screen has them.
TEST(Export, DumpMatchesTheScreens) {
    WRITER w;
    w.bof().dimensions(2, 29).window(9);
    for (int r = 0; r < 30; r++) w.integer(0, r, r).label(1, r, "row" + std::to_string(r));
    std::string bytes = w.eof().bytes;
    OUT o = export_sheet(bytes, {"--dump"});
    ASSERT_EQ(o.status, 0);
    std::string dir = zrtest::scratch_dir();
    zrtest::write_file(dir + "/SHEET.WK1", bytes);
    zrtest::RUN run =
        zrtest::run("zrcalc", {"SHEET.WK1"}, "dump\nkey PgDn\ndump\nkey Esc\n", {}, dir);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(o.text, zrtest::rows_as_lines(run.dumps.at(0), 3, 24) +
                          zrtest::rows_as_lines(run.dumps.at(1), 3, 24));
}

} // namespace

namespace {

// A UTF-8 label: --dump lays it out by cells as the screen does, --csv keeps
// its text; with no setting the dump shows each byte's glyph as before.
TEST(Export, Utf8Labels) {
    const std::string han = "\xE6\xBC\xA2", text = "\xC3\xA9" + han + "e\xCC\x81 over";
    WRITER w;
    w.bof().dimensions(1, 1).window(9).label(0, 0, text).integer(1, 0, 5).eof();
    OUT dump = export_sheet(w.bytes, {"--codepage=utf-8", "--dump"});
    ASSERT_EQ(dump.status, 0);
    // é, the wide character, e with its mark, " over": the nine cells of A.
    EXPECT_NE(dump.text.find("\n1   " + text + "       5\n"), std::string::npos) << dump.text;
    OUT csv = export_sheet(w.bytes, {"--codepage=utf-8", "--csv"});
    EXPECT_EQ(csv.text, text + ",5\r\n");
    OUT plain = export_sheet(w.bytes, {"--dump"});
    EXPECT_NE(plain.text.find("\n1   \xE2\x94\x9C\xE2\x8C\x90"), std::string::npos) << plain.text;
}

} // namespace
