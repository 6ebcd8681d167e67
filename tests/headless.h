// Runs a program under the headless console and reads back its dumps.
#pragma once
#include <map>
#include <string>
#include <vector>

namespace zrtest {

struct DUMP {
    std::string program, event; // "zrview", "exit 0" / "dump" / "input ended"
    int cols = 80, rows = 25, mode = 3;
    int cursor_col = 0, cursor_row = 0; // 1-based
    std::string cursor_shape;           // hidden, normal, large
    int mouse_col = 0, mouse_row = 0;
    bool mouse_shown = false;
    int bells = 0;
    std::vector<std::string> text; // UTF-8, one per row
    std::vector<std::string> attr; // 160 hex digits per row

    const std::string& row(int r) const { return text.at(r - 1); } // 1-based
    int attr_at(int col, int r) const;                             // 1-based
};

struct RUN {
    int status = -1; // exit status of the program
    std::vector<DUMP> dumps;
    std::string err; // its standard error
    const DUMP& last() const { return dumps.back(); }
};

// Path of a built program (bin/NAME).
std::string bin(const std::string& name);
// A fresh scratch directory for one test.
std::string scratch_dir();
void write_file(const std::string& path, const std::string& bytes);
std::string read_file(const std::string& path);

// Runs bin/PROGRAM with the words, the script text and extra variables
// (ZR_ROWS, ZR_MOUSE, ZR_PRINTER, ...), in cwd when given.
RUN run(const std::string& program, const std::vector<std::string>& words,
        const std::string& script, const std::map<std::string, std::string>& env = {},
        const std::string& cwd = "");

// Dump text as UTF-8 for a run of code page 437 bytes (byte 0 as blank).
std::string glyphs(const std::string& cp437);
// Rows first..last (1-based) of a dump, trailing blanks dropped, each
// ending in a newline: what --dump writes for them.
std::string rows_as_lines(const DUMP& d, int first, int last);
// A row padded with blanks to 80 glyphs.
std::string pad80(const std::string& utf8);

} // namespace zrtest
