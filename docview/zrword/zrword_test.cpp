// zrword: Word for DOS and Word for Windows documents written byte by byte,
// and the corpus document NEWSSLID.DOC.
#include "doc_test.h"
#include "word.h"

using namespace doctest;

namespace {

// Word for DOS: 128-byte header, text end at offset 14.
std::string dos_doc(const std::string& text, int64_t end = -1) {
    std::string h = bytes({0x31, 0xbe, 0, 0}) + std::string(10, '\0');
    h += le32(uint32_t(end < 0 ? 128 + int64_t(text.size()) : end));
    h.resize(128, '\0');
    return h + text;
}

// Word for Windows 2.0 (or 1.x): 384-byte header, text end at offset 28.
std::string win_doc(const std::string& text, const std::string& after = "", bool v1 = false) {
    std::string h = v1 ? bytes({0x9b, 0xa5, 0x21, 0}) : bytes({0xdb, 0xa5, 0x2d, 0});
    h.resize(28, '\0');
    h += le32(uint32_t(384 + text.size()));
    h.resize(100, '\0');
    h += "HEADER BYTES";
    h.resize(384, '\0');
    return h + text + after;
}

std::vector<std::string> shown(const std::string& content, int rows = 25) {
    auto run = view("zrword", fixture("doc", content), "dump\nkey Esc\n", rows);
    EXPECT_EQ(run.dumps.size(), 2u);
    return text_lines(run.dumps.at(0));
}

std::string numbered(int n, const char* eol = "\r\n") {
    std::string s;
    char line[32];
    for (int i = 0; i < n; i++) {
        snprintf(line, sizeof line, "line %05d%s", i, eol);
        s += line;
    }
    return s;
}

std::string top_line(const zrtest::DUMP& d) { return text_lines(d).at(0); }

} // namespace

TEST(Zrword, HeadersSayWhereTheTextIs) {
    // Word for Windows 2.0 and 1.x: from 384 to the position at offset 28.
    for (bool v1 : {false, true}) {
        auto lines = shown(win_doc("Body text", " TRAILER", v1));
        EXPECT_EQ(lines.at(0), "Body text");
        EXPECT_EQ(lines.at(1), "");
    }
    // Word for DOS: from 128 to the position at offset 14.
    auto lines = shown(dos_doc("Dos text") + " TRAILER");
    EXPECT_EQ(lines.at(0), "Dos text");
    EXPECT_EQ(lines.at(1), "");
    // A header shorter than 32 bytes is read as Word for DOS: no text.
    for (const auto& l : shown(bytes({0xdb, 0xa5, 0x2d, 0, 'a', 'b'}))) EXPECT_EQ(l, "");
}

TEST(Zrword, ParagraphEnds) {
    auto dos = shown(dos_doc("first para\r\nsecond\r\nthird\x0b"
                             "fourth\x0c"
                             "fifth\x0e"
                             "sixth"));
    EXPECT_EQ(dos.at(0), "first para");
    EXPECT_EQ(dos.at(1), "second");
    EXPECT_EQ(dos.at(2), "third");
    EXPECT_EQ(dos.at(3), "fourth");
    EXPECT_EQ(dos.at(4), "fifth");
    EXPECT_EQ(dos.at(5), "sixth");
    // A paragraph mark 13 alone breaks nothing: the paragraphs run on.
    auto win = shown(win_doc("one.\rtwo.\rthree"));
    EXPECT_EQ(win.at(0), "one.two.three");
    EXPECT_EQ(win.at(1), "");
}

TEST(Zrword, FieldsShowOnlyTheirResult) {
    auto lines = shown(win_doc("page \x13 PAGE \\* roman \x14"
                               "iv\x15 end\r\n"
                               "\x13SYMBOL 183 \\f \"Symbol\"\x15\tbullet\r\n"
                               "\x13IF \x13MERGEFIELD x\x14X\x15 = 1 \"a\" \"b\"\x14"
                               "b\x15!\r\n"
                               "tab\tstop \x01\x07\x10\x1f\xff"
                               "drops\r\n"));
    EXPECT_EQ(lines.at(0), "page iv end");
    EXPECT_EQ(lines.at(1), "        bullet"); // a field without a result shows nothing
    EXPECT_EQ(lines.at(2), "b!");             // nested fields stay in the instructions
    EXPECT_EQ(lines.at(3), "tab     stop drops");
}

TEST(Zrword, AFieldRunningToTheTextEndShowsNothingOfIt) {
    auto lines = shown(win_doc("shown\r\n\x13 no end", "\x14 past the end"));
    EXPECT_EQ(lines.at(0), "shown");
    EXPECT_EQ(lines.at(1), "");
}

TEST(Zrword, LongLinesBreakAt79Columns) {
    std::string letters;
    for (int i = 0; i < 100; i++) letters += char('a' + i % 26);
    std::string sentence =
        "The quick brown fox jumps over the lazy dog and keeps running far beyond the seventy-nine column mark.";
    auto lines = shown(
        dos_doc(letters + "\r\n" + sentence + "\r\n" + std::string(70, 'x') + " well-known-words"));
    EXPECT_EQ(lines.at(0), letters.substr(0, 79));
    EXPECT_EQ(lines.at(1), letters.substr(79));
    // After the last space that fits; the broken word starts the next line.
    EXPECT_EQ(lines.at(2),
              "The quick brown fox jumps over the lazy dog and keeps running far beyond the");
    EXPECT_EQ(lines.at(3), "seventy-nine column mark.");
    // Or after a hyphen.
    EXPECT_EQ(lines.at(4), std::string(70, 'x') + " well-");
    EXPECT_EQ(lines.at(5), "known-words");
}

TEST(Zrword, TextEndPastTheEndOfTheFileShowsOnlyTheBytesThere) {
    auto run = view("zrword", fixture("doc", dos_doc("only this\r\nand this", 100000)),
                    "dump\nkey PgDn\ndump\nkey Down\ndump\nkey Esc\n");
    for (int i = 0; i < 3; i++) {
        auto lines = text_lines(run.dumps.at(i));
        EXPECT_EQ(lines.at(0), "only this");
        EXPECT_EQ(lines.at(1), "and this");
        for (size_t r = 2; r < lines.size(); r++) EXPECT_EQ(lines[r], "");
    }
}

TEST(Zrword, LineTableKeys) {
    std::string path = fixture("doc", dos_doc(numbered(100)));
    auto run = view("zrword", path,
                    "key Down\ndump\nkey Up\ndump\nkey Up\ndump\n"                 // 0-2
                    "key PgDn\ndump\nkey PgDn\ndump\nkey PgUp\ndump\n"             // 3-5
                    "key PgDn\nkey PgDn\nkey PgDn\ndump\nkey PgDn\ndump\n"         // 6-7
                    "key Down\ndump\nkey Left\nkey End\nkey F1\ndump\nkey Esc\n"); // 8-9
    EXPECT_EQ(top_line(run.dumps.at(0)), "line 00001");
    EXPECT_EQ(top_line(run.dumps.at(1)), "line 00000");
    EXPECT_EQ(top_line(run.dumps.at(2)), "line 00000"); // Up at the top: the first screen again
    EXPECT_EQ(top_line(run.dumps.at(3)), "line 00023");
    EXPECT_EQ(top_line(run.dumps.at(4)), "line 00046");
    EXPECT_EQ(top_line(run.dumps.at(5)), "line 00022"); // back 24 lines, one more than a screen
    EXPECT_EQ(top_line(run.dumps.at(6)), "line 00091");
    EXPECT_EQ(text_lines(run.dumps.at(6)).at(8), "line 00099");
    EXPECT_EQ(text_lines(run.dumps.at(6)).at(9), ""); // the text ends
    EXPECT_EQ(top_line(run.dumps.at(7)), "line 00091");
    EXPECT_EQ(top_line(run.dumps.at(8)), "line 00091");
    EXPECT_EQ(top_line(run.dumps.at(9)), "line 00091");
}

TEST(Zrword, PgDnOnFiftyRowsMovesAWholeScreen) {
    std::string path = fixture("doc", dos_doc(numbered(200)));
    auto run =
        view("zrword", path, "key PgDn\ndump\nkey Down\ndump\nkey Up\nkey Up\ndump\nkey Esc\n", 50);
    EXPECT_EQ(top_line(run.dumps.at(0)), "line 00048");
    EXPECT_EQ(top_line(run.dumps.at(1)), "line 00049");
    EXPECT_EQ(top_line(run.dumps.at(2)), "line 00047");
    EXPECT_EQ(rtrim(run.dumps.at(2).row(50)), path);
}

TEST(Zrword, DocumentsOfMoreThan16000LinesPageToTheirEnd) {
    std::string path = fixture("doc", dos_doc(numbered(17000)));
    auto run =
        view("zrword", path,
             keys("PgDn", 90, false) + "dump\n" + keys("PgUp", 2, false) + "dump\nkey Esc\n", 200);
    auto end = text_lines(run.dumps.at(0));
    EXPECT_EQ(end.at(16999 % 198), "line 16999");
    EXPECT_EQ(top_line(run.dumps.at(1)), "line " + std::to_string(16830 - 2 * 199));
}

TEST(Zrword, WindowMovesKeepLinesWhole) {
    // 150,000 bytes of text: the window moves forward and back many times.
    std::string text = numbered(10000);
    auto run =
        view("zrword", fixture("doc", dos_doc(text)),
             keys("PgDn", 300, false) + "dump\n" + keys("Down", 5, false) + "dump\n" +
                 keys("PgUp", 150, false) + "dump\n" + keys("Up", 10, false) + "dump\nkey Esc\n");
    EXPECT_EQ(top_line(run.dumps.at(0)), "line 06900");
    EXPECT_EQ(top_line(run.dumps.at(1)), "line 06905");
    EXPECT_EQ(top_line(run.dumps.at(2)), "line 03305");
    EXPECT_EQ(top_line(run.dumps.at(3)), "line 03295");
    for (const auto& d : run.dumps)
        for (const auto& l : text_lines(d)) EXPECT_TRUE(l.empty() || l.rfind("line ", 0) == 0) << l;
}

TEST(Zrword, NewsSlidesFromTheCorpus) {
    std::string path = corpus_doc("NEWSSLID.DOC");
    if (path.empty()) GTEST_SKIP() << "no shared corpus (../shared/corpus beside the checkout)";
    auto run = view("zrword", path, "dump\n" + keys("PgDn", 20, false) + "dump\nkey Esc\n");
    auto lines = text_lines(run.dumps.at(0));
    EXPECT_EQ(lines.at(0), "Introduction to NEWS");
    EXPECT_EQ(lines.at(1), "for users of MS-DOS and UNIX systems");
    EXPECT_EQ(lines.at(2), "Chris Rusbridge, University of Dundee");
    EXPECT_EQ(lines.at(3), "Outline");
    EXPECT_EQ(lines.at(4), "");
    EXPECT_EQ(lines.at(5), "        What is USENET NEWS");
    EXPECT_EQ(lines.at(9), "        Brief exploration");
    // The last screen: the text ends with page-number fields showing their result.
    auto last = text_lines(run.dumps.at(1));
    bool nine = false;
    for (const auto& l : last) nine = nine || l == "9";
    EXPECT_TRUE(nine);
    for (const auto& l : last) EXPECT_EQ(l.find("PAGE"), std::string::npos) << l;
}

// In-process: the line table and the arithmetic of its keys.
TEST(Zrword, BuildLineStopsAtTheTextEndInProcess) {
    LOADED doc(word_filter, dos_doc("abc\r\ndef"));
    uint8_t cells[80];
    std::fill(cells, cells + 80, ' ');
    word_build_line(*doc.dv, cells);
    EXPECT_EQ(std::string(cells, cells + 3), "abc");
    EXPECT_EQ(doc.dv->window_start + doc.dv->position, 128 + 5);
    word_build_line(*doc.dv, cells);
    EXPECT_TRUE(word_at_end(*doc.dv));
    EXPECT_EQ(doc.dv->reads, 1);
}

TEST(Zrword, TheWordBreakStaysInItsLine) {
    // Ten tabs reach column 80 in ten bytes: the walk back for a space
    // stops at the line's start instead of finding one in the line before.
    auto lines = shown(dos_doc("ab cd\r\n" + std::string(10, '\t') + "x\r\nend"));
    EXPECT_EQ(lines.at(0), "ab cd");
    EXPECT_EQ(lines.at(1), "");
    EXPECT_EQ(lines.at(2), "x");
    EXPECT_EQ(lines.at(3), "end");
}

TEST(Zrword, ScreensLongerThanHalfAWindowPageBothWays) {
    // Every line holds a field of 1,000 bytes of instructions: a screen is
    // 23,000 bytes of file, and the line above it lies before the window.
    std::string text;
    for (int i = 0; i < 200; i++)
        text += "line " + std::to_string(i) + "\x13" + std::string(1000, 'i') + "\x14\x15\r\n";
    auto run = view("zrword", fixture("doc", dos_doc(text)),
                    keys("Down", 1) + keys("PgDn", 3) + keys("Down", 1) + keys("Up", 2) +
                        keys("PgUp", 4) + "key Esc\n");
    const char* tops[] = {"line 1",  "line 24", "line 47", "line 70", "line 71", "line 70",
                          "line 69", "line 45", "line 21", "line 0",  "line 0"};
    for (int i = 0; i < 11; i++) EXPECT_EQ(top_line(run.dumps.at(size_t(i))), tops[i]) << i;
}

TEST(Zrword, DumpIsEveryPage) {
    EXPECT_EQ(expect_dump_matches_screens("zrword", fixture("D.DOC", dos_doc(numbered(60)))), 3);
}

namespace {

// A 2-byte letter, a wide character (U+4E2D), e with a combining acute.
const std::string WIDE = "\xE4\xB8\xAD", E_ACUTE = "e\xCC\x81";
const std::map<std::string, std::string> UTF8 = {{"ZR_CODEPAGE", "utf-8"}};

std::string times(const std::string& s, int n) {
    std::string out;
    while (n-- > 0) out += s;
    return out;
}

} // namespace

// In UTF-8 a line is laid out and broken by cells, never inside a character.
TEST(Zrword, Utf8LinesCountCells) {
    std::string cafes = times("caf\xC3\xA9 ", 20);
    std::string cafe15 = cafes.substr(0, 15 * 6 - 1);
    struct CASE {
        const char* what;
        std::string text;
        std::vector<std::string> rows; // from row 2, trailing blanks dropped
    } cases[] = {
        // An invalid byte (a lead without its rest) is its code page 437 glyph.
        {"characters",
         "Gr\xC3\xBC\xC3\x9F"
         "e " +
             WIDE + " " + E_ACUTE +
             " \xC3"
             "x\r\n",
         {"Grüße 中 " + E_ACUTE + " ├x"}},
        // 39 wide characters fill 78 cells; the 40th would pass column 79.
        {"wide at the break", times(WIDE, 40) + "\r\nz", {times(WIDE, 39), WIDE, "z"}},
        // 79 cells, then a mark: it stays with the cell before it.
        {"mark after column 79",
         std::string(79, 'e') + "\xCC\x81"
                                "z\r\n",
         {std::string(78, 'e') + E_ACUTE, "z"}},
        {"mark starting a line", "\xCC\x81z\r\n", {" \xCC\x81z"}},
        // The word break counts cells: 15 words of five cells (six bytes).
        {"word break", cafes + "\r\n", {cafe15, cafes.substr(15 * 6, 5 * 6 - 1)}},
        {"tab after a wide one", WIDE + "\tx\r\n", {"中      x"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto run = view("zrword", fixture("doc", dos_doc(c.text)), "dump\nkey Esc\n", 25, UTF8);
        auto lines = text_lines(run.dumps.at(0));
        for (size_t i = 0; i < c.rows.size(); i++)
            EXPECT_EQ(lines.at(i), c.rows[i]) << "row " << i + 2;
        EXPECT_EQ(lines.at(c.rows.size()), "");
    }
    // Without a setting each byte is a cell showing its code page 437 glyph.
    auto plain = shown(dos_doc(cases[0].text));
    EXPECT_EQ(plain.at(0), cp("Gr\xC3\xBC\xC3\x9F"
                              "e " +
                              WIDE + " " + E_ACUTE +
                              " \xC3"
                              "x"));
}

// --dump writes what the screens show; a character across the window's
// end is read whole.
TEST(Zrword, Utf8DumpAndTheWindowsEnd) {
    // 16 bytes a line after a 3-byte one: line 2,047's wide character
    // starts on the window's last byte.
    auto doc = [](int lines) {
        std::string text = "a\r\n";
        char number[8];
        for (int i = 0; i < lines; i++) {
            snprintf(number, sizeof number, "%04d ", i);
            text += number + ("\xD0\x9F\xD1\x80\xD0\xB8 " + WIDE + "\r\n");
        }
        return dos_doc(text);
    };
    setenv("ZR_CODEPAGE", "utf-8", 1);
    EXPECT_EQ(expect_dump_matches_screens("zrword", fixture("D.DOC", doc(60))), 3);
    std::string out = output_of({zrtest::bin("zrword"), "--dump", fixture("E.DOC", doc(3000))});
    unsetenv("ZR_CODEPAGE");
    std::istringstream in(out);
    std::string line;
    std::getline(in, line);
    char want[32];
    for (int i = 0; i < 3000; i++) {
        snprintf(want, sizeof want, "%04d При 中", i);
        ASSERT_TRUE(std::getline(in, line));
        ASSERT_EQ(line, want);
    }
}
