// Starting an archiver: its messages are collected (they would otherwise
// be lost when the screen is taken back) and shown on the cleared screen.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include "child.h"
#include "conio.h"
#include "cp437.h"
#include "files.h"
#include "keys.h"
#include "operations.h"
#include "video.h"
#include "zrzip.h"

namespace {

// The code page 437 byte of a glyph, or '?' when it has none.
uint8_t cp437_of(char32_t u) {
    if (u < 128) return uint8_t(u);
    for (int b = 128; b < 256; b++)
        if (cp437_unicode(uint8_t(b)) == u) return uint8_t(b);
    return '?';
}

// The archivers write UTF-8 names; bytes that are not UTF-8 stay as they are.
std::string screen_text(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = uint8_t(s[i]);
        int len = c >= 0xF0 && c < 0xF8 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 1;
        char32_t u = len == 4 ? c & 7u : len == 3 ? c & 15u : c & 31u;
        bool ok = len > 1 && i + size_t(len) <= s.size();
        for (int k = 1; ok && k < len; k++) {
            unsigned char d = uint8_t(s[i + size_t(k)]);
            if ((d & 0xC0) != 0x80) ok = false;
            u = u << 6 | (d & 0x3Fu);
        }
        if (c == '\t') {
            out.append(8 - out.size() % 8, ' ');
        } else if (ok) {
            out += char(cp437_of(u));
            i += size_t(len);
            continue;
        } else if (c != '\r') {
            out += char(c);
        }
        i++;
    }
    return out;
}

} // namespace

void show_and_wait(const ZRZIP& zz, const std::vector<std::string>& lines) {
    // As a console would show them: long lines go on on the next row.
    std::vector<std::string> rows;
    for (const std::string& l : lines) {
        std::string t = screen_text(l);
        do {
            rows.push_back(t.substr(0, 80));
            t.erase(0, 80);
        } while (!t.empty());
    }
    rows.push_back("");
    rows.push_back("Press any key to continue.");
    size_t first = rows.size() > size_t(zz.rows) ? rows.size() - size_t(zz.rows) : 0;
    con::window(1, 1, 80, zz.rows);
    con::textattr(7);
    con::clrscr();
    video.attribute = 7;
    for (size_t i = first; i < rows.size(); i++)
        put_st(1, int(i - first) + 1, rows[i].data(), int(rows[i].size()));
    unsigned char scan;
    bgetch(&scan);
}

std::string helper_path(const ZRZIP& zz, const std::string& name) {
    for (const std::string& dir : {zz.home_dir, zz.home_dir + "/../libexec/zr"}) {
        std::string path = dir + "/" + name;
        struct stat st;
        if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0)
            return path;
    }
    return find_on_path(name);
}

std::string cannot_start(const std::string& name) {
    return "Cannot start " + name + ": not found beside zrzip, in ../libexec/zr or on PATH.";
}

void run_archiver(ZRZIP& zz, const std::vector<std::string>& argv) {
    std::vector<std::string> args = argv;
    args[0] = helper_path(zz, argv[0]);
    if (args[0].empty()) {
        show_and_wait(zz, {cannot_start(argv[0])});
        return;
    }
    std::string log;
    if (!work_area(zz).empty()) {
        log = work_area(zz) + "/zr$msg$";
        unlink(log.c_str());
        setenv("ZR_MESSAGES", log.c_str(), 1);
    }
    run_child(args);
    unsetenv("ZR_MESSAGES");
    std::vector<std::string> lines;
    if (!log.empty()) {
        std::ifstream in(log, std::ios::binary);
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        unlink(log.c_str());
    }
    show_and_wait(zz, lines);
}
