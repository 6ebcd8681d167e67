// The chooser on byte fixtures, on the shared corpus and the samples, and
// zr itself starting a program beside it.
#include "choose.h"
#include "headless.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

namespace {

// Each int becomes one char, so fixtures can hold NULs and high bytes that a string literal would
// end at or mangle.
std::string bytes(std::initializer_list<int> b) {
    std::string s;
    for (int c : b) s += char(c);
    return s;
}
// Little-endian order, as the headers store it: 0x1234 gives bytes 34 12.
std::string le16(unsigned v) { return bytes({int(v & 0xff), int(v >> 8 & 0xff)}); }
// The low half comes first, so 0x00010002 gives 02 00 01 00.
std::string le32(uint32_t v) { return le16(v & 0xffff) + le16(v >> 16); }

// The chooser given a whole file, as zr reads it.
ZR_CHOICE choose(const std::string& file, const std::string& name = "FILE") {
    std::string_view f(file);
    std::string_view head = f.substr(0, ZR_HEAD);
    // As zr cuts them: the first 4096 bytes, and the last 65558 bytes or the whole file when it is
    // shorter. For a 70000-byte file the tail starts at byte 4442.
    std::string_view tail = f.substr(f.size() > ZR_TAIL ? f.size() - ZR_TAIL : 0);
    return choose_program(head, tail, int64_t(f.size()), name);
}

// The 16 zero bytes put the comment length at offset 20. `stated` may differ from the real
// comment: end_record("hi", 9) claims 9 bytes where only 2 follow, so the record runs past the end
// and is rejected.
std::string end_record(const std::string& comment, int stated) {
    return "PK\5\6" + std::string(16, '\0') + le16(unsigned(stated)) + comment;
}

std::string pcx_header(int version, int encoding, int bits) {
    // 4 bytes plus 124 zeros give exactly the 128 bytes the check requires.
    return bytes({10, version, encoding, bits}) + std::string(124, '\0');
}

// dBASE III and later: version, date, count, header and record lengths.
std::string dbf(int version, int month, int day, uint32_t n, unsigned header, unsigned rec,
                int extra = 1) {
    // The year byte is 96, the count is at offset 4 and the lengths at 8 and 10, padded with
    // blanks to `header` bytes. dbf(3, 5, 17, 2, 65, 10) is 65 + 20 + 1 = 86 bytes, accepted as
    // total + 1; extra 0 is also accepted, and extra 2 is not.
    std::string h = bytes({version, 96, month, day}) + le32(n) + le16(header) + le16(rec);
    h.resize(header, ' ');
    return h + std::string(size_t(n) * rec, 'x') + std::string(size_t(extra), '\x1a');
}

std::string dbase2(unsigned n, int month, int day, unsigned rec) {
    // The count is at offset 1, month, day and year at 3..5, and the record length at 6, with a
    // fixed 521-byte header and no end mark. dbase2(3, 4, 30, 12) is 521 + 36 = 557 bytes.
    std::string h = bytes({2}) + le16(n) + bytes({month, day, 88}) + le16(rec);
    h.resize(521, '\0');
    return h + std::string(size_t(n) * rec, 'x');
}

std::string bof(unsigned version) {
    // Opcode 0, length 2 and the version, then 20 zero bytes, making 26 in all.
    return le16(0) + le16(2) + le16(version) + std::string(20, '\0');
}

// WordStar 3/4 text: justified words end in a high-bit letter, wrapped lines
// in a soft return.
const std::string STAR_BODY = "Th\xe5 quic\xeb brown fox jumps\x8d\n over th\xe5 lazy dog.\r\n";

// name feeds only the extension used for tie-breaks; program is the expected choice.
struct CASE {
    const char* what;
    std::string file;
    const char* name;
    const char* program;
};

TEST(Choose, FixturesGoToTheirPrograms) {
    std::string filler(1000, 'z');
    std::string plain = "Just some text.\r\nWith lines.\r\n";
    // The rejects follow the checks' rules. A record 70000 bytes before the end is outside the
    // tail. A header of 32 fails the minimum of 33. A record length of 0 fails adds_up. The text
    // with accented words has two marks and a dot line but no soft return or control. ESC followed
    // by '[' is not a control. An extension such as .WK1 or .DBF never picks a program by itself.
    const CASE cases[] = {
        {"ZIP local header", "PK\3\4" + filler, "A.DAT", "zrzip"},
        {"split archive", "PK\7\x08PK\3\4" + filler, "A.DAT", "zrzip"},
        {"empty archive", end_record("", 0), "A", "zrzip"},
        {"self-extractor", "MZ" + filler + end_record("hello", 5), "A.EXE", "zrzip"},
        {"end record with its comment past the end", "MZ" + filler + end_record("hi", 9), "A.EXE",
         "zrview"},
        {"end record too far from the end", "MZ" + end_record("", 0) + std::string(70000, 'z'),
         "A.EXE", "zrview"},
        {"WordPerfect named .DOC", "\xffWPC" + filler, "LETTER.DOC", "zrwp"},
        {"Word for Windows 1.x", bytes({0x9b, 0xa5, 0x21, 0}) + filler, "A.DOC", "zrword"},
        {"Word for Windows 2.0", bytes({0xdb, 0xa5, 0x2d, 0}) + filler, "A.DOC", "zrword"},
        {"Word for DOS", bytes({0x31, 0xbe, 0, 0, 0, 0xab}) + filler, "A.DOC", "zrword"},
        {"Lotus .WKS", bof(0x0404), "A", "zrcalc"},
        {"Symphony .WR1", bof(0x0405), "A", "zrcalc"},
        {"Lotus .WK1", bof(0x0406), "A", "zrcalc"},
        {"Quattro Pro .WQ1", bof(0x5120), "A", "zrcalc"},
        {"BOF of an unknown version", bof(0x0407), "A.WK1", "zrview"},
        {"dBASE III", dbf(3, 5, 17, 2, 65, 10), "A", "zrdbf"},
        {"dBASE III without an end mark", dbf(3, 5, 17, 2, 65, 10, 0), "A", "zrdbf"},
        {"dBASE with memo", dbf(0x83, 1, 1, 0, 97, 20), "A", "zrdbf"},
        {"dBASE IV with memo", dbf(0x8b, 12, 31, 3, 65, 4), "A", "zrdbf"},
        {"FoxPro", dbf(0xf5, 6, 6, 1, 65, 4), "A", "zrdbf"},
        {"Visual FoxPro", dbf(0x30, 6, 6, 1, 328, 4), "A", "zrdbf"},
        {"Visual FoxPro autoincrement", dbf(0x31, 6, 6, 1, 328, 4), "A", "zrdbf"},
        {"dBASE II", dbase2(3, 4, 30, 12), "A", "zrdbf"},
        {"dBASE counts short of the length", dbf(3, 5, 17, 2, 65, 10, 2), "A.DBF", "zrview"},
        {"dBASE month 13", dbf(3, 13, 1, 2, 65, 10), "A.DBF", "zrview"},
        {"dBASE day 0", dbf(3, 1, 0, 2, 65, 10), "A.DBF", "zrview"},
        {"dBASE record length 0", dbf(3, 1, 1, 0, 65, 0), "A.DBF", "zrview"},
        {"dBASE header too short", dbf(3, 1, 1, 1, 32, 1), "A.DBF", "zrview"},
        {"dBASE version 0x04", dbf(4, 1, 1, 1, 65, 4), "A.DBF", "zrview"},
        {"PCX", pcx_header(5, 1, 8) + filler, "A", "zrpcx"},
        {"PCX version 0, 1 bit", pcx_header(0, 0, 1), "A", "zrpcx"},
        {"PCX 3 bits per pixel", pcx_header(5, 1, 3), "A.PCX", "zrview"},
        {"PCX version 6", pcx_header(6, 1, 8), "A.PCX", "zrview"},
        {"PCX shorter than its header", pcx_header(5, 1, 8).substr(0, 100), "A.PCX", "zrview"},
        {"WordStar 5 header", bytes({0x1d, 0x7d, 0}) + std::string(125, '\0') + "text", "A",
         "zrstar"},
        {"WordStar dot command", ".pa\r\n" + STAR_BODY, "A", "zrstar"},
        {"WordStar bold",
         "\x02"
         "Title\x02\r\n" +
             STAR_BODY,
         "A", "zrstar"},
        {"WordStar extended letter", "Caf\x1b\x82\x1c\r\n" + STAR_BODY, "A", "zrstar"},
        {"WordStar marks without a command", STAR_BODY, "A.WS", "zrview"},
        {"WordStar dot command without a soft return", ".pa\r\nTh\xe5 quic\xeb fox\r\n", "A.WS",
         "zrview"},
        {"WordStar with a NUL", ".pa\r\n" + STAR_BODY + '\0', "A.WS", "zrview"},
        {"roff", ".TH ZR 1\n.SH NAME\nzr \\- start a viewer\n", "zr.1", "zrview"},
        {"Latin-1 text", ".na\nUn caf\xe9 noir, un th\xe9 vert.\n", "A.TXT", "zrview"},
        {"ANSI art", "\x1b[1;37m\xdb\xdb\xc4 \xc4 \xdb\xdb\x1b[0m\r\n", "A.ANS", "zrview"},
        {"plain text", plain, "A.WK1", "zrview"},
        {"empty file", "", "A.ZIP", "zrview"},
        {"one byte", "\n", "A.PCX", "zrview"},
    };
    // Every reason must be non-empty and a single line, as --which prints one line per file.
    for (const CASE& c : cases) {
        ZR_CHOICE got = choose(c.file, c.name);
        EXPECT_STREQ(got.program, c.program) << c.what << ": " << got.reason;
        EXPECT_FALSE(got.reason.empty()) << c.what;
        EXPECT_EQ(got.reason.find('\n'), std::string::npos) << c.what;
    }
}

TEST(Choose, TheExtensionBreaksATie) {
    // A picture with an archive appended: both signs hold.
    std::string both = pcx_header(5, 1, 8) + std::string(500, 'p') + end_record("", 0);
    // Only the base name's extension counts, so the ".zip" directory in "dir.zip/PIC.PCX" is
    // ignored. "pic.zip" is upper-cased to ZIP. ".DBF" names a program that is not a candidate, so
    // the stronger sign decides.
    const CASE cases[] = {
        {"named .PCX", both, "dir.zip/PIC.PCX", "zrpcx"},
        {"named .zip", both, "pic.zip", "zrzip"},
        {"no extension: the first bytes", both, "PIC", "zrpcx"},
        {"another extension: the first bytes", both, "PIC.DBF", "zrpcx"},
    };
    for (const CASE& c : cases) {
        ZR_CHOICE got = choose(c.file, c.name);
        EXPECT_STREQ(got.program, c.program) << c.what << ": " << got.reason;
        // The losing candidate is still listed after "also".
        EXPECT_NE(got.reason.find("also"), std::string::npos) << got.reason;
    }
    // The reason shows the extension upper-cased.
    EXPECT_NE(choose(both, "pic.zip").reason.find("extension .ZIP decides"), std::string::npos);
    // The extension never outweighs the content alone.
    EXPECT_STREQ(choose("PK\3\4" + std::string(100, 'x'), "A.PCX").program, "zrzip");
}

// Every file under dir, recursively.
void each_file(const std::string& dir, const std::function<void(const std::string&)>& f) {
    // An unreadable directory and any entry stat fails on are skipped without a failure. stat
    // follows links, and the visit order is whatever readdir gives.
    DIR* d = opendir(dir.c_str());
    if (!d) return;
    while (dirent* e = readdir(d)) {
        std::string n = e->d_name, p = dir + "/" + n;
        struct stat st;
        if (n == "." || n == ".." || stat(p.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode))
            each_file(p, f);
        else
            f(p);
    }
    closedir(d);
}

// The path is passed as the name, so a real file's extension can break ties.
ZR_CHOICE choose_file(const std::string& path) { return choose(zrtest::read_file(path), path); }

TEST(Choose, EveryCorpusFileGoesToItsProgram) {
    std::string root = ZR_CORPUS;
    struct stat st;
    // Missing corpus directories skip the test rather than fail it.
    if (stat(root.c_str(), &st) != 0)
        GTEST_SKIP() << "no corpus beside the checkout (" << root << ")";
    int seen = 0;
    each_file(root, [&](const std::string& path) {
        std::string dir = path.substr(0, path.rfind('/'));
        std::string folder = dir.substr(dir.rfind('/') + 1);
        std::string base = path.substr(path.rfind('/') + 1);
        // The checks run in order: the zip and worksheet folders come first, then any file named
        // "WP…" in another folder, then the document folder; everything else is expected as text.
        const char* want = folder == "zip"            ? "zrzip"
                           : folder == "worksheet"    ? "zrcalc"
                           : base.rfind("WP", 0) == 0 ? "zrwp"
                           : folder == "document"     ? "zrword"
                                                      : "zrview";
        ZR_CHOICE got = choose_file(path);
        EXPECT_STREQ(got.program, want) << path << ": " << got.reason;
        seen++;
    });
    // Guards against a present but empty corpus passing without checking anything.
    EXPECT_GT(seen, 0);
}

// Each bundled sample goes to the program it was made for (the suite's
// files for zrconfig are viewed as text).
TEST(Choose, SamplesGoToTheirPrograms) {
    // Files not listed are expected to go to zrview.
    const std::map<std::string, std::string> want = {
        {"README.TXT", "zrview"}, {"SAMPLE.DBF", "zrdbf"},   {"SAMPLE.DOC", "zrword"},
        {"SAMPLE.WK1", "zrcalc"}, {"SAMPLE.WP5", "zrwp"},    {"SAMPLE.WS", "zrstar"},
        {"SAMPLE.ZIP", "zrzip"},  {"SAMPLE24.PCX", "zrpcx"}, {"SAMPLE8.PCX", "zrpcx"}};
    each_file(ZR_SAMPLES, [&](const std::string& path) {
        std::string base = path.substr(path.rfind('/') + 1);
        auto it = want.find(base);
        // The script that generates the samples is not a sample.
        if (base == "make_samples.sh") return;
        EXPECT_STREQ(choose_file(path).program, it == want.end() ? "zrview" : it->second.c_str())
            << path;
    });
}

// ---------------------------------------------------------------- zr itself

// zr's standard output and exit status.
int zr(const std::string& args, std::string& out) {
    // stderr is merged into the pipe, so error messages land in out. The status is -1 when popen
    // fails or zr did not exit normally.
    FILE* p = popen((zrtest::bin("zr") + " " + args + " 2>&1").c_str(), "r");
    if (!p) return -1;
    char buf[512];
    out.clear();
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    int st = pclose(p);
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

class Zr : public ::testing::Test {
protected:
    // Each test gets its own scratch directory for the files it writes.
    std::string dir = zrtest::scratch_dir();
    std::string out;
};

TEST_F(Zr, WhichPrintsTheProgramAndWhy) {
    zrtest::write_file(dir + "/LETTER.DOC", "\xffWPC" + std::string(100, '\0'));
    // A codepage option before the path must not change the choice.
    EXPECT_EQ(zr("--which " + dir + "/LETTER.DOC", out), 0);
    EXPECT_EQ(out, "zrwp: WordPerfect prefix FF 'WPC'\n");
    EXPECT_EQ(zr("--which --codepage=cp850 " + dir + "/LETTER.DOC", out), 0);
    EXPECT_EQ(out.rfind("zrwp: ", 0), 0u) << out;
}

TEST_F(Zr, SaysWhyItCannotStart) {
    const struct {
        std::string args, says;
        int status;
    } cases[] = {
        {dir + "/MISSING.TXT", "MISSING.TXT: No such file or directory", 1},
        {"--which " + dir, "Is a directory", 1},
        {"--bogus " + dir, "unknown option --bogus", 1},
        {"", "usage: zr", 2},
    };
    // A missing file, a directory or an unknown option gives status 1; no arguments at all gives
    // the usage text and status 2.
    for (const auto& c : cases) {
        EXPECT_EQ(zr(c.args, out), c.status) << c.args;
        EXPECT_NE(out.find(c.says), std::string::npos) << c.args << ": " << out;
    }
}

// A copy of zr with a stand-in program beside it that writes down its words.
TEST_F(Zr, StartsTheProgramBesideItWithTheSameWords) {
    // The shell script named zrcalc writes its $0 and each word on its own line, so the record
    // shows which path zr ran and with which words.
    std::string copy = dir + "/zr", record = dir + "/words";
    zrtest::write_file(copy, zrtest::read_file(zrtest::bin("zr")));
    zrtest::write_file(dir + "/zrcalc",
                       "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > " + record + "\n");
    // Both the copy and the script must be executable for zr to run and start them.
    chmod(copy.c_str(), 0755);
    chmod((dir + "/zrcalc").c_str(), 0755);
    // A WK1 BOF with no extension, so content alone picks zrcalc.
    zrtest::write_file(dir + "/SHEET", bof(0x0406));
    std::string sheet = dir + "/SHEET";
    EXPECT_EQ(system((copy + " --codepage=cp437 " + sheet + " 112 31 25 > /dev/null").c_str()), 0);
    EXPECT_EQ(zrtest::read_file(record),
              dir + "/zrcalc\n--codepage=cp437\n" + sheet + "\n112\n31\n25\n");
    EXPECT_EQ(system((copy + " " + sheet + " > /dev/null").c_str()), 0);
    // With no colour words, only the file is passed.
    EXPECT_EQ(zrtest::read_file(record), dir + "/zrcalc\n" + sheet + "\n");
}

// The real viewer, through zr, under the headless console.
TEST_F(Zr, OpensAWorksheetInZrcalc) {
    if (access(zrtest::bin("zrcalc").c_str(), X_OK) != 0) GTEST_SKIP() << "zrcalc not built";
    std::string src = std::string(ZR_CORPUS) + "/worksheet/TESTLOTU.WKS";
    if (access(src.c_str(), R_OK) != 0) GTEST_SKIP() << "no corpus";
    // The .DAT name gives no hint, so the content has to select zrcalc.
    zrtest::write_file(dir + "/SHEET.DAT", zrtest::read_file(src));
    // The headless console reads the script: one screen dump, then Esc to quit.
    auto r = zrtest::run("zr", {dir + "/SHEET.DAT"}, "dump\nkey Esc\n");
    ASSERT_FALSE(r.dumps.empty()) << r.err;
    EXPECT_EQ(r.dumps[0].program, "zrcalc");
}

} // namespace
