// zrwp: WordPerfect 5.x documents written byte by byte (and read back by
// libwpd's wpd2text to show they are real), and the corpus documents.
#include "doc_test.h"
#include "wp.h"

using namespace doctest;

namespace {

// A WordPerfect 5.x file: the 16-byte prefix, the document area at 16.
std::string wp_doc(const std::string& body, int minor = 1) {
    return "\xffWPC" + le32(16) + bytes({1, 10, 0, minor, 0, 0, 0, 0}) + body;
}

const std::string HRT = "\n", SRT = "\r";
std::string tab() { return bytes({0xc1, 0x00, 0, 0, 0, 0, 0, 0, 0xc1}); }
std::string centre() { return bytes({0xc1, 0xc0, 0, 0, 0, 0, 0, 0, 0xc1}); }
std::string centre_end() { return bytes({0x83}); }
std::string indent() { return bytes({0xc2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xc2}); }
std::string bold_on() { return bytes({0xc3, 12, 0xc3}); }
std::string bold_off() { return bytes({0xc4, 12, 0xc4}); }
// A variable-length function: code, subfunction, length, data, length, subfunction, code.
std::string variable(int code, const std::string& data) {
    std::string tail = le16(unsigned(data.size() + 4)) + char(1) + char(code);
    return char(code) + std::string(1, 1) + le16(unsigned(data.size() + 4)) + data + tail;
}

std::vector<std::string> shown(const std::string& path, int rows = 25) {
    auto run = view("zrwp", path, "dump\nkey Esc\n", rows);
    EXPECT_EQ(run.dumps.size(), 2u);
    return text_lines(run.dumps.at(0));
}

std::vector<std::string> wpd2text_words(const std::string& path) {
    int status = -1;
    std::string out = output_of({"wpd2text", path}, &status);
    EXPECT_EQ(status, 0) << "wpd2text does not read " << path;
    return words_of(out);
}

} // namespace

TEST(Zrwp, FixturesAreWordPerfectAndTheWordsAgreeWithWpd2text) {
    if (!have("wpd2text")) GTEST_SKIP() << "wpd2text (libwpd-tools) is not installed";
    const std::string bodies[] = {
        "Hello world" + HRT + "second paragraph" + HRT,
        "soft" + SRT + "return and" + SRT + "more" + HRT,
        "Seven77" + tab() + "Tabbed" + HRT + indent() + "indented text" + HRT,
        centre() + "A centred title here" + centre_end() + HRT + "body" + HRT,
        "bold " + bold_on() + "word" + bold_off() + " here" + HRT,
        "before" + variable(0xd1, std::string(20, '\0')) + " after" + HRT,
    };
    for (int minor : {0, 1}) {
        for (const auto& body : bodies) {
            std::string path = fixture("doc.wp", wp_doc(body, minor));
            auto expect = wpd2text_words(path);
            EXPECT_FALSE(expect.empty());
            EXPECT_EQ(words_of(shown(path)), expect) << "WordPerfect 5." << minor;
        }
    }
}

TEST(Zrwp, CorpusDocumentsShowTheWordsWpd2textFinds) {
    if (!have("wpd2text")) GTEST_SKIP() << "wpd2text (libwpd-tools) is not installed";
    for (const char* name : {"WP50.DOC", "WP51.DOC"}) {
        std::string path = corpus_doc(name);
        if (path.empty()) GTEST_SKIP() << "no shared corpus (../shared/corpus beside the checkout)";
        auto lines = shown(path, 60);
        EXPECT_EQ(words_of(lines), wpd2text_words(path)) << name;
        // The title is centred: 36 characters from column 23.
        EXPECT_EQ(lines.at(1), std::string(22, ' ') + "Sluwe Sjaantje sloeg de slome slager")
            << name;
    }
}

TEST(Zrwp, HardAndSoftReturnsEndLinesAHardPageDoesNot) {
    auto lines = shown(fixture("d", wp_doc("one" + HRT + "two" + SRT +
                                           "three\x0c"
                                           "four" +
                                           bytes({11}) + "five")));
    EXPECT_EQ(lines.at(0), "one");
    EXPECT_EQ(lines.at(1), "two");
    EXPECT_EQ(lines.at(2), "threefour");
    EXPECT_EQ(lines.at(3), "five");
    EXPECT_EQ(lines.at(4), "");
}

TEST(Zrwp, FunctionsAreDroppedWhole) {
    auto lines =
        shown(fixture("d", wp_doc("bold " + bold_on() + "word" + bold_off() + " here" + HRT + "a" +
                                  variable(0xd4, "hidden text") + "b" + HRT + "x" +
                                  bytes({0xc0, 'q', 'q', 0xc0}) + "y\x80\x9a\x01z")));
    EXPECT_EQ(lines.at(0), "bold word here");
    EXPECT_EQ(lines.at(1), "ab");
    EXPECT_EQ(lines.at(2), "xyz");
}

TEST(Zrwp, TabsAndIndentsGoToTheNextMultipleOfFive) {
    auto lines =
        shown(fixture("d", wp_doc("Seven77" + tab() + "X" + HRT + indent() + "Y" + tab() + "Z" +
                                  HRT + bytes({0xc1, 0x40, 0, 0, 0, 0, 0, 0, 0xc1}) + "W")));
    EXPECT_EQ(lines.at(0), "Seven77   X"); // X in column 11
    EXPECT_EQ(lines.at(1), "     Y    Z");
    EXPECT_EQ(lines.at(2), "W"); // flags 01: neither tab nor centre
}

TEST(Zrwp, CentredText) {
    std::string title = "Twenty chars title!!";
    ASSERT_EQ(title.size(), 20u);
    std::string wide(100, 'w');
    auto lines =
        shown(fixture("d", wp_doc(centre() + title + centre_end() + HRT + "abc" + centre() +
                                  "Title" + centre_end() + HRT + centre() + wide + centre_end() +
                                  HRT + tab() + centre() + "ab" + centre_end() + "cd" + HRT)));
    EXPECT_EQ(lines.at(0), std::string(30, ' ') + title);   // column 31
    EXPECT_EQ(lines.at(1), "abc");                          // centred text begins a line of its own
    EXPECT_EQ(lines.at(2), std::string(38, ' ') + "Title"); // 40 - 5/2 = 38, column 39
    EXPECT_EQ(lines.at(3), wide.substr(0, 80));             // too wide to centre: left as it stands
    // Centred from the centring column; later text goes on at the old column.
    EXPECT_EQ(lines.at(4), std::string(7, ' ') + "cd" + std::string(30, ' ') + "ab");
}

TEST(Zrwp, ALineOf200CharactersBreaksAt129AndDropsThe130th) {
    std::string text;
    for (int i = 0; i < 200; i++) text += char('A' + i % 26);
    std::string path = fixture("d", wp_doc(text + HRT + "next"));
    auto run = view("zrwp", path, "dump\n" + keys("Right", 50, false) + "dump\nkey Esc\n");
    auto first = text_lines(run.dumps.at(0));
    EXPECT_EQ(first.at(0), text.substr(0, 80));
    EXPECT_EQ(first.at(1), text.substr(130));
    EXPECT_EQ(first.at(2), "next");
    // Scrolled 50 columns: the 129th character, then a blank where the 130th was.
    EXPECT_EQ(text_lines(run.dumps.at(1)).at(0), text.substr(50, 79));
}

TEST(Zrwp, BadHeadersAndCutFunctionsShowWhatThereIs) {
    // Document area past the end of the file.
    std::string past = "\xffWPC" + le32(100000) + bytes({1, 10, 0, 1, 0, 0, 0, 0}) + "text";
    for (const auto& l : shown(fixture("d", past))) EXPECT_EQ(l, "");
    // A file too short to hold the pointer.
    for (const auto& l : shown(fixture("d", "\xffWP"))) EXPECT_EQ(l, "");
    // Functions whose length or closing code lies past the data.
    EXPECT_EQ(shown(fixture("d", wp_doc("kept" + bytes({0xd1, 1, 0xff, 0xff, 'x'})))).at(0),
              "kept");
    EXPECT_EQ(shown(fixture("d", wp_doc("kept" + bytes({0xc3, 'x', 'y'})))).at(0), "kept");
    EXPECT_EQ(shown(fixture("d", wp_doc("kept" + bytes({0xc1, 0xc0})))).at(0), "kept");
}

TEST(Zrwp, ScansStepOverFunctionsAndStopAtTheEnds) {
    std::string body;
    for (int i = 0; i < 60; i++) {
        body += "line " + std::to_string(i) + bold_on() +
                variable(0xd0, std::string(10, char(10))) + HRT;
    }
    std::string path = fixture("d", wp_doc(body));
    auto run = view("zrwp", path,
                    "key Down\ndump\nkey PgDn\ndump\n" + keys("PgDn", 3) + keys("Up", 1) +
                        "key PgUp\ndump\n" + keys("PgUp", 3) + "key Esc\n");
    EXPECT_EQ(text_lines(run.dumps.at(0)).at(0), "line 1");
    EXPECT_EQ(text_lines(run.dumps.at(1)).at(0), "line 24");
    EXPECT_EQ(text_lines(run.dumps.at(2)).at(0), "line 47");
    // The end of the text is on screen: no further moves down.
    EXPECT_EQ(text_lines(run.dumps.at(3)).at(0), "line 47");
    EXPECT_EQ(text_lines(run.dumps.at(4)).at(0), "line 47");
    EXPECT_EQ(text_lines(run.dumps.at(5)).at(0), "line 46");
    EXPECT_EQ(text_lines(run.dumps.at(6)).at(0), "line 23");
    EXPECT_EQ(text_lines(run.dumps.at(7)).at(0), "line 0");
    EXPECT_EQ(text_lines(run.dumps.at(9)).at(0), "line 0");
}

// A screen of more than half a window of file (large functions): the top
// line stays where it was when the window moves on under it.
TEST(Zrwp, ScreensLongerThanHalfAWindowKeepTheirTop) {
    std::string body;
    for (int i = 0; i < 200; i++)
        body += "line " + std::to_string(i) + variable(0xd4, std::string(1000, 'f')) + HRT;
    auto run =
        view("zrwp", fixture("d", wp_doc(body)),
             keys("Down", 1) + keys("PgDn", 3) + keys("Up", 1) + keys("PgUp", 3) + "key Esc\n");
    const char* tops[] = {"line 1",  "line 24", "line 47", "line 70",
                          "line 69", "line 46", "line 23", "line 0"};
    for (int i = 0; i < 8; i++) EXPECT_EQ(text_lines(run.dumps.at(size_t(i))).at(0), tops[i]) << i;
}

TEST(Zrwp, DumpIsEveryPage) {
    std::string body;
    for (int i = 0; i < 50; i++) body += "para " + std::to_string(i) + tab() + "x" + HRT;
    EXPECT_EQ(expect_dump_matches_screens("zrwp", fixture("D.WP", wp_doc(body))), 3);
}
