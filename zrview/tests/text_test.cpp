// Text mode screens: the frame, line breaking, tabs, sideways scrolling.
#include "zrview_test.h"

using namespace zt;

namespace {

TEST(Text, StartScreen) {
    auto v = view(numbered(30), "");
    const auto& d = v.run.last();
    EXPECT_EQ(d.event, "input ended");
    EXPECT_EQ(d.row(1), HEAD_WRAP_ON);
    for (int r = 2; r <= 24; r++) EXPECT_EQ(d.row(r), row("Line " + std::to_string(r - 1)));
    EXPECT_EQ(d.row(25), row(v.path));
    EXPECT_EQ(d.attr[0], attrs(112));
    for (int r = 2; r <= 24; r++) EXPECT_EQ(d.attr[r - 1], attrs(31)) << "row " << r;
    EXPECT_EQ(d.attr[24], attrs(112));
    EXPECT_EQ(d.cursor_shape, "hidden");
    EXPECT_TRUE(d.mouse_shown);
}

// Only CR ends a line: LF-only text runs on to the wrap column.
TEST(Text, LineBreaking) {
    std::string lf, plain; // LF every 13 characters
    for (int i = 0; i < 600; i++) {
        char c = char('A' + i % 26);
        lf += c;
        plain += c;
        if (i % 13 == 12) lf += '\n';
    }
    std::string crlf; // CR LF lines of 100 columns
    for (int i = 0; i < 5; i++) crlf += std::string(100, char('a' + i)) + "\r\n";

    struct CASE {
        const char* what;
        std::string bytes, keys;
        std::vector<std::string> rows; // rows 2 onward
    } cases[] = {
        {"LF only, wrap on",
         lf,
         "",
         {plain.substr(0, 13), plain.substr(13, 13), plain.substr(26, 13)}},
        {"LF only, wrap off", lf, "key F2\n", {plain.substr(0, 13), plain.substr(13, 13)}},
        {"CR only", "one\rtwo\r\rthree", "", {"one", "two", "", "three", ""}},
        {"mixed", "a\r\nb\nc\rd\n\ne\r\n\nf", "", {"a", "b", "c", "d", "", "e", "", "f", ""}},
        {"LF after a full line",
         std::string(80, 'x') + "\ny\r\n",
         "",
         {std::string(80, 'x'), "", "y"}},
        {"LF after a full line, CR LF",
         std::string(80, 'x') + "\r\ny\r\n",
         "",
         {std::string(80, 'x'), "", "y"}},
        {"CR LF, wrap on",
         crlf,
         "",
         {std::string(80, 'a'), std::string(20, 'a'), std::string(80, 'b'), std::string(20, 'b')}},
        {"CR LF, wrap off",
         crlf,
         "key F2\n",
         {std::string(80, 'a'), std::string(80, 'b'), std::string(80, 'c')}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto v = view(c.bytes, c.keys);
        const auto& d = v.run.last();
        for (size_t i = 0; i < c.rows.size(); i++)
            EXPECT_EQ(d.row(int(i) + 2), row(c.rows[i])) << "row " << i + 2;
    }
}

TEST(Text, WrapLabelFollowsF2) {
    auto v = view(numbered(40), "key PgDn\nkey F2\ndump\nkey F2\ndump\n");
    ASSERT_GE(v.run.dumps.size(), 2u);
    EXPECT_EQ(v.run.dumps[0].row(1), HEAD_WRAP_OFF);
    EXPECT_EQ(v.run.dumps[0].row(2), row("Line 1")); // F2 goes Home
    EXPECT_EQ(v.run.dumps[1].row(1), HEAD_WRAP_ON);
    EXPECT_EQ(v.run.dumps[0].attr[0], attrs(112));
}

// Wrap off, one 200-column line: columns 1-150 on one row, 151-200 on the
// next; Right moves both by 8, Left back, not below column 1.
TEST(Text, WideLineScrollsSideways) {
    std::string line;
    for (int i = 0; i < 200; i++) line += char('!' + i % 90);
    auto v =
        view(line + "\r\nnext\r\n",
             "key F2\ndump\nkey Right\ndump\nkey Right\nkey Left\ndump\nkey Left\nkey Left\ndump\n"
             "key F2\nkey Right\ndump\n");
    const auto& ds = v.run.dumps;
    ASSERT_GE(ds.size(), 5u);
    EXPECT_EQ(ds[0].row(2), row(line.substr(0, 80)));
    EXPECT_EQ(ds[0].row(3), row(line.substr(150, 50)));
    EXPECT_EQ(ds[0].row(4), row("next"));
    EXPECT_EQ(ds[1].row(2), row(line.substr(8, 80)));
    EXPECT_EQ(ds[1].row(3), row(line.substr(158, 42)));
    EXPECT_EQ(ds[1].row(4), row(""));
    EXPECT_EQ(ds[2].row(2), row(line.substr(8, 80)));
    EXPECT_EQ(ds[3].row(2), row(line.substr(0, 80)));
    // Wrap on: Right does nothing.
    EXPECT_EQ(ds[4].row(2), row(line.substr(0, 80)));
    EXPECT_EQ(ds[4].row(3), row(line.substr(80, 80)));
}

TEST(Text, TabsControlsAndHighBytes) {
    const char raw[] = "a\tb\r\nabc\tX\r\nabcd\te\r\n\t\tx\r\n\x01\x10\x1a\xb3\xff|\0|\x7f\r\n";
    std::string bytes(raw, sizeof raw - 1);
    auto v = view(bytes, "");
    const auto& d = v.run.last();
    EXPECT_EQ(d.row(2), row("a   b"));
    EXPECT_EQ(d.row(3), row("abc X"));
    EXPECT_EQ(d.row(4), row("abcd    e"));
    EXPECT_EQ(d.row(5), row("        x"));
    EXPECT_EQ(d.row(6), zrtest::pad80("☺►→│\u00a0| |⌂"));
}

} // namespace

// --dump: the text rows of every page PgDn shows, at the rows given.
TEST(ZrviewDump, EveryPageAtTheRowsGiven) {
    std::string script = "dump\n";
    for (int k = 0; k < 8; k++) script += "key PgDn\ndump\n";
    script += "key Esc\n";
    for (int rows : {25, 12}) {
        zt::VIEWED v = zt::view(zt::numbered(50) + "tab\there\x01", script, {}, rows);
        ASSERT_EQ(v.run.status, 0) << v.run.err;
        std::string expect;
        for (size_t k = 0; k < v.run.dumps.size() && v.run.dumps[k].event == "dump"; k++) {
            if (k > 0 && v.run.dumps[k].text == v.run.dumps[k - 1].text) break;
            for (std::string line : zt::text_area(v.run.dumps[k])) {
                line.erase(line.find_last_not_of(' ') + 1);
                expect += line + "\n";
            }
        }
        std::string out = zrtest::scratch_dir() + "/out";
        std::string cmd = zrtest::bin("zrview") + " --dump '" + v.path + "' 112 31 " +
                          std::to_string(rows) + " > " + out;
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        EXPECT_EQ(zrtest::read_file(out), expect) << rows;
    }
}
