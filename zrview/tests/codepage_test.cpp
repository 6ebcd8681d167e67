// File text in other character sets: UTF-8 lines counted by cells, the
// u switch, the hex column, single-byte code pages.
#include "zrview_test.h"

using namespace zt;

namespace {

const std::map<std::string, std::string> UTF8 = {{"ZR_CODEPAGE", "utf-8"}};

std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// A wide character (U+4E2D), e with a combining acute, an invalid byte.
const std::string WIDE = "\xE4\xB8\xAD";
const std::string E_ACUTE = "e\xCC\x81";

TEST(CodePage, Utf8LinesCountCells) {
    const std::string a79(79, 'a'), a76(76, 'a');
    struct CASE {
        const char* what;
        std::string bytes, keys;
        std::vector<std::string> rows; // rows 2 onward, trailing blanks dropped
    } cases[] = {
        {"characters",
         "Gr\xC3\xBC\xC3\x9F"
         "e " +
             WIDE + E_ACUTE +
             " \xFF\xC3"
             "x\r\n",
         "",
         {"Grüße 中" + E_ACUTE + " \u00A0├x"}},
        // 79 cells and a wide one: it starts the next line.
        {"wide at the wrap", a79 + WIDE + "b\r\n", "", {a79, "中b"}},
        // 80 cells, then a mark: it stays with the cell before.
        {"mark at the wrap",
         std::string(80, 'e') + "\xCC\x81"
                                "z\r\n",
         "",
         {std::string(79, 'e') + E_ACUTE, "z"}},
        {"mark starting a line", "\xCC\x81z\r\n", "", {" \xCC\x81z"}},
        {"tab after a wide one", WIDE + "\tx\r\n", "", {"中  x"}},
        // Sideways by 8: the wide character across the left edge is a blank.
        {"cut by the left edge", "abcdefg" + WIDE + "xy\r\n", "key F2\nkey Right\n", {" xy"}},
        {"cut by the right edge", a76 + "bbb" + WIDE + "\r\n", "key F2\n", {a76 + "bbb"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto v = view(c.bytes, c.keys, UTF8);
        const auto& d = v.run.last();
        for (size_t i = 0; i < c.rows.size(); i++)
            EXPECT_EQ(trimmed(d.row(int(i) + 2)), c.rows[i]) << "row " << i + 2;
    }
}

// A sequence across the window's end, and End's walk agreeing with the
// lines drawn: the last page ends with the file's last line.
TEST(CodePage, Utf8AcrossTheWindow) {
    std::string s;
    for (int i = 0; i < 1200; i++)
        s += "\xD0\x9F\xD1\x80\xD0\xB8 " + WIDE + std::to_string(i) + "\r\n";
    // 32678-byte window: put a wide character across its end.
    std::string cut = std::string(32676, 'a') + WIDE + "END\r\n";
    for (const auto& bytes : {s, cut}) {
        auto v = view(bytes, "key End\ndump\nkey PgUp\nkey PgDn\n", UTF8);
        const auto& end = v.run.dumps[0];
        const auto& again = v.run.last();
        EXPECT_EQ(end.text, again.text);
        const std::string last = bytes == s ? "При 中1199" : "aaaa中END";
        bool found = false;
        for (const auto& r : end.text) found = found || trimmed(r).ends_with(last);
        EXPECT_TRUE(found) << last;
    }
}

// u: UTF-8 for this view and back; the hex column stays code page 437.
TEST(CodePage, SwitchAndHex) {
    const std::string text = "M\xC3\xBCnchen\r\n";
    auto v = view(text, "dump\nkey u\ndump\nkey u\ndump\nkey u\nkey F1\ndump\n");
    const auto& d = v.run.dumps;
    EXPECT_EQ(d[0].row(2), row(text.substr(0, 8)));
    EXPECT_EQ(trimmed(d[1].row(2)), "München");
    EXPECT_EQ(trimmed(d[1].row(25)), "Characters: utf-8");
    for (int r = 1; r < 25; r++) EXPECT_EQ(d[2].row(r), d[0].row(r));
    EXPECT_TRUE(trimmed(d[3].row(4)).ends_with(zrtest::glyphs(text))) << d[3].row(4);
}

// Single-byte code pages: one byte a cell; the same bytes without a
// setting show their code page 437 glyphs.
TEST(CodePage, CountriesCodePages) {
    struct CASE {
        const char* codepage;
        std::string bytes, shown;
    } cases[] = {
        {"850",
         "Gr\x81\xE1"
         "e \xB5",
         "Grüße Á"},
        {"866", "\x8F\xE0\xA8\xA2\xA5\xE2", "Привет"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codepage);
        auto v = view(c.bytes + "\r\n", "", {{"ZR_CODEPAGE", c.codepage}});
        EXPECT_EQ(trimmed(v.run.last().row(2)), c.shown);
        EXPECT_EQ(view(c.bytes + "\r\n", "").run.last().row(2), row(c.bytes));
    }
}

} // namespace
