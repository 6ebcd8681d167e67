// zrstar: WordStar documents written byte by byte.
#include "doc_test.h"
#include "star.h"

using namespace doctest;

namespace {

std::string star_doc(const std::string& text) { return std::string(128, '\0') + text; }

// An extended sequence: 29, length n, n bytes ending in the length and 29.
std::string sequence(int type, const std::string& data = "") {
    std::string body = char(type) + data;
    unsigned n = unsigned(body.size() + 3);
    return char(29) + le16(n) + body + le16(n) + char(29);
}
std::string centring() { return sequence(9, "abcd!"); }

std::vector<std::string> shown(const std::string& content, int rows = 25) {
    auto run = view("zrstar", fixture("doc", content), "dump\nkey Esc\n", rows);
    EXPECT_EQ(run.dumps.size(), 2u);
    return text_lines(run.dumps.at(0));
}

bool shows(const zrtest::RUN& run, const std::string& what) {
    for (const auto& d : run.dumps)
        for (const auto& l : text_lines(d))
            if (l.find(what) != std::string::npos) return true;
    return false;
}

} // namespace

TEST(Zrstar, LineEnds) {
    auto lines = shown(star_doc("one\r\ntwo\x8d\nthree\rfour\x8d"
                                "five\nsix"));
    EXPECT_EQ(lines.at(0), "one");
    EXPECT_EQ(lines.at(1), "two"); // soft return 141 10: one line too
    EXPECT_EQ(lines.at(2), "threefourfive");
    EXPECT_EQ(lines.at(3), "six");
    EXPECT_EQ(lines.at(4), "");
}

TEST(Zrstar, HighBitLettersAreShownAsTheirLetters) {
    // WordStar marks the last letter of a word in a justified paragraph,
    // and writes a soft space as 160.
    auto lines = shown(star_doc("the wor\xe4\xa0 and mor\xe5 text\n"
                                "drop\x01\x07\x0b\x0c\x1b\x1c\x1e\x1f\x7f\x80\x8a\x9f\xff"
                                "ped\n"));
    EXPECT_EQ(lines.at(0), "the word  and more text");
    EXPECT_EQ(lines.at(1), "dropped");
}

TEST(Zrstar, NothingAfterTheFirstEndOfFileMarkShows) {
    auto lines = shown(star_doc("end\x1a more text\nnext line\n"));
    EXPECT_EQ(lines.at(0), "end");
    for (size_t i = 1; i < lines.size(); i++) EXPECT_EQ(lines[i], "");
    // Paging cannot reach what follows the mark either, even when scans and
    // lines count a long line differently (tabs: 8 columns, one byte).
    std::string text;
    for (int i = 0; i < 40; i++) text += "line " + std::to_string(i) + "\r\n";
    text += std::string(300, '\t') + "\x1a";
    for (int i = 0; i < 100; i++) text += "GARBAGE\r\n";
    auto run = view("zrstar", fixture("doc", star_doc(text)),
                    keys("PgDn", 4) + keys("Down", 30) + "key Esc\n");
    EXPECT_FALSE(shows(run, "GARBAGE"));
    EXPECT_TRUE(shows(run, "line 39"));
}

TEST(Zrstar, TabsAreEightColumns) {
    auto lines = shown(star_doc("ab\tc\n\tx\t\ty\n"));
    EXPECT_EQ(lines.at(0), "ab      c"); // c in column 9
    EXPECT_EQ(lines.at(1), "        x               y");
}

TEST(Zrstar, SequencesAreSkippedAndCentringOnesCentre) {
    std::string title = "Twenty chars title!!";
    std::string wide(100, 'w');
    auto lines = shown(star_doc("a" + sequence(5, std::string(20, '\n')) + "b\r\n" + centring() +
                                title + "\r\n" + "ab" + centring() + "cd\r\n" + centring() + wide +
                                "\r\n" + sequence(9, "abcd?") + "not centred\r\n"));
    EXPECT_EQ(lines.at(0), "ab");
    EXPECT_EQ(lines.at(1), std::string(30, ' ') + title); // column 31
    EXPECT_EQ(lines.at(2), "ab" + std::string(37, ' ') + "cd");
    EXPECT_EQ(lines.at(3), wide.substr(0, 80)); // too wide: left as it stands
    EXPECT_EQ(lines.at(4), "not centred");
}

TEST(Zrstar, LongLinesBreakAfter200Columns) {
    std::string text;
    for (int i = 0; i < 250; i++) text += char('A' + i % 26);
    auto run = view("zrstar", fixture("doc", star_doc(text + "\r\nnext")),
                    "dump\n" + keys("Right", 150, false) + "dump\nkey Esc\n");
    auto first = text_lines(run.dumps.at(0));
    EXPECT_EQ(first.at(0), text.substr(0, 80));
    EXPECT_EQ(first.at(1), text.substr(200));
    EXPECT_EQ(first.at(2), "next");
    EXPECT_EQ(text_lines(run.dumps.at(1)).at(0), text.substr(150, 50));
}

TEST(Zrstar, ShortFilesAndCutSequences) {
    for (const auto& l : shown(std::string(128, 'x'))) EXPECT_EQ(l, "");
    for (const auto& l : shown("tiny")) EXPECT_EQ(l, "");
    EXPECT_EQ(shown(star_doc("kept" + bytes({29, 0xff, 0xff, 9, 'x'}))).at(0), "kept");
    EXPECT_EQ(shown(star_doc("kept" + bytes({29, 0x05}))).at(0), "kept");
}

TEST(Zrstar, ScansStepOverSequencesAndStopAtTheEnds) {
    std::string text;
    for (int i = 0; i < 60; i++)
        text += "line " + std::to_string(i) + sequence(3, std::string(10, '\n')) + "\r\n";
    auto run = view("zrstar", fixture("doc", star_doc(text)),
                    "key Down\ndump\nkey PgDn\ndump\n" + keys("PgDn", 3) + keys("Up", 1) +
                        "key PgUp\ndump\n" + keys("PgUp", 3) + "key Esc\n");
    const char* tops[] = {"line 1",  "line 24", "line 47", "line 47", "line 47",
                          "line 46", "line 23", "line 0",  "line 0",  "line 0"};
    for (int i = 0; i < 10; i++) EXPECT_EQ(text_lines(run.dumps.at(size_t(i))).at(0), tops[i]) << i;
}

// A screen of more than half a window of file (long sequences): the top
// line stays where it was when the window moves on under it.
TEST(Zrstar, ScreensLongerThanHalfAWindowKeepTheirTop) {
    std::string text;
    for (int i = 0; i < 200; i++)
        text += "line " + std::to_string(i) + sequence(3, std::string(1000, 's')) + "\r\n";
    auto run =
        view("zrstar", fixture("doc", star_doc(text)),
             keys("Down", 1) + keys("PgDn", 3) + keys("Up", 1) + keys("PgUp", 3) + "key Esc\n");
    const char* tops[] = {"line 1",  "line 24", "line 47", "line 70",
                          "line 69", "line 46", "line 23", "line 0"};
    for (int i = 0; i < 8; i++) EXPECT_EQ(text_lines(run.dumps.at(size_t(i))).at(0), tops[i]) << i;
}

TEST(Zrstar, DumpIsEveryPage) {
    std::string text;
    for (int i = 0; i < 30; i++) text += "star line " + std::to_string(i) + "\r\n";
    EXPECT_EQ(expect_dump_matches_screens("zrstar", fixture("D.WS", star_doc(text))), 2);
}
