// Hex mode: 16 bytes a row on rows 4 .. R-1, its headings and paging.
#include "zrview_test.h"

using namespace zt;

namespace {

std::string all_bytes(int n) {
    std::string s;
    for (int i = 0; i < n; i++) s += char(i % 256);
    return s;
}

// The dump row for the bytes of file at offset off (up to 16 of them).
std::string hex_row(const std::string& file, size_t off) {
    std::string bytes = file.substr(off, 16);
    char head[16];
    snprintf(head, sizeof head, "%08zX     ", off);
    std::string s = head;
    for (unsigned char c : bytes) {
        char two[4];
        snprintf(two, sizeof two, "%02X ", c);
        s += two;
    }
    s.resize(64, ' ');
    return zrtest::pad80(s + zrtest::glyphs(bytes));
}

void expect_hex_screen(const zrtest::DUMP& d, const std::string& file, size_t from, int rows = 25) {
    EXPECT_EQ(d.row(1), HEAD_HEX);
    EXPECT_EQ(d.row(2), row(""));
    EXPECT_EQ(d.row(3), HEX_COLUMNS);
    EXPECT_EQ(d.attr[0], attrs(112));
    EXPECT_EQ(d.attr[1], attrs(31));
    EXPECT_EQ(d.attr[2], attrs(11));
    for (int r = 4; r <= rows - 1; r++) {
        size_t off = from + size_t(r - 4) * 16;
        EXPECT_EQ(d.row(r), off < file.size() ? hex_row(file, off) : row("")) << "row " << r;
        EXPECT_EQ(d.attr[r - 1], attrs(31)) << "row " << r;
    }
}

TEST(Hex, TwentyOneRowsOf16) {
    std::string file = all_bytes(1000);
    auto v = view(file, "key F1\n");
    expect_hex_screen(v.run.last(), file, 0);
    EXPECT_EQ(v.run.last().row(24), hex_row(file, 320)); // 336 bytes in all
}

TEST(Hex, PagingAndTheLastByte) {
    std::string file = all_bytes(1100);
    auto v = view(file, "key F1\nkey PgDn\ndump\nkey PgDn\nkey PgUp\ndump\n"
                        "key PgDn\nkey PgDn\ndump\nkey PgDn\ndump\nkey PgDn\ndump\nkey Home\ndump\n"
                        "key Up\nkey Down\nkey End\nkey Left\nkey Right\ndump\n");
    const auto& ds = v.run.dumps;
    ASSERT_GE(ds.size(), 7u);
    expect_hex_screen(ds[0], file, 336);
    expect_hex_screen(ds[1], file, 304); // 704 back: two rows before the screen before
    expect_hex_screen(ds[2], file, 976); // 976 .. 1099 and the rest blank
    EXPECT_EQ(ds[2].row(11), hex_row(file, 1088));
    expect_hex_screen(ds[3], file, 1099); // the last byte alone
    EXPECT_EQ(ds[3].row(4), hex_row(file, 1099));
    EXPECT_EQ(ds[4].text, ds[3].text);
    expect_hex_screen(ds[5], file, 0);
    EXPECT_EQ(ds[6].text, ds[5].text); // keys hex mode does not use
}

// PgUp moves the window back: after 200 screens forward, 100 back land on
// a row at a multiple of 16 three window moves back, and 300 at the start.
TEST(Hex, PgUpReachesTheStart) {
    std::string file = all_bytes(80000);
    std::string keys = "key F1\n";
    for (int i = 0; i < 200; i++) keys += "key PgDn\n";
    for (int i = 0; i < 300; i++) keys += i == 100 ? "dump\nkey PgUp\n" : "key PgUp\n";
    auto v = view(file, keys + "dump\n");
    const auto& ds = v.run.dumps;
    ASSERT_GE(ds.size(), 2u);
    expect_hex_screen(ds[0], file, 67536 - 704 - 368 * 99);
    expect_hex_screen(ds[1], file, 0);
}

TEST(Hex, ByteThirteenIsNotAControl) {
    std::string file("A\rB\r\n\t\0Z\0\x1b\xff", 11);
    auto v = view(file, "key F1\n");
    const auto& d = v.run.last();
    EXPECT_EQ(d.row(4), hex_row(file, 0));
    EXPECT_EQ(d.row(4).substr(0, 13 + 3 * 5), "00000000     41 0D 42 0D 0A ");
    EXPECT_NE(d.row(4).find("A♪B♪◙○"), std::string::npos) << d.row(4);
}

TEST(Hex, EmptyFile) {
    auto v = view("", "key F1\ndump\nkey PgDn\nkey PgUp\nkey Home\ndump\n");
    for (const auto& d : v.run.dumps) {
        EXPECT_EQ(d.row(1), HEAD_HEX);
        EXPECT_EQ(d.row(3), HEX_COLUMNS);
        for (int r = 4; r <= 24; r++) EXPECT_EQ(d.row(r), row(""));
        EXPECT_EQ(d.row(25), row(v.path));
    }
}

// Hex mode starts at the page on screen (rounded down to 16); F1 again goes
// back to the top in text mode; F2 in hex mode draws the label and restarts
// the dump, the wrap state unchanged.
TEST(Hex, SwitchingModes) {
    std::string file = numbered(100);
    auto v = view(
        file,
        "key PgDn\nkey Down\nkey F1\ndump\nkey F1\ndump\nkey F1\nkey PgDn\nkey F2\ndump\nkey F1\ndump\n");
    const auto& ds = v.run.dumps;
    ASSERT_GE(ds.size(), 4u);
    size_t page1 = file.find("Line 24\r\n");
    expect_hex_screen(ds[0], file, page1 / 16 * 16);
    EXPECT_EQ(ds[1].row(1), HEAD_WRAP_ON);
    EXPECT_EQ(ds[1].row(2), row("Line 1"));
    EXPECT_EQ(ds[2].row(1), HEAD_HEX.substr(0, HEAD_HEX.size() - 20) + "F2 Wrap Off│        ");
    EXPECT_EQ(ds[2].row(4), hex_row(file, 0));
    EXPECT_EQ(ds[3].row(1), HEAD_WRAP_ON);
}

TEST(Hex, FiftyRows) {
    std::string file = all_bytes(2000);
    auto v = view(file, "key F1\ndump\nkey PgDn\nkey PgDn\nkey PgUp\ndump\n", {}, 50);
    const auto& ds = v.run.dumps;
    // 46 rows, 736 bytes a screen; the second PgDn stops on the last byte
    // (1999) and PgUp goes back (50 - 3) x 32 = 1504 bytes from there, down to
    // a multiple of 16.
    expect_hex_screen(ds[0], file, 0, 50);
    expect_hex_screen(ds[1], file, 480, 50); // on a row at a multiple of 16
}

} // namespace
