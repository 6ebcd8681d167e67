// The member table and the list line, on archives written byte by byte, on
// archives made by Info-ZIP zip and on the real archives of the corpus
// (checked against zipinfo).
#include <gtest/gtest.h>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include "headless.h"
#include "operations.h"
#include "zip_builder.h"
#include "zrzip.h"

// Declared here so that posix_spawnp in capture hands the child the test's own environment, PATH
// included, which the spawnp lookup and the `command -v` check in have depend on.
extern char** environ;

using namespace ziptest;

namespace {

// ZR_CORPUS wins when set, with "/zip" appended; otherwise the directory beside the source tree is
// used if stat finds it. An empty result is what the corpus tests take as the signal to skip.
std::string corpus_dir() {
    if (const char* d = getenv("ZR_CORPUS")) return std::string(d) + "/zip";
    // The shared corpus lies beside the checkout.
    std::string d = std::string(ZR_SOURCE_DIR) + "/../shared/corpus/zip";
    struct stat st;
    return stat(d.c_str(), &st) == 0 ? d : "";
}

// The state the last read left, as the program would hold it.
ZRZIP zz;

// The archive's result code; the table is left in zz.
int read_bytes(const std::string& bytes) {
    // Every call overwrites the same file, so the bytes of an earlier case never linger on disk.
    std::string path = zrtest::scratch_dir() + "/t.zip";
    zrtest::write_file(path, bytes);
    // A fresh ZRZIP for each read, so no table, directory copy or crc_view setting from the
    // previous case leaks into this one.
    zz = ZRZIP{};
    zz.archive = path;
    return read_zip(zz);
}

int read_path(const std::string& path) {
    zz = ZRZIP{};
    zz.archive = path;
    return read_zip(zz);
}

// crc_view 0 gives the path column and any other value the CRC column. The 81-byte buffer matches
// format_entry, which always copies 81 bytes: at most 80 characters and the NUL.
std::string line_of(int index, int crc = 0) {
    zz.crc_view = crc;
    char line[81];
    return format_entry(zz, index, line);
}

// Standard output of a command started with an argument vector.
std::string capture(const std::vector<std::string>& words, int* status = nullptr) {
    // fd[0] is the read end and fd[1] the write end. On pipe failure the result is empty and
    // *status is left untouched.
    int fd[2];
    if (pipe(fd) != 0) return "";
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // The child's standard output goes into the pipe and its errors to /dev/null, so only stdout
    // is captured. The read end is closed in the child only.
    posix_spawn_file_actions_adddup2(&fa, fd[1], 1);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&fa, fd[0]);
    std::vector<char*> argv;
    for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    pid_t pid;
    int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    // The parent must drop its write end before reading, or read would never see end of file while
    // that descriptor stays open.
    close(fd[1]);
    std::string out;
    char buf[4096];
    for (ssize_t n; (n = read(fd[0], buf, sizeof buf)) > 0;) out.append(buf, size_t(n));
    close(fd[0]);
    int st = -1;
    // waitpid runs only when the spawn succeeded. status becomes -1 both for a failed spawn and
    // for a child that ended by a signal rather than by exit.
    if (rc == 0) waitpid(pid, &st, 0);
    if (status) *status = rc == 0 && WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return out;
}

// `command -v` prints a path for a known command and nothing otherwise, so any output at all means
// the tool is there.
bool have(const char* tool) {
    return !capture({"sh", "-c", std::string("command -v ") + tool}).empty();
}

} // namespace

// Codes are the reader's own: 0 listed, 1 unreadable, 2 spanned, 3 not a zip, 4 damaged, 6 too
// large, 7 empty. A disk number of 0xFFFF reads as int16_t -1, which is not above 0, so it is not
// spanned. A count of 32,768 with one entry stops when the directory runs out, not at the count.
TEST(ReadZip, ResultCodes) {
    std::vector<MEMBER_SPEC> one(1);
    std::string cd = central_entry(one[0]);
    struct CASE {
        const char* what;
        std::string bytes;
        int code;
        int members;
    } cases[] = {
        {"649 members", archive(numbered(649)), 0, 649},
        {"32,768 entries stated, one there", archive(one, {.count = 32768}), 0, 1},
        {"count 0xFFFF without zip64: the whole directory", archive(numbered(3), {.count = 0xFFFF}),
         0, 3},
        {"disk 1", archive(one, {.disk = 1}), 2, 0},
        {"disk 32,767", archive(one, {.disk = 32767}), 2, 0},
        {"directory on disk 1", archive(one, {.cd_disk = 1}), 2, 0},
        {"disk number -1 is not spanned", archive(one, {.disk = 0xFFFF, .cd_disk = 0xFFFF}), 0, 1},
        {"no entries", archive({}, {}), 7, 0},
        {"directory size past the end of the file", archive(one, {.cd_size = 0x80000000}), 0, 1},
        {"size needs zip64, none there", archive(one, {.cd_size = 0xFFFFFFFF}), 6, 0},
        {"offset needs zip64, none there", archive(one, {.cd_offset = 0xFFFFFFFF}), 6, 0},
        {"not an archive", std::string(1000, 'x'), 3, 0},
        {"empty file", "", 3, 0},
        {"comment of 379 bytes", archive(one, {.comment = std::string(379, 'c')}), 0, 1},
        {"comment of 65,535 bytes", archive(one, {.comment = std::string(65535, 'c')}), 0, 1},
        {"end record signature inside the comment",
         archive(one, {.comment = "PK\5\6" + std::string(30, '\0')}), 0, 1},
        {"bytes after the comment", archive(one, {.comment = "c"}) + "trailing", 0, 1},
        {"end record 65,558 bytes from the end", archive(one) + std::string(65536, 't'), 3, 0},
        {"bytes in front not counted in the offset", std::string(1000, 'x') + archive(one), 0, 1},
        {"record cut short by the end of the file", "PK\5\6\0\0\0\0\1\0\1\0", 3, 0},
        {"signature after 0x50 0x50", cd + "P" + end_record(1, uint32_t(cd.size()), 0, {}), 0, 1},
        {"entry without its signature",
         "XK\1\2" + cd.substr(4) + end_record(1, uint32_t(cd.size()), 0, {}), 4, 0},
        {"offset past the end, directory before the end record", archive(one, {.cd_offset = 5000}),
         0, 1},
        {"no directory at the offset nor before the end record",
         std::string(100, 'x') + archive(one, {.cd_size = 20, .cd_offset = 30}), 4, 0},
        {"entry header cut by the directory's end", archive(one, {.cd_size = 40}), 4, 0},
        {"name cut by the directory's end", archive(one, {.cd_size = 48}), 4, 0},
        {"directory ends before the count", archive(numbered(3), {.count = 5}), 0, 3},
        {"extra field runs past the directory", archive(one, {.cd_size = int64_t(cd.size())}), 0,
         1},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(read_bytes(c.bytes), c.code);
        // A failed read clears the table and sets last_entry to -1, so `members - 1` also holds
        // for the failing cases, where members is 0.
        EXPECT_EQ(zz.last_entry, c.members - 1);
        EXPECT_EQ(zz.entry_table.size(), size_t(c.members));
    }
    // open_input fails on a missing path, which is code 1 before any parsing.
    EXPECT_EQ(read_path("/nonexistent/archive.zip"), 1);
}

// Each entry is 46 header bytes, the 5 of "A.TXT" and 65,000 of extra, so 65,051 bytes. Three make
// 195,153, which is why the directory size must exceed 195,000.
TEST(ReadZip, LargeDirectories) {
    MEMBER_SPEC m;
    m.extra = 65000;
    EXPECT_EQ(read_bytes(archive({m, m, m})), 0);
    EXPECT_GT(zz.cdir_size, 195000u);
    EXPECT_EQ(zz.last_entry, 2);
    // More members than a 16-bit count holds: the zip64 end record counts them.
    std::vector<MEMBER_SPEC> many = numbered(70000);
    EXPECT_EQ(read_bytes(archive64(many)), 0);
    EXPECT_EQ(zz.last_entry, 69999);
    EXPECT_STREQ(zz.entry_table[69999].name, "F69999.TXT");
    EXPECT_EQ(stored_name(zz, 69999), "F69999.TXT");
}

// Member 1 states 0xFFFFFFFF and carries a zip64 block, so entry_size returns the 64-bit
// 5,000,000,000 instead.
TEST(ReadZip, Zip64EndRecordsAndSizes) {
    std::vector<MEMBER_SPEC> ms = numbered(2);
    ms[1].size = 0xFFFFFFFF;
    ms[1].extra_data = zip64_size(5000000000ull);
    // archive64 writes a directory offset of 0 and a zip64 record offset of cd.size(), counting
    // from its own start. With this stub in front, both records actually lie 3,000 bytes later
    // than stated.
    const std::string stub(3000, 'x');
    struct CASE {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"zip64 end record", archive64(ms)},
        {"bytes in front move both records", stub + archive64(ms)},
        {"zip64 with an archive comment", archive64(ms, "a comment")},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(read_bytes(c.bytes), 0);
        ASSERT_EQ(zz.last_entry, 1);
        EXPECT_EQ(zz.entry_table[1].size, 5000000000ull);
        EXPECT_EQ(member_size(zz, 1), 5000000000ull);
        // The size column starts at 16, after the mark and the 15-character name. Ten digits
        // overflow the %8s field and push everything after it two places right.
        EXPECT_EQ(line_of(1).substr(16, 10), "5000000000");
    }
    // 0xFFFFFFFF without its zip64 field is the size as stored.
    ms[1].extra_data.clear();
    // With no id-1 block in the extra field, entry_size falls back to the 32-bit value as it
    // stands.
    ASSERT_EQ(read_bytes(archive(ms)), 0);
    EXPECT_EQ(zz.entry_table[1].size, 0xFFFFFFFFull);
}

TEST(ReadZip, SmallArchiveAndMemberDataBeforeTheDirectory) {
    std::string small = archive(numbered(2));
    // Keeps the whole file under 400 bytes, so locating the end record meets the start of the
    // file.
    ASSERT_LT(small.size(), 400u);
    EXPECT_EQ(read_bytes(small), 0);
    EXPECT_EQ(zz.last_entry, 1);
    // Long member data: only the tail and the directory are read.
    EXPECT_EQ(read_bytes(archive(numbered(2), {}, std::string(100000, 'd'))), 0);
    EXPECT_STREQ(zz.entry_table[1].name, "F1.TXT");
}

// split_name cuts at the last '/'. "DOCS/" gives an empty base and path "DOCS", while a name
// without a slash gets " " as its path. Base names are cut to 16 characters and paths to 70, and a
// NUL ends the name as in a C string.
TEST(ReadZip, NamesSplitIntoBaseAndDirectory) {
    std::vector<MEMBER_SPEC> ms(6);
    ms[0].name = "A/B/C.TXT";
    ms[1].name = "C.TXT";
    ms[2].name = "DOCS/";
    ms[3].name = "VERYLONGBASENAME.TEXT";
    ms[4].name = std::string(80, 'd') + "/X";
    ms[5].name = std::string("NUL\0HIDDEN", 10);
    ASSERT_EQ(read_bytes(archive(ms)), 0);
    const auto& t = zz.entry_table;
    EXPECT_STREQ(t[0].name, "C.TXT");
    EXPECT_STREQ(t[0].path, "A/B");
    EXPECT_STREQ(t[1].name, "C.TXT");
    EXPECT_STREQ(t[1].path, " ");
    EXPECT_STREQ(t[2].name, "");
    EXPECT_STREQ(t[2].path, "DOCS");
    EXPECT_STREQ(t[3].name, "VERYLONGBASENAME"); // cut to 16
    EXPECT_STREQ(t[3].path, " ");
    EXPECT_EQ(std::string(t[4].path), std::string(70, 'd'));
    EXPECT_STREQ(t[4].name, "X");
    EXPECT_STREQ(t[5].name, "NUL");
    for (const zip_entry& e : t) EXPECT_EQ(e.mark, UNMARKED);
}

// Line layout: mark, a 15-character name, an 8-character size, date at 25, time, four attribute
// letters h s r a, a 9-character method. Then comes either a 19-character path or a CRC in %08lx,
// so each view is 77 characters at most widths.
TEST(FormatEntry, BothViews) {
    std::vector<MEMBER_SPEC> ms(4);
    ms[0].name = "DOCS/C.TXT"; // 1 January 2000, 00:05, method 8
    // Hour 12 is not above 12, so it prints as 12, and above 11 it takes 'p', giving "12:30p".
    // Hour 13 in ms[2] prints as " 1:00p".
    ms[1].time = (12 << 11) | (30 << 5);
    ms[1].date = (19 << 9) | (12 << 5) | 31; // 31 December 1999
    ms[1].method = 0;
    // 0x27 sets 0x20, 0x04, 0x02 and 0x01, so all four letters show: "hsra".
    ms[1].attrib = 0x27;
    ms[1].size = 99999999;
    ms[2].time = 13 << 11;
    ms[2].method = 7;
    ms[2].attrib = 0;
    // 11 is neither below 11 nor in the later list, so it names as "Unknown".
    ms[3].method = 11;
    ASSERT_EQ(read_bytes(archive(ms)), 0);
    std::string dir0 = line_of(0);
    EXPECT_EQ(dir0, "\xFF"
                    "C.TXT               100  1-01-00  0:05a    a A-Ver 2    DOCS                ");
    EXPECT_EQ(line_of(0, 1),
              "\xFF"
              "C.TXT               100  1-01-00  0:05a    a A-Ver 2     1234abcd           ");
    // A two-digit year: exactly 77 characters in either view.
    EXPECT_EQ(line_of(1),
              "\xFF"
              "A.TXT          99999999 12-31-99 12:30p hsra stored                         ");
    EXPECT_EQ(line_of(1).size(), 77u);
    EXPECT_EQ(line_of(1, 1).size(), 77u);
    EXPECT_NE(line_of(2).find(" 1:00p      Unknown "), std::string::npos);
    EXPECT_NE(line_of(3).find(" Unknown "), std::string::npos);
    zz.entry_table[0].mark = MARKED;
    // The first character is e.mark itself, so marking a member changes only column 0.
    EXPECT_EQ(line_of(0)[0], '\x10');
}

TEST(FormatEntry, MethodNames) {
    const char* want[] = {"stored",   "Shrunk",  "Reduced", "Reduced", "Reduced", "Reduced",
                          "Imploded", "Unknown", "A-Ver 2", "Unknown", "Unknown", "Unknown"};
    // 0 to 10 come from the fixed table, where 7, 9 and 10 already read "Unknown". 11 falls
    // through both lookups.
    for (unsigned m = 0; m < 12; m++) EXPECT_STREQ(method_name(m), want[m]) << m;
    std::map<unsigned, std::string> later = {{12, "BZip2"}, {13, "Unknown"},  {14, "LZMA"},
                                             {93, "Zstd"},  {95, "XZ"},       {98, "PPMd"},
                                             {99, "AES"},   {100, "Unknown"}, {65535, "Unknown"}};
    for (auto& [m, name] : later) EXPECT_EQ(method_name(m), name) << m;
}

TEST(FormatEntry, YearsLongNamesAndUtf8Names) {
    std::vector<MEMBER_SPEC> ms(7);
    // The year is the high seven bits plus 80, taken mod 100 once it reaches 100. 46 gives 126,
    // printed "26". 127 gives 207, printed "07". 0x21 is year 0, month 1, day 1, giving "80".
    ms[0].date = (46 << 9) | (12 << 5) | 13; // 13 December 2026
    ms[1].date = (127 << 9) | (1 << 5) | 1;  // 2107, the last year a date holds
    ms[2].date = 0x21;                       // 1 January 1980
    ms[3].name = "ABCDEFGHIJKLMNO";          // fits the name field
    ms[4].name = "LONGDIRECTORY.NAMES/ABCDEFGHIJKLMNOP";
    ms[5].name = "ABCDEFGHIJKLMNOQ";
    ms[6].name = std::string(19, 'p') + "/X";
    ASSERT_EQ(read_bytes(archive(ms)), 0);
    EXPECT_EQ(line_of(0).substr(24, 10), " 12-13-26 ");
    EXPECT_EQ(line_of(1).substr(24, 10), "  1-01-07 ");
    EXPECT_EQ(line_of(2).substr(24, 10), "  1-01-80 ");
    for (int i = 0; i < 7; i++) EXPECT_EQ(line_of(i).size(), 77u) << i;
    // field keeps a text that fits its width whole. A longer one keeps width - 1 characters and
    // ends with 0xAF: 16 letters in the 15-character name field become 14 letters and the chevron.
    EXPECT_EQ(line_of(3).substr(1, 16), "ABCDEFGHIJKLMNO ");
    // Longer names keep 14 characters and a chevron; the path 18.
    EXPECT_EQ(line_of(4).substr(1, 15), "ABCDEFGHIJKLMN\xAF");
    EXPECT_EQ(line_of(5).substr(1, 15), "ABCDEFGHIJKLMN\xAF");
    EXPECT_EQ(line_of(4).substr(57, 20), "LONGDIRECTORY.NAMES ");
    // 19 p's fill the path field exactly. 20 p's are cut to 18 and the chevron.
    EXPECT_EQ(line_of(6).substr(57, 20), std::string(19, 'p') + " ");
    ms[6].name = std::string(20, 'p') + "/X";
    ASSERT_EQ(read_bytes(archive(ms)), 0);
    EXPECT_EQ(line_of(6).substr(57, 20), std::string(18, 'p') + "\xAF ");

    // Bit 11 says UTF-8: one cell a character, '?' where code page 437 has none.
    std::vector<MEMBER_SPEC> u(4);
    u[0].name = "D\xC3\xA9j\xC3\xA0/caf\xC3\xA9.txt"; // é, à
    u[1].name = "\xD0\xBF\xD1\x80\xD0\xB8.txt";       // Cyrillic
    u[2].name = "\xE2\x96\x91\xC3\x28x";              // ░, then a broken sequence
    u[3].name = "caf\xC3\xA9.txt";                    // not flagged: bytes as they are
    // Only names whose flags carry 0x0800 go through cp437_from_utf8. u[3] lacks the flag, so its
    // bytes are kept as they are.
    for (int i = 0; i < 3; i++) u[size_t(i)].flags = 0x0800;
    ASSERT_EQ(read_bytes(archive(u)), 0);
    EXPECT_STREQ(zz.entry_table[0].name, "caf\x82.txt");
    EXPECT_STREQ(zz.entry_table[0].path, "D\x82j\x85");
    EXPECT_STREQ(zz.entry_table[1].name, "???.txt");
    EXPECT_STREQ(zz.entry_table[2].name, "\xB0?(x");
    EXPECT_STREQ(zz.entry_table[3].name, "caf\xC3\xA9.txt");
    // The archivers get the name as stored.
    EXPECT_EQ(stored_name(zz, 0), u[0].name);
}

TEST(FormatEntry, LongLinesStopAt80Characters) {
    std::vector<MEMBER_SPEC> ms(1);
    ms[0].name = std::string(70, 'p') + "/N";
    ms[0].size = 0xFFFFFFFF;
    // UINT64_MAX takes 20 digits, 12 more than the size field, so the line would run to 89.
    // buf[80] = 0 cuts it at 80 in both views.
    ms[0].extra_data = zip64_size(UINT64_MAX); // 20 digits
    ASSERT_EQ(read_bytes(archive(ms)), 0);
    EXPECT_EQ(line_of(0).size(), 80u);
    EXPECT_EQ(line_of(0, 1).size(), 80u);
}

// ---- against Info-ZIP's own reading ----

namespace {

// One member as `zipinfo -v` reports it. The CRC is kept as zipinfo's hex text so it compares as a
// string.
struct LISTED {
    std::string name, method, datetime;
    std::string crc;
    uint64_t size = 0;
    int attrib = 0;
};

// The entries of `zipinfo -v`.
std::vector<LISTED> zipinfo_entries(const std::string& path, int* status) {
    std::istringstream in(capture({"zipinfo", "-v", path}, status));
    std::vector<LISTED> out;
    // Returns what follows the first colon, with leading spaces dropped, or an empty string when
    // nothing follows.
    auto value = [](const std::string& l) {
        size_t c = l.find(':');
        size_t b = l.find_first_not_of(' ', c + 1);
        return b == std::string::npos ? std::string() : l.substr(b);
    };
    for (std::string l; std::getline(in, l);) {
        // An entry's heading is followed by a dashed rule and a blank line. The next line holds
        // the name after two leading characters. Lines before the first heading are skipped by the
        // out.empty() branch.
        if (l.rfind("Central directory entry #", 0) == 0) {
            out.emplace_back();
            std::getline(in, l); // ----
            std::getline(in, l); // blank
            std::getline(in, l);
            out.back().name = l.substr(std::min<size_t>(2, l.size()));
        } else if (out.empty()) {
            continue;
        } else if (l.find("compression method:") != std::string::npos) {
            out.back().method = value(l);
        } else if (l.find("(DOS date/time):") != std::string::npos) {
            // Starting at "):" makes the first colon found the one that ends the label, so the
            // colons inside the time stay in the value.
            out.back().datetime = value(l.substr(l.find("):")));
        } else if (l.find("32-bit CRC value (hex):") != std::string::npos) {
            out.back().crc = value(l.substr(l.find("):")));
        } else if (l.find("  uncompressed size:") != std::string::npos) {
            out.back().size = std::stoull(value(l));
        } else if (l.find("MS-DOS file attributes (") != std::string::npos) {
            // The two characters after '(' are read as hex, the low byte of the attributes.
            out.back().attrib = std::stoi(l.substr(l.find('(') + 1, 2), nullptr, 16);
        }
    }
    return out;
}

// Maps zipinfo's wording onto method_name's. Every "reduced" variant becomes "Reduced", zipinfo's
// "unknown (n)" covers 93, 95 and 99, and anything else unmapped is "Unknown", as method_name
// gives for unlisted methods.
std::string method_of_zipinfo(const std::string& m) {
    static const std::map<std::string, std::string> names = {
        {"none (stored)", "stored"}, {"shrunk", "Shrunk"},     {"imploded", "Imploded"},
        {"deflated", "A-Ver 2"},     {"bzipped", "BZip2"},     {"LZMA-ed", "LZMA"},
        {"PPMd-ed", "PPMd"},         {"unknown (93)", "Zstd"}, {"unknown (95)", "XZ"},
        {"unknown (99)", "AES"}};
    if (m.rfind("reduced", 0) == 0) return "Reduced";
    auto it = names.find(m);
    return it == names.end() ? "Unknown" : it->second;
}

// "1990 Oct 17 03:05:38" from the packed date and time.
std::string dos_datetime(const zip_entry& e) {
    // Sixteen entries cover every 4-bit month value, with filler text for 0 and 13 to 15, so a bad
    // month cannot index past the array.
    static const char* const months[] = {"000", "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul",
                                         "Aug", "Sep", "Oct", "Nov", "Dec", "???", "???", "???"};
    char buf[40];
    // DOS time keeps seconds in two-second units, hence the doubling. Years count from 1980, so 10
    // in the high bits prints as 1990.
    snprintf(buf, sizeof buf, "%u %s %u %02u:%02u:%02u", (e.date >> 9) + 1980u,
             months[(e.date >> 5) & 15], e.date & 31u, e.time >> 11, (e.time >> 5) & 63u,
             (e.time & 31u) * 2);
    return buf;
}

// Only bytes 32 to 126 count. Names with any other byte are not compared by name in
// expect_agrees_with_zipinfo.
bool printable(const std::string& s) {
    for (unsigned char c : s)
        if (c < 32 || c > 126) return false;
    return true;
}

// Every member of the table agrees with zipinfo.
void expect_agrees_with_zipinfo(const std::string& path) {
    int status = 0;
    std::vector<LISTED> theirs = zipinfo_entries(path, &status);
    ASSERT_EQ(theirs.size(), zz.entry_table.size()) << path;
    for (size_t i = 0; i < theirs.size(); i++) {
        const zip_entry& e = zz.entry_table[i];
        const LISTED& t = theirs[i];
        SCOPED_TRACE(path + " #" + std::to_string(i + 1) + " " + t.name);
        // Rebuilds the stored name from the two parts, with " " as the path that means no
        // directory.
        std::string stored = e.path[0] == ' ' ? e.name : std::string(e.path) + "/" + e.name;
        // Names that fit the record compare whole; others were cut.
        if (printable(t.name) && stored.size() == t.name.size()) {
            EXPECT_EQ(stored, t.name);
        }
        EXPECT_EQ(method_name(e.method), method_of_zipinfo(t.method));
        EXPECT_EQ(dos_datetime(e), t.datetime);
        char crc[9];
        snprintf(crc, sizeof crc, "%08x", e.crc);
        EXPECT_EQ(crc, t.crc);
        EXPECT_EQ(e.size, t.size);
        // Only the low byte, since zipinfo's parenthesis shows two hex digits.
        EXPECT_EQ(e.attrib & 0xFF, t.attrib);
    }
}

} // namespace

TEST(ReadZip, InfoZipArchivesAgreeWithZipinfo) {
    if (!have("zip") || !have("zipinfo"))
        GTEST_SKIP() << "Info-ZIP zip and zipinfo are not installed";
    std::string d = zrtest::scratch_dir();
    zrtest::write_file(d + "/README.TXT", std::string(5000, 'r'));
    zrtest::write_file(d + "/stored.bin", "12345");
    mkdir((d + "/DOCS").c_str(), 0755);
    mkdir((d + "/DOCS/SUB").c_str(), 0755);
    zrtest::write_file(d + "/DOCS/SUB/NOTES.TXT", "notes\r\n");
    zrtest::write_file(d + "/SECRET.TXT", "secret text");
    zrtest::write_file(d + "/READONLY.TXT", "ro");
    chmod((d + "/READONLY.TXT").c_str(), 0444);
    std::string zip = d + "/made.zip";
    int st = 0;
    // One archive gains recursed directories, a stored member (-0), a password-encrypted member
    // (-P) and an archive comment (-z), in that order.
    capture({"sh", "-c",
             "cd '" + d +
                 "' && TZ=UTC zip -q -r made.zip README.TXT DOCS READONLY.TXT"
                 " && zip -q -0 made.zip stored.bin && zip -q -P pw made.zip SECRET.TXT"
                 " && echo 'an archive comment' | zip -q -z made.zip"},
            &st);
    ASSERT_EQ(st, 0);
    ASSERT_EQ(read_path(zip), 0);
    std::map<std::string, const zip_entry*> by_name;
    // Keyed by base name, which is distinct for each file made here.
    for (const zip_entry& e : zz.entry_table) by_name[e.name] = &e;
    ASSERT_TRUE(by_name.count("NOTES.TXT"));
    EXPECT_STREQ(by_name["NOTES.TXT"]->path, "DOCS/SUB");
    EXPECT_STREQ(by_name["stored.bin"]->path, " ");
    EXPECT_EQ(+by_name["stored.bin"]->method, 0);
    EXPECT_EQ(+by_name["README.TXT"]->method, 8);
    EXPECT_TRUE(by_name.count("SECRET.TXT")); // encrypted: listed like any other
    EXPECT_EQ(by_name["READONLY.TXT"]->attrib & 1, 1);
    // The entry's index is its distance from the table's start.
    EXPECT_NE(line_of(int(by_name["READONLY.TXT"] - zz.entry_table.data())).find(" r "),
              std::string::npos);
    expect_agrees_with_zipinfo(zip);
}

TEST(ReadZip, InfoZipZip64Archive) {
    if (!have("zip") || !have("zipinfo"))
        GTEST_SKIP() << "Info-ZIP zip and zipinfo are not installed";
    std::string d = zrtest::scratch_dir();
    zrtest::write_file(d + "/README.TXT", std::string(5000, 'r'));
    mkdir((d + "/DOCS").c_str(), 0755);
    zrtest::write_file(d + "/DOCS/NOTES.TXT", "notes\r\n");
    int st = 0;
    // -fz makes zip write zip64 records even for this small archive.
    capture({"sh", "-c", "cd '" + d + "' && zip -q -fz -r z64.zip README.TXT DOCS"}, &st);
    ASSERT_EQ(st, 0);
    std::string zip = d + "/z64.zip";
    ASSERT_EQ(read_path(zip), 0);
    expect_agrees_with_zipinfo(zip);
    // On the screen as any other archive.
    auto r = zrtest::run("zrzip", {zip}, "dump\nkey Esc\n");
    ASSERT_EQ(r.status, 0) << r.err;
    std::string shown;
    for (int row = 2; row <= 4; row++) shown += r.dumps[0].row(row);
    // The 10-character name padded to 15, then 5000 right-aligned in 8, gives nine spaces between
    // them.
    EXPECT_NE(shown.find("README.TXT         5000 "), std::string::npos) << shown;
    EXPECT_NE(shown.find("NOTES.TXT"), std::string::npos) << shown;
}

TEST(ReadZip, CorpusListsOrShowsItsMessage) {
    std::string dir = corpus_dir();
    if (dir.empty()) GTEST_SKIP() << "no shared corpus (../shared/corpus beside the checkout)";
    bool compare = have("zipinfo");
    DIR* dp = opendir(dir.c_str());
    ASSERT_NE(dp, nullptr);
    std::vector<std::string> names;
    while (dirent* de = readdir(dp))
        if (de->d_name[0] != '.') names.push_back(de->d_name);
    closedir(dp);
    std::sort(names.begin(), names.end());
    EXPECT_GE(names.size(), 72u);
    int listed = 0;
    for (const std::string& n : names) {
        std::string path = dir + "/" + n;
        int code = read_path(path);
        EXPECT_TRUE(code >= 0 && code <= 7) << n;
        if (code != 0) {
            // A failing code must leave no table behind.
            EXPECT_EQ(zz.last_entry, -1) << n;
            continue;
        }
        listed++;
        for (int i = 0; i <= zz.last_entry; i++) EXPECT_LE(line_of(i).size(), 80u);
        // Status 1: warnings, such as bytes in front of the archive.
        int status = 0;
        if (compare) {
            zipinfo_entries(path, &status);
            // Any other zipinfo status means zipinfo could not list the archive itself, so there
            // is nothing to compare against.
            if (status == 0 || status == 1) expect_agrees_with_zipinfo(path);
        }
    }
    EXPECT_GE(listed, 50);
}

TEST(ReadZip, CorpusMessagesForKnownDamage) {
    std::string dir = corpus_dir();
    if (dir.empty()) GTEST_SKIP() << "no shared corpus (../shared/corpus beside the checkout)";
    // No end record in the last 400 bytes.
    for (const char* n : {"zip_bz2_hang.zip", "zip_malformed1.zip", "zip_ppmd8_crash_1.zipx",
                          "zip_zipx_lzma_oom.zipx"})
        EXPECT_EQ(read_path(dir + "/" + n), 3) << n;
    // Directory offsets that do not count a self-extractor's stub or padding.
    EXPECT_EQ(read_path(dir + "/zip_sfx.exe"), 0);
    EXPECT_EQ(zz.last_entry, 1);
    EXPECT_STREQ(zz.entry_table[0].name, "file0");
    EXPECT_EQ(read_path(dir + "/zip_padded1.zip"), 0);
    EXPECT_GE(zz.last_entry, 0);
    EXPECT_EQ(read_path(dir + "/compat_zip_implode.zip"), 0);
    EXPECT_EQ(zz.last_entry, 4);
    EXPECT_STREQ(zz.entry_table[1].name, "4MAP.DOC");
    // CRC view of an imploded member, matching the layout worked out in BothViews.
    EXPECT_EQ(line_of(1, 1),
              "\xFF"
              "4MAP.DOC          16100 11-16-90  0:09a    a Imploded    c5ac76b6           ");
}
