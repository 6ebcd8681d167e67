// Text out of the programs instead of a screen: the words that ask for it,
// the code page's bytes as UTF-8, CSV lines and a buffered standard output.
#pragma once
#include <cstddef>
#include <string>

// --csv, --csv=raw, --deleted and --dump, taken from before the file name.
struct EXPORT_WORDS {
    bool csv = false, raw = false, deleted = false, dump = false;
};
// Takes the words it knows from argv[1] on, up to the first other word
// (argc and argv shrink to the usual command line).
void take_export_words(int& argc, char** argv, EXPORT_WORDS& words);
// Screen rows for a dump: word 4 when the colour words are there, else 25.
int dump_rows(int argc, char** argv, int words_needed);

// Bytes of the file's code page as UTF-8.  Every exported text goes through
// here, so a code-page choice changes this one routine: bytes 128-255 follow
// the code page in use.  `screen`: every byte as its code page 437 glyph, as
// the screen shows what the program draws, control bytes included.
void append_text(std::string& out, const char* bytes, size_t n, bool screen = false);
// n bytes of file text as UTF-8, blanks and NULs (a stored label's end
// lands on the grid as a blank) dropped at both ends.
std::string trimmed_text(const char* p, int n);
// One CSV field (already UTF-8) after the others of its line: quoted when it
// holds a comma, a quote or a line break, quotes doubled.
void csv_field(std::string& line, const std::string& field, bool first);
// Writes to standard output through a large buffer; a line ends in CR LF.
void out_line(const std::string& line, bool crlf);
// File text as a screen row shows it: the code page's characters, control
// bytes (and every byte in code page 437) as their glyphs.
void append_shown_text(std::string& out, const char* bytes, size_t n);
// One screen row's cells as a line of glyphs, trailing blanks dropped;
// file_text: a row of file text only, in the code page in use.
void out_screen_row(const char* cells, size_t n, bool file_text = false);
// Flushes; false (and the reason) when standard output could not take it all.
bool out_finish(std::string& why);
