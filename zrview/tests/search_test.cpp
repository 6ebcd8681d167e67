// Search: the prompt on the footer row, next and previous, hex bytes,
// matches across block boundaries, and a search Esc stops.
#include "zrview_test.h"
#include "zrview.h"

#include <fcntl.h>
#include <unistd.h>

using namespace zt;

namespace {

constexpr int SELECT = 0x71; // text colour 31 reversed

// LF lines "row 1" .. "row 300"; every 50th says "Needle at N".
std::string needles() {
    std::string s;
    for (int i = 1; i <= 300; i++)
        s += (i % 50 ? "row " : "xx Needle at ") + std::to_string(i) + "\n";
    return s;
}

// Columns (from 1) of row r in the select attribute.
std::vector<int> selected(const zrtest::DUMP& d, int r) {
    std::vector<int> cols;
    for (int c = 1; c <= 80; c++)
        if (d.attr_at(c, r) == SELECT) cols.push_back(c);
    return cols;
}

TEST(Search, ForwardNextPreviousAndNotFound) {
    const std::vector<int> word = {4, 5, 6, 7, 8, 9};
    struct CASE {
        const char* what;
        std::string keys;
        std::string top;         // row 2
        std::vector<int> marked; // columns of row 2 in the select attribute
        std::string footer = "";
    } cases[] = {
        {"first, case folded", "type /NEEDLE\nkey Enter\n", "xx Needle at 50", word},
        {"Ctrl+F", "key Ctrl+F\ntype needle\nkey Enter\n", "xx Needle at 50", word},
        {"next", "type /needle\nkey Enter\ntype n\n", "xx Needle at 100", word},
        {"next twice, previous", "type /needle\nkey Enter\ntype nnN\n", "xx Needle at 100", word},
        {"from the top line on", "key PgDn\nkey PgDn\ntype /needle\nkey Enter\n", "xx Needle at 50",
         word},
        {"previous from the top", "type /needle\nkey Enter\nkey End\ntype N\n", "xx Needle at 250",
         word},
        {"n with nothing yet", "type n\n", "row 1", {}, "Nothing to search for: press / first"},
        {"not found", "key PgDn\ntype /needless\nkey Enter\n", "row 24", {}, "Not found"},
        {"Esc leaves the prompt", "key PgDn\ntype /needle\nkey Esc\n", "row 24", {}, "NAME"},
        {"the old text is kept", "type /needle\nkey Enter\nkey Home\ntype /\nkey Enter\n",
         "xx Needle at 50", word},
        {"the view goes on from the match", "type /needle\nkey Enter\nkey Up\n", "row 49", {}},
        {"the next page from the match", "type /needle\nkey Enter\nkey PgDn\n", "row 73", {}},
        {"pager keys: Space, j, k, G", "type  jjkG\n", "xx Needle at 300", {}},
        {"pager keys: j, b, Space", "type jb \n", "row 24", {}},
        {"pager keys: g", "type  g\n", "row 1", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto v = view(needles(), c.keys + "dump\n");
        ASSERT_FALSE(v.run.dumps.empty());
        const auto& d = v.run.dumps[0];
        EXPECT_EQ(d.row(2), row(c.top));
        EXPECT_EQ(selected(d, 2), c.marked);
        if (!c.footer.empty()) {
            const std::string footer = c.footer == "NAME" ? v.path : c.footer;
            EXPECT_EQ(d.row(25), row(footer));
        }
        EXPECT_EQ(d.attr_at(1, 25), 112);
    }
}

TEST(Search, PromptAndFooter) {
    auto v = view(needles(), "type /abc\ndump\nkey Enter\ndump\ntype j\ndump\ntype q\n");
    const auto& ds = v.run.dumps;
    ASSERT_GE(ds.size(), 3u);
    EXPECT_EQ(ds[0].row(25), row("Search: abc"));
    EXPECT_EQ(ds[0].cursor_col, 12);
    EXPECT_EQ(ds[1].row(25), row("Not found"));
    EXPECT_EQ(ds[2].row(25), row(v.path)); // the next key brings the name back
    EXPECT_EQ(ds[2].row(2), row("row 2"));
    EXPECT_EQ(ds[2].cursor_shape, "hidden");
    EXPECT_EQ(v.run.status, 0); // q left
}

// Two matches on one line: n marks the second without moving the view.
TEST(Search, TwoOnALineAndAcrossLines) {
    std::string file = "aaa\r\nab ab\r\n" + std::string(79, 'x') + "ABCD\r\n";
    auto v = view(
        file,
        "type /ab\nkey Enter\ndump\ntype n\ndump\ntype n\ndump\ntype /xabc\nkey Enter\ndump\n");
    const auto& ds = v.run.dumps;
    ASSERT_GE(ds.size(), 4u);
    EXPECT_EQ(ds[0].row(2), row("ab ab"));
    EXPECT_EQ(selected(ds[0], 2), (std::vector<int>{1, 2}));
    EXPECT_EQ(selected(ds[1], 2), (std::vector<int>{4, 5}));
    EXPECT_EQ(ds[2].row(2), row(std::string(79, 'x') + "A")); // the screen line holding it on top
    EXPECT_EQ(selected(ds[2], 2), (std::vector<int>{80}));
    EXPECT_EQ(selected(ds[2], 3), (std::vector<int>{1}));
    EXPECT_EQ(ds[3].row(2), row(std::string(79, 'x') + "A")); // a match spanning two rows
    EXPECT_EQ(selected(ds[3], 2), (std::vector<int>{79, 80}));
    EXPECT_EQ(selected(ds[3], 3), (std::vector<int>{1, 2}));
}

// Hex mode: byte pairs or text; the row holding the match on top.
TEST(Search, HexBytesAndText) {
    std::string file(5000, '.');
    file.replace(3001, 4, "PK\x03\x04");
    file.replace(4500, 2, "pk");
    auto v = view(file, "key F1\ntype /50 4b 03 04\nkey Enter\ndump\ntype n\ndump\n"
                        "type /pk\nkey Enter\ndump\ntype n\ndump\ntype /50 4\nkey Enter\ndump\n");
    const auto& ds = v.run.dumps;
    ASSERT_GE(ds.size(), 5u);
    EXPECT_EQ(ds[0].row(4).substr(0, 8), "00000BB0");
    EXPECT_EQ(ds[0].row(4).substr(37, 18), "2E 50 4B 03 04 2E ");
    EXPECT_EQ(selected(ds[0], 4),
              (std::vector<int>{41, 42, 44, 45, 47, 48, 50, 51, 74, 75, 76, 77}));
    EXPECT_EQ(ds[1].row(25).substr(0, 9), "Not found");
    EXPECT_EQ(ds[2].row(4).substr(0, 8), "00000BB0"); // text: either case
    EXPECT_EQ(ds[3].row(4).substr(0, 8), "00001190");
    EXPECT_EQ(ds[4].row(25).substr(0, 9), "Not found"); // "4" is no byte pair: text
}

// A match across the 1 MB read blocks and the window's halves is found
// both ways; one at the very end and one at the very start too.
TEST(Search, AcrossBlocks) {
    std::string file((1 << 20) + 4096, '-');
    file.replace((1 << 20) - 3, 6, "needle");
    file.replace(file.size() - 6, 6, "NEEDLE");
    file.replace(0, 6, "needle");
    // A search longer than a block looks at the keys: the waits keep the
    // dumps from being taken by those looks.
    std::string keys = "key F1\ntype /needle\nkey Enter\n";
    for (const char* k : {"n", "n", "N", "N", "N"})
        keys += std::string("wait 100000\ndump\ntype ") + k + "\n";
    auto v = view(file, keys + "wait 100000\ndump\n");
    const auto& ds = v.run.dumps;
    ASSERT_GE(ds.size(), 6u);
    auto offset = [](const zrtest::DUMP& d) {
        return std::stoll(d.row(4).substr(0, 8), nullptr, 16);
    };
    EXPECT_EQ(offset(ds[0]), 0);
    EXPECT_EQ(offset(ds[1]), ((1 << 20) - 3) / 16 * 16);
    EXPECT_EQ(offset(ds[2]), int64_t(file.size() - 6) / 16 * 16);
    EXPECT_EQ(offset(ds[3]), ((1 << 20) - 3) / 16 * 16);
    EXPECT_EQ(offset(ds[4]), 0);
    EXPECT_EQ(ds[5].row(25).substr(0, 9), "Not found");
}

// A gigabyte with one line at its end: found by streaming, and the view
// walks there; Esc stops a search that finds nothing.
TEST(Search, GigabyteSparseFile) {
    std::string path = zrtest::scratch_dir() + "/sparse.txt";
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    const int64_t hole = int64_t(1) << 30;
    const char tail[] = "\nthe needle\n";
    if (ftruncate(fd, hole) != 0 ||
        pwrite(fd, tail, sizeof tail - 1, hole) != ssize_t(sizeof tail - 1)) {
        close(fd);
        GTEST_SKIP() << "no room for a sparse file here";
    }
    close(fd);
    auto r = zrtest::run(
        "zrview", {path, "112", "31", "25"},
        "type /NEEDLE\nkey Enter\nwait 1000000\ndump\nkey Home\ntype /haystack\nkey Enter\n"
        "key Esc\ndump\n");
    unlink(path.c_str());
    ASSERT_GE(r.dumps.size(), 2u);
    EXPECT_EQ(r.dumps[0].row(2), row("the needle"));
    EXPECT_EQ(selected(r.dumps[0], 2), (std::vector<int>{5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(r.dumps[1].row(25).substr(0, 14), "Search stopped");
}

// The matcher against a plain search, on bytes with many near misses.
TEST(Search, MatcherAgreesWithPlainSearch) {
    std::string hay;
    for (int i = 0; i < 5000; i++) hay += "aAbB"[i * 7 % 4] + std::string(i % 3, 'b');
    for (const char* needle : {"ab", "AbB", "bbba", "a", "baab", "bAbbAb"}) {
        SCOPED_TRACE(needle);
        PATTERN p;
        ASSERT_TRUE(parse_pattern(needle, false, p));
        std::string lower_hay = hay, lower = needle;
        for (char& c : lower_hay) c = char(tolower(c));
        for (char& c : lower) c = char(tolower(c));
        for (size_t from = 0; from < 40; from += 7) {
            size_t want = lower_hay.find(lower, from);
            int64_t got =
                match_in(reinterpret_cast<const uint8_t*>(hay.data()), hay.size(), p, from);
            EXPECT_EQ(got, want == std::string::npos ? -1 : int64_t(want));
        }
    }
}

} // namespace
