// The format checks, strongest first.  Each looks only at the bytes it was
// given: every field read is inside head or tail.
#include "choose.h"

#include <cstdio>
#include <vector>

namespace {

using BYTES = std::string_view;

int at(BYTES b, size_t i) { return i < b.size() ? uint8_t(b[i]) : -1; }
unsigned get16(BYTES b, size_t i) { return unsigned(at(b, i)) | unsigned(at(b, i + 1)) << 8; }
uint32_t get32(BYTES b, size_t i) {
    return uint32_t(get16(b, i)) | uint32_t(get16(b, i + 2)) << 16;
}
bool starts(BYTES b, BYTES prefix) { return b.substr(0, prefix.size()) == prefix; }

std::string printed(const char* fmt, auto... args) {
    char buf[256];
    std::snprintf(buf, sizeof buf, fmt, args...);
    return buf;
}

struct CANDIDATE {
    const char* program;
    std::string reason;
};

// ---------------------------------------------------------------- ZIP

constexpr size_t END_RECORD = 22;

std::string zip_head(BYTES head, int64_t) {
    if (starts(head, BYTES("PK\3\4", 4))) return "ZIP local header at the start";
    if (starts(head, BYTES("PK\7\x08", 4))) return "ZIP split-archive marker at the start";
    if (starts(head, BYTES("PK\5\6", 4)) && head.size() >= END_RECORD)
        return "ZIP end record at the start (an empty archive)";
    return "";
}

// The last end record whose comment ends inside the file: self-extractors
// and archives with a prefix have nothing of ZIP at their start.
std::string zip_tail(BYTES tail, int64_t) {
    if (tail.size() < END_RECORD) return "";
    for (size_t p = tail.size() - END_RECORD + 1; p-- > 0;) {
        if (tail.compare(p, 4, BYTES("PK\5\6", 4)) != 0) continue;
        size_t comment = get16(tail, p + 20);
        if (p + END_RECORD + comment <= tail.size())
            return printed("ZIP end record %zu bytes before the end", tail.size() - p);
    }
    return "";
}

// ---------------------------------------------------------------- documents

std::string wordperfect(BYTES head, int64_t) {
    return starts(head, "\xff"
                        "WPC")
               ? "WordPerfect prefix FF 'WPC'"
               : "";
}

std::string word(BYTES head, int64_t) {
    if (starts(head, BYTES("\x9b\xa5\x21\x00", 4)))
        return "Word for Windows 1.x signature 9B A5 21 00";
    if (starts(head, BYTES("\xdb\xa5\x2d\x00", 4)))
        return "Word for Windows 2.0 signature DB A5 2D 00";
    if (starts(head, BYTES("\x31\xbe\x00\x00", 4))) return "Word for DOS signature 31 BE 00 00";
    return "";
}

bool letter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// WordStar 5 and later open with a 128-byte header written as one extended
// sequence (0x1D, length 0x007D).  Earlier WordStar wrote 7-bit text marked
// up in place; it is taken to be WordStar when the first 4 KB hold
//  - no NUL byte,
//  - at least two high-bit marks: a letter with the high bit set ending a
//    word (justification leaves them), or a soft return 0x8D LF,
//  - and a command: a print control (0x02 bold, 0x13 underline, 0x1B not
//    followed by '[', 0x1C), or a dot command (a line opening with '.' and
//    two letters) together with a soft return.
// Plain text and roff lack the marks; Latin-1 or code-page text may have
// accented word ends and dot lines but neither the controls nor 0x8D LF;
// ANSI art's ESC '[' does not count.
std::string wordstar(BYTES head, int64_t length) {
    if (length >= 128 && starts(head, BYTES("\x1d\x7d\x00", 3)))
        return "WordStar 5 or later header 1D 7D 00";
    int marks = 0, soft_returns = 0, dots = 0, controls = 0;
    for (size_t i = 0; i < head.size(); i++) {
        int c = at(head, i), next = at(head, i + 1);
        if (c == 0) return "";
        bool line_start = i == 0 || head[i - 1] == '\n';
        if (line_start && c == '.' && letter(next) && letter(at(head, i + 2))) dots++;
        if (c == 0x02 || c == 0x13 || c == 0x1c || (c == 0x1b && next != '[')) controls++;
        if (c == 0x8d && next == '\n')
            soft_returns++;
        else if (c >= 0x80 && letter(c & 0x7f) &&
                 (next == ' ' || next == 0xa0 || next == '\r' || next == '\n' || next == 0x8d))
            marks++;
    }
    marks += soft_returns;
    if (marks >= 2 && (controls > 0 || (dots > 0 && soft_returns > 0)))
        return printed(
            "WordStar text: no NUL, %d high-bit word ends or soft returns, %d print controls, "
            "%d dot commands in the first %zu bytes",
            marks, controls, dots, head.size());
    return "";
}

// ---------------------------------------------------------------- worksheets

std::string worksheet(BYTES head, int64_t) {
    // BOF: opcode 0, length 2, the version.
    if (head.size() < 6 || get16(head, 0) != 0 || get16(head, 2) != 2) return "";
    static const struct {
        unsigned version;
        const char* what;
    } known[] = {
        {0x0404, "Lotus 1-2-3 .WKS"},
        {0x0405, "Symphony .WR1"},
        {0x0406, "Lotus 1-2-3 .WK1"},
        {0x5120, "Quattro Pro .WQ1"},
    };
    unsigned v = get16(head, 4);
    for (const auto& k : known)
        if (k.version == v) return printed("%s BOF record (version 0x%04X)", k.what, v);
    return "";
}

// ---------------------------------------------------------------- tables

// The header's counts must account for the file: header, records, and at
// most an end-of-file mark (0x1A).
bool adds_up(int64_t header, int64_t records, int64_t rec_len, int64_t length) {
    int64_t total = header + records * rec_len;
    return rec_len > 0 && (length == total || length == total + 1);
}

bool plausible_date(int month, int day) {
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

std::string dbase(BYTES head, int64_t length) {
    int v = at(head, 0);
    if (v == 0x02) {
        // dBASE II: 16-bit count, date as month day year, a fixed 521-byte header.
        constexpr int64_t DBASE2_HEADER = 521;
        unsigned n = get16(head, 1), rec_len = get16(head, 6);
        if (head.size() < 8 || !plausible_date(at(head, 3), at(head, 4)) ||
            !adds_up(DBASE2_HEADER, n, rec_len, length))
            return "";
        return printed("dBASE II header: %u records of %u bytes after 521 make the length", n,
                       rec_len);
    }
    if (v != 0x03 && v != 0x30 && v != 0x31 && v != 0x83 && v != 0x8b && v != 0xf5) return "";
    if (head.size() < 32 || !plausible_date(at(head, 2), at(head, 3))) return "";
    uint32_t n = get32(head, 4);
    unsigned header = get16(head, 8), rec_len = get16(head, 10);
    if (header < 33 || !adds_up(header, n, rec_len, length)) return "";
    return printed("dBASE header (version 0x%02X): %u records of %u bytes after %u make the length",
                   v, unsigned(n), rec_len, header);
}

// ---------------------------------------------------------------- pictures

std::string pcx(BYTES head, int64_t) {
    constexpr size_t PCX_HEADER = 128;
    if (head.size() < PCX_HEADER || at(head, 0) != 10) return "";
    int version = at(head, 1), encoding = at(head, 2), bits = at(head, 3);
    if (version > 5 || encoding > 1 || (bits != 1 && bits != 2 && bits != 4 && bits != 8))
        return "";
    return printed("PCX header (version %d, encoding %d, %d bits per pixel)", version, encoding,
                   bits);
}

// ---------------------------------------------------------------- the table

struct CHECK {
    const char* program;
    bool on_tail;
    std::string (*test)(BYTES, int64_t);
};

// Strongest first: a fixed signature at the start, then the counted
// headers, then the heuristic, then a ZIP end record anywhere near the end.
const CHECK checks[] = {
    {"zrzip", false, zip_head},   {"zrwp", false, wordperfect}, {"zrword", false, word},
    {"zrcalc", false, worksheet}, {"zrdbf", false, dbase},      {"zrpcx", false, pcx},
    {"zrstar", false, wordstar},  {"zrzip", true, zip_tail},
};

const struct {
    const char* ext;
    const char* program;
} extensions[] = {
    {"ZIP", "zrzip"},  {"EXE", "zrzip"},  {"JAR", "zrzip"},  {"ZIPX", "zrzip"}, {"WP", "zrwp"},
    {"WPD", "zrwp"},   {"WP5", "zrwp"},   {"WP4", "zrwp"},   {"WS", "zrstar"},  {"WS4", "zrstar"},
    {"WSD", "zrstar"}, {"WKS", "zrcalc"}, {"WK1", "zrcalc"}, {"WR1", "zrcalc"}, {"WRK", "zrcalc"},
    {"WQ1", "zrcalc"}, {"DBF", "zrdbf"},  {"PCX", "zrpcx"},
};

// The upper-case extension of the base name; "" without one.
std::string extension(std::string_view name) {
    size_t slash = name.find_last_of("/\\");
    std::string_view base = slash == std::string_view::npos ? name : name.substr(slash + 1);
    size_t dot = base.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return "";
    std::string ext(base.substr(dot + 1));
    for (char& c : ext)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return ext;
}

const char* program_for(const std::string& ext) {
    for (const auto& e : extensions)
        if (ext == e.ext) return e.program;
    return nullptr;
}

} // namespace

ZR_CHOICE choose_program(std::string_view head, std::string_view tail, int64_t length,
                         std::string_view name) {
    std::vector<CANDIDATE> found;
    for (const CHECK& c : checks) {
        std::string why = c.test(c.on_tail ? tail : head, length);
        bool again = false; // one program once: its strongest reason
        for (const CANDIDATE& f : found) again = again || f.program == c.program;
        if (!why.empty() && !again) found.push_back({c.program, why});
    }
    if (found.empty()) return {"zrview", "no known format in the first bytes: shown as text"};
    if (found.size() == 1) return {found[0].program, found[0].reason};

    // A tie: the extension names one of them, else the strongest wins.
    std::string ext = extension(name);
    const char* wanted = program_for(ext);
    size_t pick = 0;
    for (size_t i = 0; i < found.size(); i++)
        if (wanted && found[i].program == std::string_view(wanted)) pick = i;
    std::string reason = found[pick].reason;
    for (size_t i = 0; i < found.size(); i++)
        if (i != pick)
            reason += std::string("; also ") + found[i].program + " (" + found[i].reason + ")";
    reason += pick || (wanted && found[0].program == std::string_view(wanted))
                  ? "; the extension ." + ext + " decides"
                  : "; the stronger sign decides";
    return {found[pick].program, reason};
}
