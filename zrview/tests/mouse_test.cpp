// Clicks on the heading labels act as their keys; a held button repeats.
#include "zrview_test.h"

using namespace zt;

namespace {

std::string wide_lines(int n) {
    std::string s;
    for (int i = 1; i <= n; i++) {
        std::string l = "Line " + std::to_string(i) + " ";
        while (l.size() < 120) l += char('a' + l.size() % 26);
        s += l + "\r\n";
    }
    return s;
}

// The pointer comes to the label, the button goes down and up.  (Each key
// loop turn first asks chk_rpts whether a button is still held from the
// last click: the line before the press is what that read sees.)
std::string click(int col) {
    std::string c = std::to_string(col);
    return "mouse " + c + " 2\nmouse " + c + " 1 left\nmouse " + c + " 1\n";
}

TEST(Mouse, HeadingZones) {
    const std::string wrap_on = "key PgDn\nkey PgDn\nkey Down\n";
    const std::string wrap_off = "key F2\nkey Right\nkey Right\nkey PgDn\nkey Down\n";
    struct CASE {
        const std::string* setup;
        int col;
        const char* key; // nullptr: the click does nothing
    } cases[] = {
        {&wrap_on, 1, "Esc"},     {&wrap_on, 8, "Esc"},     {&wrap_on, 9, nullptr},
        {&wrap_on, 10, "Up"},     {&wrap_on, 15, "Up"},     {&wrap_on, 16, nullptr},
        {&wrap_on, 17, "Down"},   {&wrap_on, 22, "Down"},   {&wrap_on, 23, nullptr},
        {&wrap_on, 24, "PgUp"},   {&wrap_on, 29, "PgUp"},   {&wrap_on, 30, nullptr},
        {&wrap_on, 31, "PgDn"},   {&wrap_on, 36, "PgDn"},   {&wrap_on, 37, nullptr},
        {&wrap_on, 38, "Home"},   {&wrap_on, 43, "Home"},   {&wrap_on, 44, nullptr},
        {&wrap_on, 45, "End"},    {&wrap_on, 50, "End"},    {&wrap_on, 51, nullptr},
        {&wrap_on, 52, "F1"},     {&wrap_on, 59, "F1"},     {&wrap_on, 60, nullptr},
        {&wrap_on, 61, "F2"},     {&wrap_on, 67, "F2"},     {&wrap_on, 68, "F2"},
        {&wrap_on, 70, "F2"},     {&wrap_on, 71, "F2"},     {&wrap_on, 74, nullptr},
        {&wrap_on, 75, "Right"},  {&wrap_on, 80, "Right"},  {&wrap_off, 61, "F2"},
        {&wrap_off, 67, "F2"},    {&wrap_off, 68, nullptr}, {&wrap_off, 69, "Left"},
        {&wrap_off, 70, "Left"},  {&wrap_off, 73, "Left"},  {&wrap_off, 74, nullptr},
        {&wrap_off, 75, "Right"}, {&wrap_off, 80, "Right"},
    };
    std::string file = wide_lines(300);
    for (const auto& c : cases) {
        SCOPED_TRACE("column " + std::to_string(c.col) +
                     (c.setup == &wrap_on ? " wrap on" : " wrap off"));
        auto clicked = view(file, *c.setup + click(c.col)).run;
        auto keyed = view(file, *c.setup + (c.key ? std::string("key ") + c.key + "\n" : "")).run;
        EXPECT_EQ(clicked.last().event, keyed.last().event);
        EXPECT_TRUE(text_area(clicked.last()) == text_area(keyed.last()) &&
                    clicked.last().row(1) == keyed.last().row(1))
            << "clicked:\n"
            << clicked.last().row(1) << "\n"
            << clicked.last().row(2) << "\nkeyed:\n"
            << keyed.last().row(1) << "\n"
            << keyed.last().row(2);
        EXPECT_TRUE(clicked.last().attr == keyed.last().attr);
    }
}

// Clicks below the heading do nothing; the keyboard still works.
TEST(Mouse, ClicksElsewhereAndKeys) {
    auto v = view(wide_lines(100),
                  "dump\nmouse 33 2 left\nmouse 33 2\nmouse 40 12 right\nmouse 40 12\ndump\n"
                  "key PgDn\ndump\n");
    const auto& ds = v.run.dumps;
    EXPECT_EQ(ds[1].text, ds[0].text);
    EXPECT_NE(ds[2].text, ds[0].text);
}

TEST(Mouse, NoMouse) {
    auto v = view(numbered(100), "mouse 33 1 left\nmouse 33 1\nkey PgDn\n", {{"ZR_MOUSE", "0"}});
    EXPECT_EQ(v.run.last().row(2), row("Line 24"));
    EXPECT_FALSE(v.run.last().mouse_shown);
}

// PgDn label held: one page at once; after 9 steps of 30 ms one a step.
int pages_moved(const zrtest::RUN& r) {
    std::string top = r.last().row(2);
    int line = std::stoi(top.substr(5));
    return (line - 1) / 23;
}

TEST(Mouse, HeldButtonRepeats) {
    std::string file = numbered(5000);
    auto held = [&](int ms) {
        return view(file,
                    "mouse 1 5\nmouse 33 1 left\nwait " + std::to_string(ms) + "\nmouse 33 1\n")
            .run;
    };
    EXPECT_EQ(pages_moved(held(0)), 1);
    EXPECT_EQ(pages_moved(held(200)), 1); // under 9 steps: a click
    int many = pages_moved(held(1000));   // about 1 + (1000 - 270) / 30
    EXPECT_GE(many, 18);
    EXPECT_LE(many, 26);
    // Held off the heading row, or moved off it, nothing repeats.
    EXPECT_EQ(pages_moved(view(file, "mouse 1 5\nmouse 33 2 left\nwait 1000\nmouse 33 2\n").run),
              0);
}

} // namespace
