#include "export.h"
#include <cerrno>
#include <cstdio>
#include <cstring>
#include "codepage.h"
#include "cp437.h"
#include "viewer.h"

void take_export_words(int& argc, char** argv, EXPORT_WORDS& words) {
    int taken = 0;
    for (int i = 1; i < argc; i++, taken++) {
        const char* w = argv[i];
        if (strcmp(w, "--csv") == 0)
            words.csv = true;
        else if (strcmp(w, "--csv=raw") == 0)
            words.csv = words.raw = true;
        else if (strcmp(w, "--deleted") == 0)
            words.deleted = true;
        else if (strcmp(w, "--dump") == 0)
            words.dump = true;
        else
            break; // the usual command line from here
    }
    if (taken) {
        for (int i = 1; i + taken <= argc; i++) argv[i] = argv[i + taken]; // argv[argc] too
        argc -= taken;
    }
}

int dump_rows(int argc, char** argv, int words_needed) {
    if (argc < words_needed) return 25;
    int rows = word_value(argv[4]);
    return rows < 5 ? 5 : rows; // room for a page under the program's frame
}

void append_text(std::string& out, const char* bytes, size_t n, bool screen) {
    const bool other = !screen && codepage_current() != CODEPAGE_437;
    for (size_t i = 0; i < n; i++) {
        uint8_t c = uint8_t(bytes[i]);
        if (other && c >= 0x80) {
            FILE_CHAR f = decode_file_char(reinterpret_cast<const uint8_t*>(bytes + i), n - i);
            if (f.code) {
                append_utf8(out, f.code);
                i += size_t(f.bytes) - 1;
                continue;
            }
        }
        // In data a control byte (a memo's line breaks) is itself; on a
        // screen every byte is its glyph.
        if (c >= 0x20 && c < 0x7F)
            out += char(c);
        else if (!screen && c < 0x20 && c != 0)
            out += char(c);
        else
            out += cp437_utf8(c);
    }
}

std::string trimmed_text(const char* p, int n) {
    int a = 0, b = n;
    while (a < b && (p[a] == ' ' || p[a] == 0)) a++;
    while (b > a && (p[b - 1] == ' ' || p[b - 1] == 0)) b--;
    std::string out;
    append_text(out, p + a, size_t(b - a));
    return out;
}

void csv_field(std::string& line, const std::string& field, bool first) {
    if (!first) line += ',';
    if (field.find_first_of(",\"\r\n") == std::string::npos) {
        line += field;
        return;
    }
    line += '"';
    for (char c : field) {
        if (c == '"') line += '"';
        line += c;
    }
    line += '"';
}

namespace {
char out_buffer[1 << 16];
bool buffered = false;
} // namespace

void out_line(const std::string& line, bool crlf) {
    if (!buffered) {
        setvbuf(stdout, out_buffer, _IOFBF, sizeof out_buffer);
        buffered = true;
    }
    fwrite(line.data(), 1, line.size(), stdout);
    fputs(crlf ? "\r\n" : "\n", stdout);
}

void append_shown_text(std::string& out, const char* bytes, size_t n) {
    if (codepage_current() == CODEPAGE_437) {
        append_text(out, bytes, n, true);
        return;
    }
    for (size_t i = 0, j = 0; i <= n; i++)
        if (i == n || uint8_t(bytes[i]) < 0x20) {
            append_text(out, bytes + j, i - j);
            if (i < n) out += cp437_utf8(uint8_t(bytes[i]));
            j = i + 1;
        }
}

void out_screen_row(const char* cells, size_t n, bool file_text) {
    while (n > 0 && (cells[n - 1] == ' ' || cells[n - 1] == 0)) n--;
    std::string line;
    if (file_text)
        append_shown_text(line, cells, n);
    else
        append_text(line, cells, n, true);
    out_line(line, false);
}

bool out_finish(std::string& why) {
    errno = 0;
    if (fflush(stdout) == 0 && !ferror(stdout)) return true;
    why = std::string("cannot write the output: ") + (errno ? strerror(errno) : "write error");
    return false;
}
