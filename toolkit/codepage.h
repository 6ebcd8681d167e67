// How the bytes of file text are shown: code page 437 (the default), one of
// the other countries' code pages, or UTF-8.  Bytes 0-127 and everything the
// programs draw themselves stay code page 437 glyphs.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int CODEPAGE_437 = 0;

// Index of a code page name (437, 850, ..., 8859-1, KOI8-R, utf-8; case and
// a "cp" in front do not matter), or -1.
int codepage_find(const char* name);
// The names, comma-separated, for the message about an unknown one.
const char* codepage_list();
const char* codepage_name(int index);
int codepage_index_utf8();

// The user's choice (ZR_CODEPAGE or --codepage=), 437 when none.
int codepage_chosen();
bool codepage_set_by_user();
// The code page file text is shown in now (a program may change it for
// what it shows: a table's own code page, a view switched to UTF-8).
int codepage_current();
void codepage_use(int index);
inline bool codepage_utf8() { return codepage_current() == codepage_index_utf8(); }

// One character of file text at p (n > 0 bytes): how many bytes it takes,
// its code point (0: show the byte's code page 437 glyph) and cells: 1, 2
// for a wide character, 0 for a combining mark that joins the cell before.
struct FILE_CHAR {
    char32_t code = 0;
    int bytes = 1;
    int cells = 1;
};
FILE_CHAR decode_file_char(const uint8_t* p, size_t n, int codepage);
inline FILE_CHAR decode_file_char(const uint8_t* p, size_t n) {
    return decode_file_char(p, n, codepage_current());
}

// Reads ZR_CODEPAGE, then a leading --codepage=NAME word (removed); an
// unknown name ends the program with a line on standard error and status 2.
void codepage_options(int& argc, char**& argv, const char* program);
