// zrconfig run under the headless console on fixture files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <cstring>
#include <map>

#include "fixture.h"
#include "headless.h"

namespace {

using RESULT = zrtest::RUN;

const char* const NAMES[] = {"ZR.EXE", "ZW.EXE", "ZN.EXE", "ZK.EXE", "ZRV.ZR"};

// Where each fixture's block lies: a big file, a short one, a marker at the
// window's very edge, a block ending the file.
struct BLOCK_PLACE {
    size_t before, after;
};
const BLOCK_PLACE LAYOUT[] = {{40000, 1200}, {100, 30}, {2000, 30000 - 516}, {500, 25000}, {0, 0}};

struct SUITE {
    std::string dir;
    std::map<std::string, std::string> original;
    std::map<std::string, size_t> at; // file offset of the block

    std::string block_of(const std::string& name) const {
        return original.at(name).substr(at.at(name), 506);
    }
    std::string now(const std::string& name) const { return zrtest::read_file(dir + "/" + name); }
    // The file as it must be after the block bytes were replaced.
    std::string with_block(const std::string& name, const std::string& blk) const {
        std::string f = original.at(name);
        f.replace(at.at(name), 506, blk);
        return f;
    }
};

SUITE make_suite(std::string dir = "", const std::vector<std::string>& only = {}) {
    SUITE s;
    s.dir = dir.empty() ? zrtest::scratch_dir() : dir;
    for (int i = 0; i < 5; i++) {
        std::string n = NAMES[i];
        if (!only.empty() && std::find(only.begin(), only.end(), n) == only.end()) continue;
        std::string f =
            fixture::file(LAYOUT[i].before, fixture::block(i + 1), LAYOUT[i].after, i + 1);
        zrtest::write_file(s.dir + "/" + n, f);
        s.original[n] = f;
        s.at[n] = LAYOUT[i].before + 10;
    }
    return s;
}

RESULT run(const SUITE& s, const std::string& script, std::map<std::string, std::string> env = {}) {
    return zrtest::run("zrconfig", {}, script, env, s.dir);
}

std::string upper(std::string t) {
    for (auto& c : t)
        if (c >= 'a' && c <= 'z') c = char(c - 32);
    return t;
}

void set_field(std::string& b, int off, const std::string& text) {
    fixture::put(b, off, text.c_str());
}

// Enter through every screen of a choice; the colour editors left with F10.
std::string walk(char choice) {
    std::map<char, std::vector<int>> seq = {
        {'P', {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
        {'R', {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 18}},
        {'W', {1, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 18}},
        {'N', {1, 3, 4, 5, 6, 12, 13, 14, 15, 18}},
        {'K', {1, 4, 9, 16, 17, 19}},
        {'C', {18, 19}},
    };
    std::string s;
    for (int q : seq[choice]) {
        if (q >= 18)
            s += "key F10\n";
        else
            s += q == 5 || q == 6 || q == 13 || q == 15 ? "key Enter\nkey Enter\n" : "key Enter\n";
    }
    return s;
}

std::string start(char choice) { return std::string("key Space\nkey ") + choice + "\n"; }

// What walking the screens with Enter does to a block: paths upper-cased,
// the default viewer filled in on screen 1.
std::string walked(std::string b, char choice) {
    auto up = [&](int off, int size) {
        for (int i = off; i < off + size && b[i]; i++) b[i] = upper(std::string(1, b[i]))[0];
    };
    if (choice == 'C') return b;
    up(0, 67);
    if (uint8_t(b[217]) <= 32) {
        memcpy(&b[217], "ZRVIEW.EXE", 11);
        set_field(b, 149, b.substr(0, b.find('\0')));
    }
    if (choice == 'K') return b;
    up(68, 67), up(136, 13), up(149, 67), up(217, 13);
    if (choice != 'N') up(361, 67), up(429, 74);
    return b;
}

bool shows(const zrtest::DUMP& d, int r, const std::string& text) {
    return d.row(r).find(text) != std::string::npos;
}

// --- the start, the menu and the write sets

TEST(Zrconfig, NoticeAndMenu) {
    SUITE s = make_suite();
    RESULT r = run(s, "dump\nkey Space\ndump\nkey Down\ndump\nkey Up\nkey Up\nkey Enter\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_GE(r.dumps.size(), 4u);
    const auto& notice = r.dumps[0];
    EXPECT_EQ(
        notice.row(10),
        zrtest::pad80("     This configuration program will only work with Quorvane Version 5.0"));
    EXPECT_EQ(notice.row(15), zrtest::pad80("         Press any key to continue..."));
    EXPECT_EQ(notice.attr_at(6, 10), 7);
    EXPECT_EQ(notice.attr_at(1, 1), 0);

    const auto& menu = r.dumps[1];
    EXPECT_EQ(menu.row(5), zrtest::pad80("         ┌──────────────────────────┐"));
    EXPECT_EQ(menu.row(6), zrtest::pad80("         │ configure all Programs   │"));
    EXPECT_EQ(menu.row(12), zrtest::pad80("         │ Exit                     │"));
    EXPECT_EQ(menu.row(13), zrtest::pad80("         └──────────────────────────┘"));
    EXPECT_EQ(menu.cursor_shape, "hidden");
    EXPECT_EQ(menu.attr_at(10, 5), 112);
    EXPECT_EQ(menu.attr_at(11, 6), 79);
    EXPECT_EQ(menu.attr_at(36, 6), 79);
    EXPECT_EQ(menu.attr_at(11, 7), 112);
    EXPECT_EQ(r.dumps[2].attr_at(11, 7), 79);
    EXPECT_EQ(r.dumps[2].attr_at(11, 6), 112);
    // Up on the first item went to Exit; the screen is cleared at the end.
    EXPECT_EQ(r.last().event, "exit 0");
    EXPECT_EQ(r.last().row(5), zrtest::pad80(""));
    for (auto& [n, f] : s.original) EXPECT_EQ(s.now(n), f) << n;
}

TEST(Zrconfig, MenuIgnoresEscAndTakesHotKeysInEitherCase) {
    SUITE s = make_suite();
    RESULT r = run(s, "key Space\nkey Esc\nkey x\nkey E\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.last().event, "exit 0");
    r = run(s, "key Space\nkey w\ndump\n");
    EXPECT_EQ(r.status, 3); // on screen 1 of ZW, waiting
    EXPECT_TRUE(shows(r.dumps[0], 4, "In order for Quorvane"));
    EXPECT_EQ(r.dumps[0].row(25), zrtest::pad80("                             Press F10 to exit."));
}

// Every choice walked with Enter and saved: exactly the block bytes of
// exactly the files of the write set change.
TEST(Zrconfig, EachChoiceWritesItsSet) {
    std::map<char, std::pair<std::string, std::vector<std::string>>> sets = {
        {'P', {"ZR.EXE", {"ZR.EXE", "ZW.EXE", "ZRV.ZR", "ZN.EXE", "ZK.EXE"}}},
        {'R', {"ZR.EXE", {"ZR.EXE", "ZRV.ZR"}}},
        {'W', {"ZW.EXE", {"ZW.EXE"}}},
        {'N', {"ZN.EXE", {"ZN.EXE"}}},
        {'K', {"ZK.EXE", {"ZK.EXE", "ZR.EXE"}}},
        {'C', {"ZR.EXE", {"ZR.EXE", "ZW.EXE", "ZRV.ZR", "ZN.EXE", "ZK.EXE"}}},
    };
    for (auto& [choice, set] : sets) {
        SCOPED_TRACE(std::string("choice ") + choice);
        SUITE s = make_suite();
        RESULT r = run(s, start(choice) + walk(choice) + "dump\nkey y\nkey e\n");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(shows(r.dumps[0], 10, "Save changes? (Y/N) Y"));
        std::string expect = walked(s.block_of(set.first), choice);
        for (const char* n : NAMES) {
            bool written = std::find(set.second.begin(), set.second.end(), n) != set.second.end();
            EXPECT_EQ(s.now(n), written ? s.with_block(n, expect) : s.original.at(n)) << n;
        }
    }
}

TEST(Zrconfig, AnswerNWritesNothingAndEnterKeepsTheAnswer) {
    SUITE s = make_suite();
    // An extended key and other letters are ignored; N is echoed and kept.
    RESULT r = run(s, start('R') + "key F10\nkey F1\nkey q\ndump\nkey n\nkey e\n");
    ASSERT_EQ(r.status, 0);
    EXPECT_TRUE(shows(r.dumps[0], 10, "Save changes? (Y/N) Y"));
    EXPECT_EQ(r.dumps[0].attr_at(45, 10), 79);
    for (auto& [n, f] : s.original) EXPECT_EQ(s.now(n), f) << n;
    // Enter keeps the Y shown.
    r = run(s, start('R') + "key F10\nkey Enter\nkey e\n");
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(s.now("ZRV.ZR"), s.with_block("ZRV.ZR", walked(s.block_of("ZR.EXE"), 'K')));
}

TEST(Zrconfig, MissingFileOfTheWriteSetEndsTheRun) {
    SUITE s = make_suite();
    unlink((s.dir + "/ZN.EXE").c_str());
    RESULT r = run(s, start('C') + walk('C') + "key y\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.last().row(1), zrtest::pad80("Can't find ZN.EXE"));
    std::string blk = s.block_of("ZR.EXE");
    for (const char* n : {"ZR.EXE", "ZW.EXE", "ZRV.ZR"})
        EXPECT_EQ(s.now(n), s.with_block(n, blk)) << n;
    EXPECT_EQ(s.now("ZK.EXE"), s.original.at("ZK.EXE"));
}

TEST(Zrconfig, MissingOrWrongBlockFileEndsTheRun) {
    SUITE s = make_suite({}, {"ZW.EXE"});
    RESULT r = run(s, start('R'));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.last().row(1), zrtest::pad80("Can't find ZR.EXE"));
    EXPECT_NE(r.err.find("ZR.EXE"), std::string::npos);

    // The marker begins 30001 bytes from the end: outside the window.
    std::string f = fixture::file(10, fixture::block(1), 30000 - 516 + 1, 9);
    zrtest::write_file(s.dir + "/zr.exe", f); // found without regard to case
    r = run(s, start('R'));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.last().bells, 1);
    EXPECT_EQ(r.last().row(24),
              zrtest::pad80("                             Wrong version ZR.EXE."));
    EXPECT_EQ(zrtest::read_file(s.dir + "/zr.exe"), f);
}

TEST(Zrconfig, WrongVersionInTheWriteSetIsSkipped) {
    SUITE s = make_suite();
    std::string bad = fixture::filler(3000, 11);
    zrtest::write_file(s.dir + "/ZRV.ZR", bad);
    RESULT r = run(s, start('R') + "key F10\nkey y\ndump\nkey e\n");
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.dumps[0].bells, 1);
    EXPECT_EQ(zrtest::read_file(s.dir + "/ZRV.ZR"), bad);
    EXPECT_EQ(s.now("ZR.EXE"), s.with_block("ZR.EXE", walked(s.block_of("ZR.EXE"), 'K')));
}

// Found along PATH: written there, and the next file looked for there first.
TEST(Zrconfig, FileFoundAlongPath) {
    SUITE here = make_suite({}, {"ZW.EXE", "ZRV.ZR"});
    SUITE there = make_suite({}, {"ZR.EXE", "ZRV.ZR"});
    RESULT r = zrtest::run("zrconfig", {}, start('R') + "key F10\nkey y\nkey e\n",
                           {{"PATH", "/nonexistent:" + there.dir}}, here.dir);
    ASSERT_EQ(r.status, 0) << r.err;
    std::string blk = walked(there.block_of("ZR.EXE"), 'K');
    EXPECT_EQ(there.now("ZR.EXE"), there.with_block("ZR.EXE", blk));
    EXPECT_EQ(there.now("ZRV.ZR"), there.with_block("ZRV.ZR", blk));
    EXPECT_EQ(here.now("ZRV.ZR"), here.original.at("ZRV.ZR"));
}

// A file that cannot be written is reported and the set goes on. Root
// writes read-only files, so root runs the program as nobody.
TEST(Zrconfig, WriteThatFailsIsReported) {
    SUITE s = make_suite();
    std::string program = zrtest::bin("zrconfig");
    if (geteuid() == 0) {
        if (access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "no setpriv";
        chmod(s.dir.c_str(), 0777);
        for (const char* n : NAMES) chmod((s.dir + "/" + n).c_str(), 0666);
        // A copy in the scratch directory, which nobody can reach wherever
        // the build lies.
        std::string copy = s.dir + "/zrconfig";
        zrtest::write_file(copy, zrtest::read_file(zrtest::bin("zrconfig")));
        chmod(copy.c_str(), 0755);
        program = s.dir + "/as_nobody.sh";
        zrtest::write_file(program,
                           "#!/bin/sh\nchmod 777 \"$(dirname \"$ZR_DUMP\")\"\n"
                           "exec /usr/bin/setpriv --reuid=65534 --regid=65534 --clear-groups " +
                               copy + "\n");
        chmod(program.c_str(), 0755);
    }
    chmod((s.dir + "/ZW.EXE").c_str(), 0444);
    RESULT r = zrtest::run(program, {}, start('P') + walk('P') + "key y\ndump\nkey e\n", {}, s.dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(shows(r.dumps[0], 22, "Unable to write ZW.EXE."));
    EXPECT_NE(r.err.find("ZW.EXE"), std::string::npos);
    EXPECT_EQ(s.now("ZW.EXE"), s.original.at("ZW.EXE"));
    std::string blk = walked(s.block_of("ZR.EXE"), 'P');
    for (const char* n : {"ZR.EXE", "ZRV.ZR", "ZN.EXE", "ZK.EXE"})
        EXPECT_EQ(s.now(n), s.with_block(n, blk)) << n;
}

// A file size limit 96 bytes into ZW.EXE's block cuts its write there: the
// old block stays whole and the reason is the real one.
TEST(Zrconfig, WriteCutOffInsideTheBlockKeepsTheOldBlock) {
    SUITE s = make_suite();
    const size_t before = 1 << 20;
    s.original["ZW.EXE"] = fixture::file(before, fixture::block(2), 100, 9);
    s.at["ZW.EXE"] = before + 10;
    zrtest::write_file(s.dir + "/ZW.EXE", s.original["ZW.EXE"]);

    // Everything else the run writes (the script, the dumps) stays far below.
    struct sigaction ignore {
    }, old_action{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &old_action);
    rlimit old_limit{};
    getrlimit(RLIMIT_FSIZE, &old_limit);
    rlimit limit{rlim_t(before + 10 + 96), old_limit.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    RESULT r = run(s, start('P') + walk('P') + "key y\ndump\nkey e\n");
    setrlimit(RLIMIT_FSIZE, &old_limit);
    sigaction(SIGXFSZ, &old_action, nullptr);

    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(shows(r.dumps[0], 22, "Unable to write ZW.EXE. File too large"))
        << r.dumps[0].row(22);
    EXPECT_NE(r.err.find("zrconfig: unable to write ZW.EXE: File too large"), std::string::npos)
        << r.err;
    EXPECT_TRUE(s.now("ZW.EXE") == s.original.at("ZW.EXE")); // the block as it was
    std::string blk = walked(s.block_of("ZR.EXE"), 'P');
    for (const char* n : {"ZR.EXE", "ZRV.ZR", "ZN.EXE", "ZK.EXE"})
        EXPECT_TRUE(s.now(n) == s.with_block(n, blk)) << n;
}

// A small tmpfs at dir, in a mount namespace of this test process only;
// false where mounting is not allowed.
bool own_tmpfs(const std::string& dir, const char* options) {
    static bool unshared = unshare(CLONE_NEWNS) == 0 &&
                           mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return unshared && mount("tmpfs", dir.c_str(), "tmpfs", 0, options) == 0;
}

// ZW.EXE on a read-only file system: its reason, not "Permission denied".
TEST(Zrconfig, ReadOnlyFileSystemIsNamed) {
    std::string dir = zrtest::scratch_dir();
    if (!own_tmpfs(dir, "size=1m")) GTEST_SKIP() << "cannot mount a tmpfs here";
    SUITE s = make_suite(dir, {"ZW.EXE"});
    ASSERT_EQ(mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    RESULT r = run(s, start('W') + walk('W') + "key y\ndump\nkey e\n");
    umount2(dir.c_str(), MNT_DETACH);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(shows(r.dumps[0], 22, "Unable to write ZW.EXE. Read-only file system"))
        << r.dumps[0].row(22);
    EXPECT_NE(r.err.find("ZW.EXE: Read-only file system"), std::string::npos) << r.err;
}

// A full file system under a block whose last 410 bytes lie in a hole: the
// first 96 bytes could be written, the rest cannot; nothing is.
TEST(Zrconfig, FullFileSystemLeavesTheBlockAsItWas) {
    std::string dir = zrtest::scratch_dir();
    if (!own_tmpfs(dir, "size=64k")) GTEST_SKIP() << "cannot mount a tmpfs here";
    const size_t page = size_t(sysconf(_SC_PAGESIZE)), before = page - 96 - 10;
    std::string blk = fixture::block(2);
    blk.replace(96, 506 - 96, 506 - 96, '\0');
    std::string f = fixture::file(before, blk.substr(0, 96), 0, 9);
    std::string path = dir + "/ZW.EXE";
    zrtest::write_file(path, f);
    ASSERT_EQ(truncate(path.c_str(), off_t(3 * page)), 0); // the rest of the block is a hole
    f.resize(3 * page, '\0');
    // Fill what is left.
    int fill = open((dir + "/fill").c_str(), O_WRONLY | O_CREAT, 0644);
    std::string chunk(page, 'x');
    while (write(fill, chunk.data(), chunk.size()) > 0) {}
    close(fill);

    SUITE s;
    s.dir = dir;
    RESULT r = run(s, start('W') + walk('W') + "key y\ndump\nkey e\n");
    std::string now = zrtest::read_file(path);
    umount2(dir.c_str(), MNT_DETACH);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(shows(r.dumps[0], 22, "Unable to write ZW.EXE. No space left on device"))
        << r.dumps[0].row(22);
    EXPECT_NE(r.err.find("ZW.EXE: No space left on device"), std::string::npos) << r.err;
    EXPECT_TRUE(now == f); // the block as it was
}

// --- the screens

TEST(Zrconfig, ScreenOneUpStaysAndViewerDefault) {
    SUITE s = make_suite();
    RESULT r = run(s, start('W') + "type d:\\zr\nkey Up\ndump\nkey F10\nkey y\nkey e\n");
    ASSERT_EQ(r.status, 0);
    EXPECT_TRUE(shows(r.dumps[0], 4, "In order for Quorvane"));
    EXPECT_EQ(r.dumps[0].row(12), zrtest::pad80("         D:\\ZR"));
    std::string b = s.block_of("ZW.EXE");
    set_field(b, 0, "D:\\ZR");
    memcpy(&b[217], "ZRVIEW.EXE", 11);
    set_field(b, 149, "D:\\ZR");
    EXPECT_EQ(s.now("ZW.EXE"), s.with_block("ZW.EXE", b));

    // A viewer already named is left alone.
    std::string named = fixture::block(2);
    set_field(named, 149, "c:\\list");
    set_field(named, 217, "list.com");
    std::string f = fixture::file(100, named, 30, 2);
    zrtest::write_file(s.dir + "/ZW.EXE", f);
    r = run(s, start('W') + "key F10\nkey y\nkey e\n");
    ASSERT_EQ(r.status, 0);
    set_field(named, 0, "C:\\QUORVANE");
    f.replace(110, 506, named);
    EXPECT_EQ(zrtest::read_file(s.dir + "/ZW.EXE"), f);
}

TEST(Zrconfig, ScreenOneShowsTheFieldAsTypedAndStoresUpperCase) {
    SUITE s = make_suite();
    RESULT r = run(s, start('W') + "dump\ntype ab\ndump\nkey Enter\ndump\n");
    const auto& before = r.dumps[0];
    EXPECT_EQ(before.row(12), zrtest::pad80("         c:\\quorvane"));
    EXPECT_EQ(before.attr_at(10, 12), 79);
    EXPECT_EQ(before.attr_at(75, 12), 79); // 66 cells of field
    EXPECT_EQ(before.attr_at(76, 12), 0);
    EXPECT_EQ(before.cursor_col, 10);
    EXPECT_EQ(before.cursor_row, 12);
    EXPECT_EQ(r.dumps[1].row(12), zrtest::pad80("         ab"));
    EXPECT_EQ(r.dumps[1].cursor_col, 12);
    // Screen 2 follows; the answer is highlighted.
    EXPECT_TRUE(shows(r.dumps[2], 15, "   I want Quorvane to operate in 43/50 row"));
}

struct EDIT_CASE {
    std::string keys;
    std::string field;
};

// The line editor on screen 1 (field of size 67 holding "c:\quorvane").
TEST(Zrconfig, LineEditor) {
    std::string full(66, 'a');
    const EDIT_CASE cases[] = {
        {"type x\n", "X"},
        {"key Right\ntype x\n", "CX\\QUORVANE"},
        {"key Ins\nkey Right\ntype x\n", "CX:\\QUORVANE"},
        {"key End\nkey Right\nkey Right\ntype z\n", "C:\\QUORVANE  Z"},
        {"key End\nkey Backspace\nkey Home\nkey Del\n", ":\\QUORVAN"},
        {"key Left\nkey Del\nkey Del\n", "\\QUORVANE"},
        {"key Backspace\ntype q\n", "Q:\\QUORVANE"},
        {"type " + full + "bcd\n", upper(full)},
        {"type " + full + "\nkey Home\nkey Ins\ntype b\n", "B" + upper(full.substr(1))},
    };
    // Insert stays on from one field to the next, so each case runs alone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        SUITE s = make_suite({}, {"ZW.EXE"});
        RESULT r = run(s, start('W') + c.keys + "key F10\nkey y\nkey e\n");
        ASSERT_EQ(r.status, 0);
        std::string b = s.block_of("ZW.EXE");
        std::string blk = s.now("ZW.EXE").substr(s.at.at("ZW.EXE"), 506);
        EXPECT_EQ(blk.substr(0, c.field.size() + 1), c.field + std::string(1, 0));
        // Nothing else moved; the viewer got its default.
        std::string rest = walked(b, 'K');
        EXPECT_EQ(blk.substr(67, 149 - 67), rest.substr(67, 149 - 67));
        EXPECT_EQ(blk.substr(217), rest.substr(217));
    }
}

TEST(Zrconfig, InsertSwitchShowsLargeCursorAndIsKept) {
    SUITE s = make_suite();
    RESULT r = run(
        s, start('R') + "dump\nkey Ins\ndump\nkey Enter\nkey Enter\nkey Enter\nkey Enter\ndump\n");
    EXPECT_EQ(r.dumps[0].cursor_shape, "normal");
    EXPECT_EQ(r.dumps[1].cursor_shape, "large");
    // Screen 5's first field starts in insert mode too.
    EXPECT_TRUE(shows(r.dumps[2], 7, "complete pathname of your text editor"));
    EXPECT_EQ(r.dumps[2].cursor_shape, "large");
    EXPECT_EQ(r.dumps[2].cursor_col, 10);
    EXPECT_EQ(r.dumps[2].cursor_row, 9);
}

TEST(Zrconfig, ScreenFiveF10EndsAtOnceScreenSixEditsTheName) {
    SUITE s = make_suite();
    // W: 1, 4, 5 -> F10 on the editor's directory.
    RESULT r = run(s, start('W') + "key Enter\nkey Enter\ndump\nkey F10\ndump\n");
    EXPECT_EQ(r.dumps[0].row(13), zrtest::pad80("         e.exe"));
    EXPECT_TRUE(shows(r.dumps[1], 10, "Save changes?"));
    // 6: F10 on the directory, the name is still edited, then the sequence ends.
    r = run(s,
            start('W') +
                "key Enter\nkey Enter\nkey Enter\nkey Enter\ndump\nkey F10\ndump\nkey Up\ndump\n");
    EXPECT_TRUE(shows(r.dumps[0], 4, "ZRVIEW.EXE"));
    EXPECT_EQ(r.dumps[1].cursor_col, 10);
    EXPECT_EQ(r.dumps[1].cursor_row, 17);
    EXPECT_TRUE(shows(r.dumps[2], 10, "Save changes?"));
}

TEST(Zrconfig, ScreenThirteenAnswers) {
    SUITE s = make_suite();
    // N: 1, 3, 4, 5, 6, 12, 13.
    std::string to13 = start('N') +
                       "key Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\n"
                       "key Enter\nkey Enter\n";
    // Up on the second answer returns to the first; F10 on the first still
    // takes the second.
    RESULT r = run(
        s, to13 + "dump\nkey y\nkey Enter\nkey n\nkey Up\ndump\nkey F10\nkey y\ndump\nkey Enter\n"
                  "dump\nkey y\nkey e\n");
    ASSERT_EQ(r.status, 0);
    const auto& first = r.dumps[0];
    EXPECT_EQ(first.row(5), zrtest::pad80("        be overwriting files. (Y/N)  N"));
    EXPECT_EQ(first.attr_at(38, 5), 79);
    EXPECT_EQ(first.attr_at(38, 9), 7);
    EXPECT_EQ(first.cursor_col, 38);
    EXPECT_EQ(first.cursor_row, 5);
    EXPECT_EQ(r.dumps[1].cursor_row, 5); // back on the first answer
    EXPECT_EQ(r.dumps[1].row(5), zrtest::pad80("        be overwriting files. (Y/N)  Y"));
    EXPECT_EQ(r.dumps[1].row(9), zrtest::pad80("        be overwriting files. (Y/N)  N"));
    EXPECT_EQ(r.dumps[2].cursor_row, 9);
    EXPECT_TRUE(shows(r.dumps[3], 10, "Save changes?"));
    std::string b = s.now("ZN.EXE").substr(s.at.at("ZN.EXE"), 506);
    EXPECT_EQ(b[309], 'Y');
    EXPECT_EQ(b[308], 'Y');
    // Up on the first answer: the screen before (12, the sort order).
    r = run(s, to13 + "key Up\ndump\n");
    EXPECT_TRUE(shows(r.dumps[0], 15, "Enter the letter of your sort choice  F"));
}

TEST(Zrconfig, ScreenFifteenPrinter) {
    SUITE s = make_suite();
    std::string to15 = start('N') +
                       "key Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\n"
                       "key Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\n";
    RESULT r =
        run(s, to15 + "dump\nkey Esc\nkey Backspace\ntype A\nkey Enter\ndump\nkey n\nkey Up\ndump\n"
                      "key F10\nkey y\nkey e\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.dumps[0].row(20),
              zrtest::pad80("         printer when it's finished printing? (Y/N) Y"));
    EXPECT_EQ(r.dumps[0].row(10), zrtest::pad80("         ←E"));
    EXPECT_EQ(r.dumps[1].row(10), zrtest::pad80("         ←◘A"));
    EXPECT_EQ(r.dumps[1].attr_at(10, 10), 7);
    EXPECT_EQ(r.dumps[1].cursor_col, 53);
    EXPECT_EQ(r.dumps[1].cursor_row, 20);
    // Up on the second answer: screen 14.
    EXPECT_TRUE(shows(r.dumps[2], 10, "printing a directory tree."));
    std::string b = s.now("ZN.EXE").substr(s.at.at("ZN.EXE"), 506);
    EXPECT_EQ(b.substr(234, 4), std::string("\x1b\x08"
                                            "A",
                                            3) +
                                    std::string(1, 0));
    EXPECT_EQ(b.substr(305, 3), "\n\r" + std::string(1, 0));
}

TEST(Zrconfig, ScreenSixteenAndZkColours) {
    SUITE s = make_suite();
    // K: 1, 4, 9, 16, 17, 19; Up on ZK's first item shows 16 again, Up there 9.
    RESULT r = run(
        s, start('K') + "key Enter\nkey Enter\nkey Enter\ndump\nkey Enter\ndump\nkey Enter\ndump\n"
                        "key Up\ndump\nkey Up\ndump\n");
    const auto& s16 = r.dumps[0];
    EXPECT_EQ(
        s16.row(10),
        zrtest::pad80("     I want the screen blanked after 5 minutes of non use (Y/N)      Y"));
    EXPECT_EQ(
        s16.row(12),
        zrtest::pad80("     I want the drive heads parked after 5 minutes of non use (Y/N)  N"));
    EXPECT_EQ(s16.attr_at(70, 10), 79);
    EXPECT_EQ(s16.attr_at(70, 12), 7);
    EXPECT_EQ(r.dumps[1].attr_at(70, 10), 7);
    EXPECT_EQ(r.dumps[1].attr_at(70, 12), 79);
    EXPECT_EQ(r.dumps[1].cursor_shape, "normal");
    const auto& zk = r.dumps[2];
    EXPECT_EQ(zk.row(1), zrtest::pad80("                                 Colors for ZK"));
    EXPECT_EQ(zk.row(10).substr(0, 34), "Enter new color for the background");
    EXPECT_EQ(zk.attr_at(56, 10), 4); // tag of ZK.EXE's block
    EXPECT_TRUE(shows(r.dumps[3], 10, "I want the screen blanked"));
    EXPECT_TRUE(shows(r.dumps[4], 15, "expanded memory"));
}

TEST(Zrconfig, ColourChartAndSamples) {
    SUITE s = make_suite();
    RESULT r = run(s, start('C') + "dump\nkey F10\ndump\n");
    const auto& d = r.dumps[0];
    EXPECT_EQ(d.row(1), zrtest::pad80("                              Colors for ZR and ZW"));
    EXPECT_EQ(d.row(2).substr(0, 15), "[  0][  1][  2]");
    EXPECT_EQ(d.attr_at(6, 2), 1);
    EXPECT_EQ(d.attr_at(80, 9), 127);
    EXPECT_TRUE(shows(d, 9, "[127]"));
    EXPECT_EQ(
        d.row(12),
        zrtest::pad80(
            "Enter new color for top of menu bar                    │COPY  │             11"));
    EXPECT_EQ(d.row(13).substr(0, 0), "");
    EXPECT_TRUE(shows(d, 13, "│◄───┘ │"));
    EXPECT_TRUE(shows(d, 15, " by Filename "));
    EXPECT_EQ(d.attr_at(56, 12), 11); // item 1
    EXPECT_EQ(d.attr_at(57, 12), 60); // item 3: byte 360
    EXPECT_EQ(d.attr_at(57, 13), 12); // item 2: byte 312
    EXPECT_EQ(d.attr_at(56, 15), 16); // item 10: byte 316
    EXPECT_EQ(d.attr_at(60, 15), 56); // item 4: byte 356
    EXPECT_EQ(d.attr_at(60, 16), 58); // item 5: byte 358
    EXPECT_EQ(d.attr_at(56, 22), 17); // item 11: byte 317
    EXPECT_EQ(d.attr_at(1, 12), 7);
    EXPECT_EQ(d.attr_at(1, 11), 0);
    EXPECT_EQ(d.attr_at(77, 12), 79); // the entry
    EXPECT_EQ(d.cursor_col, 77);
    // F10 with C goes on to the ZK editor.
    EXPECT_TRUE(shows(r.dumps[1], 1, "Colors for ZK"));
}

TEST(Zrconfig, ColourEntryTakesValueModulo256) {
    SUITE s = make_suite();
    // Item 10 set to 300: shown as typed, stored as 44, samples of rows 15
    // and 21 recoloured; back on it, the entry starts from 44.
    std::string down9;
    for (int i = 0; i < 9; i++) down9 += "key Down\n";
    RESULT r = run(s, start('C') + down9 +
                          "type 300\nkey Down\ndump\nkey Up\ndump\ntype 12a34\n"
                          "key Enter\ndump\nkey F10\nkey F10\nkey y\nkey e\n");
    ASSERT_EQ(r.status, 0);
    const auto& d = r.dumps[0];
    EXPECT_EQ(d.row(21).substr(76), "300 ");
    EXPECT_EQ(d.attr_at(77, 21), 7);
    EXPECT_EQ(d.attr_at(56, 21), 44);
    EXPECT_EQ(d.attr_at(56, 15), 44);
    EXPECT_EQ(d.attr_at(60, 15), 56);
    EXPECT_EQ(r.dumps[1].row(21).substr(76), "44  ");
    EXPECT_EQ(r.dumps[2].row(21).substr(76), "123 ");
    std::string b = s.now("ZR.EXE").substr(s.at.at("ZR.EXE"), 506);
    EXPECT_EQ(uint8_t(b[316]), 123);
    EXPECT_EQ(s.now("ZK.EXE").substr(s.at.at("ZK.EXE"), 506), b);
}

// Mode 7 and the 43/50-row mode edit the mono set.
TEST(Zrconfig, MonoSetInModes7And64) {
    for (const char* mode : {"7", "64"}) {
        SCOPED_TRACE(mode);
        SUITE s = make_suite();
        RESULT r = run(s, start('C') + "key Down\ndump\ntype 99\nkey F10\nkey F10\nkey y\nkey e\n",
                       {{"ZR_MODE", mode}, {"ZR_ROWS", std::string(mode) == "64" ? "50" : "25"}});
        ASSERT_EQ(r.status, 0);
        EXPECT_EQ(r.dumps[0].attr_at(57, 13), 23); // byte 323
        EXPECT_EQ(r.dumps[0].attr_at(77, 13), 112);
        std::string b = s.now("ZR.EXE").substr(s.at.at("ZR.EXE"), 506);
        EXPECT_EQ(uint8_t(b[323]), 99);
        EXPECT_EQ(uint8_t(b[312]), 12);
    }
}

TEST(Zrconfig, ColourEditorUpOnFirstItem) {
    SUITE s = make_suite();
    // R: lands on 15; C: on to the ZK editor, where Up comes back.
    RESULT r = run(s, start('R') +
                          std::string(walk('R')).replace(walk('R').rfind("key F10"), 7, "key Up") +
                          "dump\n");
    EXPECT_TRUE(shows(r.dumps[0], 9, "Enter set up string here."));
    r = run(s, start('C') +
                   "key Up\ndump\nkey Up\ndump\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\n"
                   "key Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\ndump\n");
    EXPECT_TRUE(shows(r.dumps[0], 1, "Colors for ZK"));
    EXPECT_TRUE(shows(r.dumps[1], 1, "Colors for ZR and ZW"));
    EXPECT_EQ(r.dumps[2].cursor_row, 12); // Down on item 11 went to item 1
    // P: Up on the first item lands on 16; Up in ZK's editor comes back
    // to the colours of ZR and ZW.
    std::string w = walk('P');
    w = w.substr(0, w.size() - std::string("key F10\nkey F10\n").size());
    r = run(s, start('P') + w + "key Up\ndump\n");
    EXPECT_TRUE(shows(r.dumps[0], 10, "I want the screen blanked"));
    r = run(s, start('P') + w + "key F10\nkey Up\ndump\n");
    EXPECT_TRUE(shows(r.dumps[0], 1, "Colors for ZR and ZW"));
    // W and N land on 15, like R.
    for (char c : {'W', 'N'}) {
        std::string wc = walk(c);
        r = run(s, start(c) + wc.substr(0, wc.size() - 8) + "key Up\ndump\n");
        EXPECT_TRUE(shows(r.dumps[0], 9, "Enter set up string here.")) << c;
    }
}

// Of two markers the first is used; the second block stays as it was.
TEST(Zrconfig, FirstOfTwoMarkers) {
    SUITE s = make_suite();
    std::string second = fixture::block(9);
    std::string f = fixture::file(200, fixture::block(2), 300, 3) + fixture::file(0, second, 40, 4);
    zrtest::write_file(s.dir + "/ZW.EXE", f);
    RESULT r = run(s, start('W') + "type d:\\q\nkey F10\nkey y\nkey e\n");
    ASSERT_EQ(r.status, 0);
    std::string now = s.now("ZW.EXE");
    EXPECT_EQ(now.substr(210, 5), std::string("D:\\Q") + std::string(1, 0));
    EXPECT_EQ(now.substr(716), f.substr(716));
    EXPECT_EQ(now.substr(0, 210), f.substr(0, 210));
}

} // namespace
