/*
 * Google Test checks for the console toolkit: cell writes, window scrolling, console output, key
 * names, word parsing, file-name resolution, the sliding file window, code-page decoding of file
 * text and restoring saved cells. The Toolkit fixture sets ZR_CONSOLE to headless and clears
 * ZR_INPUT and ZR_DUMP before calling zr_init, so each fixture test starts from a fresh screen;
 * the other tests call library functions directly.
 */
#include <gtest/gtest.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <string>
#include "conio.h"
#include "keys.h"
#include "video.h"
#include "viewer.h"
#include "cp437.h"
#include <cstring>
#include <vector>

namespace {

class Toolkit : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("ZR_CONSOLE", "headless", 1);
        unsetenv("ZR_INPUT");
        unsetenv("ZR_DUMP");
        // Static storage gives argv a writable char array and keeps these objects alive after
        // SetUp returns.
        static char name[] = "toolkit_test";
        static char* argv[] = {name, nullptr};
        static PROGRAM_DESC self{};
        self.name = name;
        self.help = "";
        zr_init(self, 1, argv);
    }
    // Reads back the glyph bytes of one 80-column row, ignoring attributes.
    static std::string row_text(int y) {
        std::string s;
        for (int x = 1; x <= 80; x++) s += char(cell_at(x, y)[0]);
        return s;
    }
};

TEST_F(Toolkit, PutStWritesExactlyLenCellsAndRunsOn) {
    video.attribute = 31;
    // A length of 0 writes nothing, so cell 1 stays blank.
    put_st(1, 1, "abc", 0);
    EXPECT_EQ(cell_at(1, 1)[0], ' ');
    // A 19-character label written as 20 cells ends with its NUL.
    put_st(61, 1, "F2 Wrap Off\xB3       ", 20);
    // Column 61 plus 20 cells ends at column 80, which gets the string's terminating NUL with the
    // current attribute 31.
    EXPECT_EQ(cell_at(80, 1)[0], 0);
    EXPECT_EQ(cell_at(80, 1)[1], 31);
    // From column 79 two characters fill row 2 and the other two run on to the start of row 3.
    put_st(79, 2, "wxyz", 4);
    EXPECT_EQ(row_text(2).substr(78), "wx");
    EXPECT_EQ(row_text(3).substr(0, 2), "yz");
    // Control codes are written unchanged; nothing lands off the buffer.
    put_st(1, 4, "\r\n\t", 3);
    EXPECT_EQ(cell_at(2, 4)[0], '\n');
    // Row 25 column 80 is the last cell, so only '1' lands; the write at row 0 gives a negative
    // offset and touches nothing.
    put_st(80, 25, "12345", 5);
    put_st(1, 0, "x", 1);
    EXPECT_EQ(cell_at(80, 25)[0], '1');
}

TEST_F(Toolkit, ScrWinScrollsOneLineInsideTheRectangle) {
    for (int y = 1; y <= 25; y++) {
        std::string s(80, char('A' + y - 1));
        put_st(1, y, s.data(), 80);
    }
    video.attribute = 0x1F;
    // Direction 6 deletes the top line of the window over rows 2 to 24: rows 3 to 24 move up one
    // and row 24 is blanked with attribute 0x1F, while rows 1 and 25 lie outside and stay.
    scr_win(6, 1, 1, 2, 80, 24);
    EXPECT_EQ(row_text(1)[0], 'A');
    EXPECT_EQ(row_text(2)[0], 'C');
    EXPECT_EQ(row_text(23)[0], 'X');
    EXPECT_EQ(row_text(24), std::string(80, ' '));
    EXPECT_EQ(cell_at(1, 24)[1], 0x1F);
    EXPECT_EQ(row_text(25)[0], 'Y');
    // scr_win restores the full-screen window, which reads back in these fields as 0 and 24.
    EXPECT_EQ(video.windowx1, 0);
    EXPECT_EQ(video.windowy2, 24);
    // Any other direction inserts a blank line at the window top: rows 2 to 23 move down and row
    // 24 now holds the old row 23.
    scr_win(7, 1, 1, 2, 80, 24);
    EXPECT_EQ(row_text(2), std::string(80, ' '));
    EXPECT_EQ(row_text(3)[0], 'C');
    EXPECT_EQ(row_text(24)[0], 'X');
}

TEST_F(Toolkit, ConsoleOutputWrapsAndScrollsInsideTheWindow) {
    // A 5-by-2 window at columns 10 to 14, rows 5 and 6: eight characters wrap after five, and
    // five more finish row 2 and then force one scroll, leaving the cursor at 4,2.
    con::window(10, 5, 14, 6);
    con::textattr(0x70);
    con::clrscr();
    con::cputs("abcdefgh");
    EXPECT_EQ(row_text(5).substr(9, 5), "abcde");
    EXPECT_EQ(row_text(6).substr(9, 5), "fgh  ");
    con::cputs("ijklm");
    EXPECT_EQ(row_text(5).substr(9, 5), "fghij");
    EXPECT_EQ(row_text(6).substr(9, 5), "klm  ");
    EXPECT_EQ(con::wherex(), 4);
    EXPECT_EQ(con::wherey(), 2);
}

// Each name must give the listed value and store its scan code through the pointer; a and A share
// a scan code, as do Alt+C and Ctrl+C.
TEST(Keys, ValuesAndScanCodes) {
    struct CASE {
        const char* name;
        int value, scan;
    } cases[] = {
        {"F1", 186, 59},
        {"F10", 195, 68},
        {"a", 97, 30},
        {"A", 65, 30},
        {"Home", 198, 71},
        {"PgDn", 208, 81},
        {"Ctrl+Right", 243, 116},
        {"Ctrl+Left", 242, 115},
        {"Alt+X", 172, 45},
        {"Alt+C", 173, 46},
        {"Alt+R", 146, 19},
        {"Enter", 13, 28},
        {"Esc", 27, 1},
        {"Ctrl+C", 3, 46},
        {"+", 43, 13},
        {"Del", 210, 83},
    };
    for (const CASE& c : cases) {
        int scan = -1;
        EXPECT_EQ(key_by_name(c.name, &scan), c.value) << c.name;
        EXPECT_EQ(scan, c.scan) << c.name;
    }
}

// Only the low byte of a leading decimal number is kept: 300 is 256 plus 44, and -1 gives 255;
// leading spaces and a plus sign are accepted, trailing letters ignored, and no digits gives 0.
TEST(Words, ReadLikeTextToLongLowByte) {
    EXPECT_EQ(word_value("300"), 44);
    EXPECT_EQ(word_value("  112"), 112);
    EXPECT_EQ(word_value("-1"), 255);
    EXPECT_EQ(word_value("31abc"), 31);
    EXPECT_EQ(word_value("abc"), 0);
    EXPECT_EQ(word_value("+50"), 50);
}

} // namespace

#include "files.h"

// Each part of the path is matched against the disk without regard to case; a part with no match
// leaves the path as given. Both slash and backslash split names.
TEST(Files, ResolveNameMatchesEveryPartWithoutRegardToCase) {
    std::string dir = "/tmp/zr-files-" + std::to_string(getpid());
    ASSERT_EQ(
        system(("rm -rf " + dir + " && mkdir -p " + dir + "/Pics && touch " + dir + "/Pics/cat.Pcx")
                   .c_str()),
        0);
    EXPECT_EQ(resolve_name(dir + "/PICS/CAT.PCX"), dir + "/Pics/cat.Pcx");
    EXPECT_EQ(resolve_name(dir + "/Pics/cat.Pcx"), dir + "/Pics/cat.Pcx");
    EXPECT_EQ(resolve_name(dir + "/pics/dog.pcx"),
              dir + "/pics/dog.pcx"); // nothing matches: as given
    EXPECT_EQ(base_name("a/b\\c.txt"), "c.txt");
    EXPECT_EQ(dir_name("a/b\\c.txt"), "a/b");
    system(("rm -rf " + dir).c_str());
}

// An 8-byte window over a 10-byte file, moved by half (4). Forward reads bytes 8 and 9 into the
// upper half and zero-fills the rest, returning 2. After the file is truncated to 3 bytes, moving
// back reads "abc" into the lower half, returns 3, leaves the upper half alone and updates the
// length.
TEST(Files, WindowMovesByHalvesAndMeetsAShrunkFile) {
    char dir[] = "/tmp/zr_window_XXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    std::string name = std::string(dir) + "/f";
    FILE* f = fopen(name.c_str(), "wb");
    for (int i = 0; i < 10; i++) fputc('a' + i, f);
    fclose(f);
    int fd = open(name.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    int64_t length = 10, start = 0;
    uint8_t w[8];
    EXPECT_EQ(fill_window(fd, w, 8, 0, &length), 8);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(w), 8), "abcdefgh");
    // Forward: the upper half comes down, the file's end reads as zeros.
    EXPECT_EQ(move_window(fd, w, 4, start, true, &length), 2);
    EXPECT_EQ(start, 4);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(w), 8), std::string("efghij\0\0", 8));
    EXPECT_EQ(length, 10);
    // Back after the file has shrunk to 3 bytes: the length follows it.
    ASSERT_EQ(truncate(name.c_str(), 3), 0);
    EXPECT_EQ(move_window(fd, w, 4, start, false, &length), 3);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(w), 8), std::string("abc\0efgh", 8));
    EXPECT_EQ(length, 3);
    close(fd);

    // A directory is refused with its reason, by both openers.
    FILE_KIND kind;
    // Cleared so the check sees the errno that open_readable sets.
    errno = 0;
    EXPECT_EQ(open_readable(dir, &kind), -1);
    EXPECT_EQ(errno, EISDIR);
    std::string why;
    EXPECT_EQ(open_regular(dir, &why), -1);
    EXPECT_EQ(why, strerror(EISDIR));
    unlink(name.c_str());
    rmdir(dir);
}

#include "codepage.h"
#include "console.h"

namespace {

// What cell x of row 1 shows, as UTF-8.
std::string shown(int x) {
    SCREEN_STATE s = screen_state();
    size_t i = size_t(x - 1);
    const char32_t* code = nullptr;
    // Cells hold glyph and attribute bytes; with no stored text (n is 0) the code page 437 glyph
    // is shown, otherwise the stored code points are encoded.
    int n = cell_text(s, i, code);
    std::string out;
    if (n == 0) out = cp437_utf8(s.cells[i * 2]);
    for (int k = 0; k < n; k++) append_utf8(out, code[k]);
    return out;
}

// put_file must return the bytes consumed and make each cell show the decoded character. In the
// first UTF-8 case 8 bytes fill 6 cells: a wide character takes cells 2 and 3, e and its mark
// share cell 4, the lone lead byte shows its glyph and cell 6 is padding. In the last case only
// one cell is left for a wide character, so 2 bytes are used.
TEST_F(Toolkit, FileTextFollowsTheCodePage) {
    struct CASE {
        const char* codepage;
        const char* bytes;
        std::vector<std::string> cells; // what cells 1.. show
        int used;
    } cases[] = {
        {"437", "\x81\xE1", {"ü", "ß"}, 2},
        {"850", "\x81\xE1\xB3", {"ü", "ß", "│"}, 3},
        {"866", "\x8F\xE0\xA8", {"П", "р", "и"}, 3},
        {"1252", "\x80\x81", {"€", "ü"}, 2}, // 0x81 has no character: its 437 glyph
        {"KOI8-R", "\xF0", {"П"}, 1},
        // UTF-8: a wide character takes two cells, a mark joins its cell,
        // a broken sequence shows its bytes' glyphs.
        {"utf-8",
         "a\xE4\xB8\xAD"
         "e\xCC\x81"
         "\xC3",
         {"a", "中", "", "e\xCC\x81", "├", " "},
         8},
        {"utf-8", "ab\xE4\xB8\xAD", {"a", "b", " "}, 2}, // no room for the wide one
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.codepage);
        codepage_use(codepage_find(c.codepage));
        int width = int(c.cells.size());
        EXPECT_EQ(put_file(1, 1, c.bytes, int(strlen(c.bytes)), width), c.used);
        for (int x = 1; x <= width; x++) EXPECT_EQ(shown(x), c.cells[size_t(x - 1)]) << x;
    }
    // What the program draws itself stays code page 437.
    codepage_use(codepage_find("866"));
    // put_st over the same cell clears its decoded text, so the raw byte shows as code page 437
    // even while 866 is active.
    put_file(1, 1, "\x8F", 1, 1);
    put_st(1, 1, "\x8F", 1);
    EXPECT_EQ(shown(1), "Å");
    // Restores the default so later tests are unaffected.
    codepage_use(CODEPAGE_437);
}

TEST_F(Toolkit, BoxesOverFileTextGiveItBack) {
    codepage_use(codepage_find("866"));
    put_file(1, 1, "\x8F\x8F", 2, 2);
    uint8_t save[4];
    // Saves both cells (4 bytes) before a box corner overwrites them; puttext brings back the
    // decoded character.
    con::gettext(1, 1, 2, 1, save);
    put_st(1, 1, "\xC9\xCD", 2);
    EXPECT_EQ(shown(1), "╔");
    con::puttext(1, 1, 2, 1, save);
    EXPECT_EQ(shown(2), "П");
    codepage_use(CODEPAGE_437);
}

// Lookup accepts a cp prefix, any case and UTF-8 without its hyphen; an unknown or empty name
// gives a negative index.
TEST(CodePage, Names) {
    EXPECT_EQ(codepage_find("cp850"), codepage_find("850"));
    EXPECT_EQ(codepage_find("UTF8"), codepage_index_utf8());
    EXPECT_EQ(codepage_find("koi8-r"), codepage_find("KOI8-R"));
    EXPECT_LT(codepage_find("9999"), 0);
    EXPECT_LT(codepage_find(""), 0);
}

} // namespace
