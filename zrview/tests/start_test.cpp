// The command line, start-up and exit.
#include "zrview_test.h"

#include <algorithm>

using namespace zt;

namespace {

zrtest::RUN run_words(const std::string& path, std::vector<std::string> words,
                      const std::string& script = "",
                      const std::map<std::string, std::string>& env = {}) {
    words.insert(words.begin(), path);
    return zrtest::run("zrview", words, script, env);
}

std::string sample() {
    std::string path = zrtest::scratch_dir() + "/NOTES.TXT";
    zrtest::write_file(path, numbered(40));
    return path;
}

// Colours come from the command line only with exactly five words.
TEST(Start, WordCounts) {
    struct CASE {
        std::vector<std::string> words;
        int heading, text;
    } cases[] = {
        {{}, 112, 31},
        {{"79"}, 112, 31},
        {{"79", "30"}, 112, 31},
        {{"79", "30", "25"}, 79, 30},
        {{"79", "30", "25", "113"}, 112, 31},
        {{"79", "30", "25", "113", "79", "x"}, 112, 31}, // as zrzip starts it
        {{"300", "  +30junk", "25"}, 44, 30},            // low 8 bits; strtol's reading
    };
    std::string path = sample();
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.words));
        auto r = run_words(path, c.words);
        const auto& d = r.last();
        EXPECT_EQ(d.attr[0], attrs(c.heading));
        EXPECT_EQ(d.attr[1], attrs(c.text));
        EXPECT_EQ(d.attr[24], attrs(c.heading));
        EXPECT_EQ(d.row(25), row(path));
    }
}

TEST(Start, MonochromeDefaults) {
    auto r = run_words(sample(), {}, "", {{"ZR_MODE", "7"}});
    EXPECT_EQ(r.last().attr[1], attrs(15));
    EXPECT_EQ(r.last().attr[0], attrs(112));
}

// By hand (file name only) the screen is cleared and the cursor shown on
// exit; started by the lister the last screen stays.
TEST(Start, ExitByWordCount) {
    std::string path = sample();
    for (const char* key : {"Esc", "Enter"}) {
        auto by_hand = run_words(path, {}, std::string("key ") + key + "\n");
        EXPECT_EQ(by_hand.last().event.substr(0, 4), "exit");
        for (int r = 1; r <= 25; r++) {
            EXPECT_EQ(by_hand.last().row(r), row(""));
            EXPECT_EQ(by_hand.last().attr[r - 1], attrs(7));
        }
        EXPECT_EQ(by_hand.last().cursor_shape, "normal");

        auto lister =
            run_words(path, {"112", "31", "25"}, std::string("key PgDn\nkey ") + key + "\n");
        EXPECT_EQ(lister.last().row(2), row("Line 24"));
        EXPECT_EQ(lister.last().cursor_shape, "hidden");
    }
}

TEST(Start, OtherKeysAreIgnored) {
    auto v = view(numbered(40), "dump\nkey a\nkey F3\nkey Ins\nkey Alt+X\nkey Tab\ndump\n");
    EXPECT_EQ(v.run.dumps[1].text, v.run.dumps[0].text);
}

// A file that cannot be opened: the screen is left as it was and one line
// on standard error says why.
TEST(Start, UnopenableFile) {
    std::string dir = zrtest::scratch_dir();
    struct CASE {
        std::string path, reason;
    } cases[] = {
        {dir + "/MISSING.TXT", "No such file or directory"},
        {dir, "Is a directory"},
    };
    for (const auto& c : cases) {
        auto r = run_words(c.path, {"112", "31", "25"}, "key Esc\n");
        ASSERT_FALSE(r.dumps.empty());
        const auto& d = r.last();
        EXPECT_EQ(d.event, "exit 1");
        for (int row_no = 1; row_no <= 25; row_no++) {
            EXPECT_EQ(d.row(row_no), row(""));
            EXPECT_EQ(d.attr[row_no - 1], attrs(7));
        }
        EXPECT_NE(r.err.find(c.path), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

// A long path is cut at the row's end instead of scrolling the screen.
TEST(Start, LongNameStaysOnItsRow) {
    std::string name(100, 'n');
    auto v = view(numbered(40), "", {}, 25, name);
    const auto& d = v.run.last();
    EXPECT_EQ(d.row(1), HEAD_WRAP_ON);
    EXPECT_EQ(d.row(2), row("Line 1"));
    EXPECT_EQ(d.row(25), row(v.path.substr(0, 80)));
}

} // namespace
