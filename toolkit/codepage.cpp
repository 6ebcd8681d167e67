#include "codepage.h"
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <strings.h>
#include "console.h"
#include "cp437.h"

namespace {

#include "codepage_tables.inc"

// Names in the order of the generated tables, after 437; utf-8 last.
const char* const kNames[] = {"437",    "850",    "852",     "857",    "860",  "863",
                              "865",    "866",    "1250",    "1251",   "1252", "8859-1",
                              "8859-2", "8859-5", "8859-15", "KOI8-R", "utf-8"};
constexpr int kCount = int(sizeof kNames / sizeof kNames[0]);
constexpr int kUtf8 = kCount - 1;
static_assert(sizeof kCodePageTables / sizeof kCodePageTables[0] == kCount - 2);

int& chosen = console.codepage_chosen;
bool& by_user = console.codepage_by_user;
int& current = console.codepage_current;

// Character widths as a UTF-8 locale has them, whatever the user's locale.
int cell_width(char32_t c) {
    static locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
    if (!utf8) return c >= 0x20 ? 1 : -1;
    locale_t old = uselocale(utf8);
    int w = wcwidth(wchar_t(c));
    uselocale(old);
    return w;
}

} // namespace

int codepage_find(const char* name) {
    if (!name) return -1;
    if (strncasecmp(name, "cp", 2) == 0 && name[2] >= '0' && name[2] <= '9') name += 2;
    for (int i = 0; i < kCount; i++)
        if (strcasecmp(name, kNames[i]) == 0) return i;
    if (strcasecmp(name, "utf8") == 0) return kUtf8;
    return -1;
}

const char* codepage_list() {
    static char list[256];
    if (!list[0])
        for (int i = 0; i < kCount; i++) {
            if (i) strcat(list, ", ");
            strcat(list, kNames[i]);
        }
    return list;
}

const char* codepage_name(int index) {
    return index >= 0 && index < kCount ? kNames[index] : "437";
}
int codepage_index_utf8() { return kUtf8; }
int codepage_chosen() { return chosen; }
bool codepage_set_by_user() { return by_user; }
int codepage_current() { return current; }
void codepage_use(int index) { current = index >= 0 && index < kCount ? index : CODEPAGE_437; }

FILE_CHAR decode_file_char(const uint8_t* p, size_t n, int codepage) {
    FILE_CHAR f;
    uint8_t b = p[0];
    if (b < 0x80 || codepage <= CODEPAGE_437 || codepage >= kCount) return f;
    if (codepage != kUtf8) {
        f.code = kCodePageTables[codepage - 1][b - 0x80];
        if (f.code && cell_width(f.code) != 1) f.code = 0;
        return f;
    }
    int len = (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    if (len == 0 || size_t(len) > n) return f;
    char32_t c = b & (0x7F >> len);
    for (int k = 1; k < len; k++) {
        if ((p[k] & 0xC0) != 0x80) return f;
        c = c << 6 | (p[k] & 0x3F);
    }
    static const char32_t least[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < least[len] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return f;
    int w = cell_width(c);
    if (w < 0 || w > 2) return f; // controls and the unprintable: the byte's glyph
    f.code = c;
    f.bytes = len;
    f.cells = w;
    return f;
}

void codepage_options(int& argc, char**& argv, const char* program) {
    auto fail = [program](const char* name) {
        fprintf(stderr, "%s: unknown code page '%s' (valid: %s)\n", program, name, codepage_list());
        exit(2);
    };
    if (const char* env = getenv("ZR_CODEPAGE"); env && *env) {
        chosen = codepage_find(env);
        if (chosen < 0) fail(env);
        by_user = true;
    }
    static const char kWord[] = "--codepage=";
    if (argc >= 2 && strncmp(argv[1], kWord, sizeof kWord - 1) == 0) {
        const char* name = argv[1] + sizeof kWord - 1;
        chosen = codepage_find(name);
        if (chosen < 0) fail(name);
        by_user = true;
        setenv("ZR_CODEPAGE", name, 1); // the programs this one starts show the same
        argv[1] = argv[0];
        argv++;
        argc--;
    }
    current = chosen;
}
