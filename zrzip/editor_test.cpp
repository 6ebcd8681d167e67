// The line editor, run in-process on the headless console with a script.
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include "conio.h"
#include "console.h"
#include "headless.h"
#include "mouse.h"
#include "video.h"
#include "viewer.h"
#include "zrzip.h"

namespace {

// The state the editor works on, as the program would hold it.
ZRZIP zz;

// A fresh console reading `script`; the editor's field at (16, 8), as in
// the extraction box.  The script must end the edit, or the process ends.
void console_with(const std::string& script, bool mouse = false) {
    std::string path = zrtest::scratch_dir() + "/input.txt";
    zrtest::write_file(path, script);
    setenv("ZR_CONSOLE", "headless", 1);
    setenv("ZR_INPUT", path.c_str(), 1);
    setenv("ZR_MOUSE", mouse ? "1" : "0", 1);
    unsetenv("ZR_DUMP");
    static char name[] = "zrzip";
    static char* argv[] = {name, nullptr};
    delete console.backend; // one console at a time in this process
    console.backend = nullptr;
    zr_init(zip_program, 1, argv);
    zz = ZRZIP{};
    zz.rows = 25;
    zz.mouse_present = mouse && got_mouse();
    con::window(14, 6, 76, 12);
    con::gotoxy(3, 3);
}

struct EDIT {
    std::string text;
    int ender;
};

EDIT edit(const std::string& start, const std::string& script, int length = 60, bool mouse = false,
          int mode = MODE_EXTRACT) {
    console_with(script, mouse);
    char text[256] = {};
    strncpy(text, start.c_str(), sizeof text - 1);
    int ender = edit_line(zz, text, length, mode, "\r\x1b\t");
    return {text, ender};
}

std::string screen_text(int x, int y, int n) {
    std::string s;
    for (int i = 0; i < n; i++) s += char(cell_at(x + i, y)[0]);
    return s;
}

class LineEditor : public ::testing::Test {
protected:
    void TearDown() override {
        delete console.backend;
        console.backend = nullptr;
        // Programs the other tests start must not inherit this console.
        for (const char* v : {"ZR_CONSOLE", "ZR_INPUT", "ZR_MOUSE"}) unsetenv(v);
    }
};

} // namespace

TEST_F(LineEditor, FirstKeyRule) {
    // The first printable key replaces a pre-filled text.
    EXPECT_EQ(edit("C:/ARCHIVES", "type x\nkey Enter\n").text, "x");
    // Moving first edits it instead (overwrite mode to start with).
    EXPECT_EQ(edit("C:/ARCHIVES", "key Left\ntype x\nkey Enter\n").text, "x:/ARCHIVES");
    EXPECT_EQ(edit("C:/ARCHIVES", "key End\ntype /x\nkey Enter\n").text, "C:/ARCHIVES/x");
    // Backspace disarms it too.
    EXPECT_EQ(edit("ABC", "key End\nkey Backspace\ntype d\nkey Enter\n").text, "ABd");
}

TEST_F(LineEditor, InsertModeAndTheFullField) {
    EDIT e = edit("ABC", "key Ins\nkey Right\ntype x\nkey Enter\n");
    EXPECT_EQ(e.text, "AxBC");
    EXPECT_EQ(zz.insert_mode, 1);
    // Insert with the field full drops the last character.
    EXPECT_EQ(edit("ABCDE", "key Ins\nkey Home\ntype xy\nkey Enter\n", 6).text, "xyABC");
    // Ins again: overwrite (Ins, like every extended key, disarms the first-key rule).
    EXPECT_EQ(edit("ABC", "key Ins\nkey Ins\ntype x\nkey Enter\n").text, "xBC");
}

TEST_F(LineEditor, CursorShapeFollowsTheMode) {
    // Insert shows the block cursor, overwrite the underline; the mode lasts.
    edit("DIR", "key Ins\nkey Esc\n");
    EXPECT_EQ(console.cursor_shape, 2);
    EXPECT_EQ(console.cursor_x + 1, 16);
    edit("DIR", "key Ins\nkey Ins\nkey End\nkey Esc\n");
    EXPECT_EQ(console.cursor_shape, 1);
    EXPECT_EQ(console.cursor_x + 1, 19);
}

TEST_F(LineEditor, EdgesOfTheText) {
    // Backspace at the start and Delete after the end change nothing.
    EXPECT_EQ(edit("AB", "key Home\nkey Backspace\nkey End\nkey Del\nkey Enter\n").text, "AB");
    EXPECT_EQ(edit("ABCD", "key Right\nkey Del\nkey Enter\n").text, "ACD");
    EXPECT_EQ(edit("ABCD", "key End\nkey Left\nkey Backspace\nkey Enter\n").text, "ABD");
    // Typing past the end pads the text with blanks up to the cursor.
    EXPECT_EQ(edit("AB", "key Right\nkey Right\nkey Right\ntype x\nkey Enter\n").text, "AB x");
    // Right stops at the field's last column; a key there does nothing.
    std::string keys;
    for (int i = 0; i < 10; i++) keys += "key Right\n";
    EXPECT_EQ(edit("", keys + "type xyz\nkey Enter\n", 4).text, "  x");
    EXPECT_EQ(edit("ABC", "key End\ntype x\nkey Enter\n", 4).text, "ABC");
}

TEST_F(LineEditor, EndersAndTheField) {
    EXPECT_EQ(edit("A", "key Tab\n").ender, '\t');
    EXPECT_EQ(edit("A", "key Esc\n").ender, 27);
    EDIT e = edit("TEXT", "type new\nkey Enter\n", 10);
    EXPECT_EQ(e.ender, 13);
    // The field: the text in the text colour, blanks to length - 1 columns.
    EXPECT_EQ(screen_text(16, 8, 10), "new       ");
    EXPECT_EQ(cell_at(16, 8)[1], 31);
    EXPECT_EQ(cell_at(24, 8)[1], 31);
    EXPECT_EQ(cell_at(25, 8)[1], 7);
    EXPECT_EQ(con::wherex() + video.windowx1, 16 + 3);
}

TEST_F(LineEditor, MouseZonesOfTheExtractionBox) {
    EXPECT_EQ(edit("A", "mouse 1 1\nmouse 20 10 left\nmouse 20 10\n", 60, true).ender, 13);
    EXPECT_EQ(edit("A", "mouse 1 1\nmouse 60 10 left\nmouse 60 10\n", 60, true).ender, 27);
    EXPECT_EQ(edit("A", "mouse 1 1\nmouse 40 12 left\nmouse 40 12\n", 60, true).ender, 9);
    // The arguments box has no zones: clicks are ignored.
    EXPECT_EQ(
        edit("A", "mouse 1 1\nmouse 20 10 left\nmouse 20 10\nkey Esc\n", 29, true, MODE_NONE).ender,
        27);
}
