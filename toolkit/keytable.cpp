#include "keytable.h"
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

// US keyboard: the scan code of the key that types each ASCII character.
const char* const rows[] = {
    // scan codes 2..13, 16..27, 30..41, 43..53
    "1234567890-=", "!@#$%^&*()_+",  "qwertyuiop[]", "QWERTYUIOP{}",
    "asdfghjkl;'`", "ASDFGHJKL:\"~", "\\zxcvbnm,./", "|ZXCVBNM<>?",
};
const int row_start[] = {2, 2, 16, 16, 30, 30, 43, 43};

struct NAMED {
    const char* name;
    int value, scan;
};

const NAMED names[] = {
    {"Esc", 27, 1},           {"Enter", 13, 28},  {"Tab", 9, 15},    {"Backspace", 8, 14},
    {"Space", 32, 57},        {"Home", 198, 71},  {"Up", 199, 72},   {"PgUp", 200, 73},
    {"Left", 202, 75},        {"Right", 204, 77}, {"End", 206, 79},  {"Down", 207, 80},
    {"PgDn", 208, 81},        {"Ins", 209, 82},   {"Del", 210, 83},  {"Ctrl+Left", 242, 115},
    {"Ctrl+Right", 243, 116}, {"F11", 260, 133},  {"F12", 261, 134},
};

} // namespace

int scan_of_char(int c) {
    switch (c) {
    case 27: return 1;
    case 8:
    case 127: return 14;
    case 9: return 15;
    case 13:
    case 10: return 28;
    case ' ': return 57;
    }
    if (c >= 1 && c <= 26) return scan_of_char('a' + c - 1); // Ctrl+letter
    for (int r = 0; r < 8; r++)
        if (const char* p = strchr(rows[r], c); p && c) return row_start[r] + int(p - rows[r]);
    return 0;
}

int key_by_name(const char* name, int* scan) {
    int s = 0, v = -1;
    if (strlen(name) == 1) {
        v = uint8_t(name[0]);
        s = scan_of_char(v);
    } else if ((name[0] == 'F' || name[0] == 'f') && isdigit(uint8_t(name[1])) &&
               atoi(name + 1) >= 1 && atoi(name + 1) <= 10) {
        s = 58 + atoi(name + 1);
        v = s + 127;
    } else if (strncasecmp(name, "Alt+", 4) == 0 && strlen(name) == 5 &&
               isalpha(uint8_t(name[4]))) {
        s = scan_of_char(tolower(uint8_t(name[4])));
        v = s + 127;
    } else if (strncasecmp(name, "Ctrl+", 5) == 0 && strlen(name) == 6 &&
               isalpha(uint8_t(name[5]))) {
        v = tolower(uint8_t(name[5])) - 'a' + 1;
        s = scan_of_char(v);
    } else {
        for (const NAMED& n : names)
            if (strcasecmp(n.name, name) == 0) {
                v = n.value;
                s = n.scan;
            }
    }
    if (scan) *scan = s;
    return v;
}
