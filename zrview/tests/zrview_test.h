// Shared helpers for zrview's screen tests.
#pragma once
#include <headless.h>

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zt {

inline const std::string HEAD_WRAP_ON =
    "ESC EXIT│Up    │Dn    │PgUp  │PgDn  │Home  │End   │F1 HEX  │F2 Wrap Off│        ";
inline const std::string HEAD_WRAP_OFF =
    "ESC EXIT│Up    │Dn    │PgUp  │PgDn  │Home  │End   │F1 HEX  │F2 Wrap│◄────│────► ";
inline const std::string HEAD_HEX =
    "ESC EXIT│             │PgUp  │PgDn  │Home  │End   │F1 ASCII│                    ";
inline const std::string HEX_COLUMNS =
    "BYTE         00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F    0123456789ABCDEF";

// A row of the dump for a run of code page 437 bytes.
inline std::string row(const std::string& cp437) { return zrtest::pad80(zrtest::glyphs(cp437)); }

// 80 cells of one attribute, as the dump writes them.
inline std::string attrs(int a) {
    char two[3];
    snprintf(two, sizeof two, "%02x", a);
    std::string s;
    for (int i = 0; i < 80; i++) s += two;
    return s;
}

// CR LF lines "Line 1" .. "Line n" (the last one without its CR LF when open).
inline std::string numbered(int n, bool open_end = false) {
    std::string s;
    for (int i = 1; i <= n; i++) {
        s += "Line " + std::to_string(i);
        if (i < n || !open_end) s += "\r\n";
    }
    return s;
}

struct VIEWED {
    std::string path;
    zrtest::RUN run;
};

// zrview on a file holding bytes, with the lister's five words (rows 25
// unless given), the script and extra variables.
inline VIEWED view(const std::string& bytes, const std::string& script,
                   const std::map<std::string, std::string>& env = {}, int rows = 25,
                   const std::string& name = "FILE.TXT") {
    VIEWED v;
    v.path = zrtest::scratch_dir() + "/" + name;
    zrtest::write_file(v.path, bytes);
    std::map<std::string, std::string> e = env;
    if (rows != 25) e["ZR_ROWS"] = std::to_string(rows);
    v.run = zrtest::run("zrview", {v.path, "112", "31", std::to_string(rows)}, script, e);
    return v;
}

// The text area (rows 2 .. R-1) of a dump, one string per row.
inline std::vector<std::string> text_area(const zrtest::DUMP& d) {
    return std::vector<std::string>(d.text.begin() + 1, d.text.end() - 1);
}

} // namespace zt
