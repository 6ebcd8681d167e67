// Viewing, running, extracting and deleting members: zrzip under the
// headless console, first with a recording stand-in for the archivers (the
// exact child command lines), then with the real pkunzip, pkzip and zrview.
#include <gtest/gtest.h>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <ctime>
#include <unistd.h>
#include "headless.h"
#include "zip_builder.h"

using namespace ziptest;
using zrtest::glyphs;
using zrtest::pad80;
using WORDS = std::vector<std::string>;

namespace {

// ---------------------------------------------------------------- helpers

struct CALL {
    std::string name, cwd, stdout_to, list, target_files, target_mode;
    WORDS args;
};

std::vector<CALL> calls_in(const std::string& path) {
    std::vector<CALL> calls;
    std::ifstream in(path);
    for (std::string l; std::getline(in, l);) {
        size_t sp = l.find(' ');
        std::string key = l.substr(0, sp), value = sp == std::string::npos ? "" : l.substr(sp + 1);
        if (key == "call")
            calls.push_back({value, "", "", "", "", "", {}});
        else if (calls.empty())
            continue;
        else if (key == "arg")
            calls.back().args.push_back(value);
        else if (key == "cwd")
            calls.back().cwd = value;
        else if (key == "stdout")
            calls.back().stdout_to = value;
        else if (key == "list")
            calls.back().list = value;
        else if (key == "target-files")
            calls.back().target_files = value;
        else if (key == "target-mode")
            calls.back().target_mode = value;
    }
    return calls;
}

// n glyphs of a dump row from column col.
std::string cells(const zrtest::DUMP& d, int col, int row, int n) {
    const std::string& r = d.row(row);
    size_t at = 0;
    auto skip = [&](int glyphs_to_skip) {
        for (int k = 0; k < glyphs_to_skip && at < r.size(); k++) {
            at++;
            while (at < r.size() && (uint8_t(r[at]) & 0xC0) == 0x80) at++;
        }
    };
    skip(col - 1);
    size_t start = at;
    skip(n);
    return r.substr(start, at - start);
}

bool starts_with(const std::string& s, const std::string& prefix) {
    return s.rfind(prefix, 0) == 0;
}

std::string click(int col, int row, const char* button = "left") {
    std::string at = std::to_string(col) + " " + std::to_string(row);
    return "mouse " + at + "\nmouse " + at + " " + button + "\nmouse " + at + "\n";
}

std::vector<std::string> entries(const std::string& dir) {
    std::vector<std::string> v;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n != "." && n != "..") v.push_back(n);
        }
        closedir(d);
    }
    return v;
}

bool exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// Runs a tool to its end with its output dropped; its exit status.
int tool(const WORDS& argv, const std::string& cwd = "", std::string* out = nullptr) {
    int p[2];
    if (pipe(p) != 0) abort();
    pid_t pid = fork();
    if (pid == 0) {
        if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(120);
        dup2(p[1], 1);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 2);
        close(p[0]);
        std::vector<std::string> store = argv;
        std::vector<char*> a;
        for (auto& s : store) a.push_back(s.data());
        a.push_back(nullptr);
        execvp(a[0], a.data());
        _exit(127);
    }
    close(p[1]);
    char buf[4096];
    ssize_t n;
    while ((n = read(p[0], buf, sizeof buf)) > 0)
        if (out) out->append(buf, size_t(n));
    close(p[0]);
    int ws;
    waitpid(pid, &ws, 0);
    return WIFEXITED(ws) ? WEXITSTATUS(ws) : -1;
}

std::map<std::string, std::string> files_of(const std::string& dir) {
    std::map<std::string, std::string> m;
    for (const std::string& n : entries(dir)) m[n] = zrtest::read_file(dir + "/" + n);
    return m;
}

std::string corpus(const std::string& name) {
    std::string path = std::string(ZR_CORPUS_DIR) + "/" + name;
    return exists(path) ? path : "";
}

const std::string PRESS = "Press any key to continue.";

// zrzip's first own dump after zrview's.
const zrtest::DUMP& after_view(const zrtest::RUN& r) {
    bool seen = false;
    for (const auto& d : r.dumps) {
        if (d.program == "zrview")
            seen = true;
        else if (seen && d.event == "dump")
            return d;
    }
    return r.last();
}

// A scratch directory holding the archive, the directory the work area is
// made in (TMPDIR) and the stand-ins, with a copy of zrzip beside them: zrzip
// takes the archivers beside itself first.
class Operations : public ::testing::Test {
protected:
    std::string dir, tmp, stand, record, zip, exe;
    std::map<std::string, std::string> env;

    void SetUp() override {
        dir = zrtest::scratch_dir();
        tmp = dir + "/tmp";
        stand = dir + "/stand";
        record = dir + "/record.txt";
        mkdir(tmp.c_str(), 0755);
        mkdir(stand.c_str(), 0755);
        for (const char* n : {"pkunzip", "pkzip"})
            if (symlink(ZR_RECORDER, (stand + "/" + n).c_str()) != 0) abort();
        for (const char* n : {"zrview", "zr"})
            if (symlink(zrtest::bin(n).c_str(), (stand + "/" + n).c_str()) != 0) abort();
        exe = stand + "/zrzip";
        if (tool({"cp", zrtest::bin("zrzip"), exe}) != 0) abort();
        env = {{"PATH", stand + ":" + getenv("PATH")},
               {"ZR_RECORD", record},
               {"TMPDIR", tmp},
               {"ZR_MOUSE", "0"}};
    }
    // The work area never outlives zrzip.
    void TearDown() override { EXPECT_EQ(entries(tmp), WORDS{}) << "left in TMPDIR"; }

    void archive_of(const std::vector<std::string>& names) {
        std::vector<MEMBER_SPEC> ms;
        for (const std::string& n : names) {
            MEMBER_SPEC m;
            m.name = n;
            // As long as the stand-in's copy, which is then whole.
            m.size = uint32_t(std::string("stand-in copy of " + n + "\r\n").size());
            ms.push_back(m);
        }
        zip = dir + "/TEST.ZIP";
        zrtest::write_file(zip, archive(ms));
    }

    zrtest::RUN run(const std::string& script, WORDS words = {}) {
        words.insert(words.begin(), zip);
        return zrtest::run(exe, words, script, env, dir);
    }

    std::vector<CALL> calls() { return calls_in(record); }
};

const WORDS FIVE = {"A.TXT", "B.TXT", "DOCS/NOTES.TXT", "C.TXT", "D.TXT"};

// ---------------------------------------------------------------- extracting

TEST_F(Operations, ZrzipExtractAllStartsPkunzipWithThreeArguments) {
    archive_of(FIVE);
    auto r = run("dump\nkey F10\ndump\nkey a\ndump\nkey Enter\ndump\nkey Space\ndump\nkey Esc\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 6u);
    const auto& menu = r.dumps[1];
    EXPECT_EQ(cells(menu, 58, 2, 20), glyphs("\xDA" + std::string(18, '\xC4') + "\xBF"));
    EXPECT_EQ(cells(menu, 59, 3, 18), " Marked files     ");
    EXPECT_EQ(cells(menu, 59, 4, 18), " Highlighted file ");
    EXPECT_EQ(cells(menu, 59, 5, 18), " All files        ");

    const auto& box = r.dumps[2];
    EXPECT_EQ(cells(box, 13, 5, 65), glyphs("\xDA" + std::string(63, '\xC4') + "\xBF"));
    EXPECT_EQ(cells(box, 13, 13, 65), glyphs("\xC0" + std::string(63, '\xC4') + "\xD9"));
    EXPECT_EQ(cells(box, 29, 6, 34), "Enter directory to Unzip files to.");
    EXPECT_EQ(cells(box, 16, 8, 59), std::string(dir) + std::string(59 - dir.size(), ' '));
    EXPECT_EQ(box.attr_at(16, 8), 31);
    EXPECT_EQ(cells(box, 19, 10, 53), "[    Enter for OK    ]         [  Escape to CANCEL  ]");
    EXPECT_EQ(box.attr_at(19, 10), 79);
    EXPECT_EQ(box.attr_at(45, 10), 112);
    EXPECT_EQ(box.attr_at(71, 10), 79);
    EXPECT_EQ(cells(box, 28, 12, 35), "[Tab To Add Command Line Arguments]");
    EXPECT_EQ(box.attr_at(78, 6), 8); // shadow

    auto c = calls();
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].name, "pkunzip");
    EXPECT_EQ(c[0].args, (WORDS{zip, dir, "*.*"}));
    EXPECT_EQ(c[0].cwd, dir);
    EXPECT_EQ(c[0].stdout_to, "other");

    // The archiver's messages on the cleared screen, then the prompt.
    const auto& done = r.dumps[3];
    EXPECT_EQ(done.row(1), pad80("stand-in pkunzip was here"));
    EXPECT_EQ(done.row(2), pad80(""));
    EXPECT_EQ(done.row(3), pad80(PRESS));
    EXPECT_EQ(done.attr_at(1, 3), 7);
    EXPECT_EQ(r.dumps[4].text, r.dumps[0].text);
}

TEST_F(Operations, ZrzipExtractMarkedPassesTheListFile) {
    archive_of(FIVE);
    // Marks on A.TXT, DOCS/NOTES.TXT and C.TXT.
    auto r = run(
        "key Space\nkey Down\nkey Space\nkey Space\nkey F10\nkey m\nkey Enter\nkey Space\nkey Esc\n");
    ASSERT_EQ(r.status, 0) << r.err;
    auto c = calls();
    ASSERT_EQ(c.size(), 1u);
    ASSERT_EQ(c[0].args.size(), 4u);
    EXPECT_EQ(c[0].args[0], zip);
    EXPECT_EQ(c[0].args[1], "--list0");
    EXPECT_EQ(c[0].args[2], dir);
    const std::string& file_spec = c[0].args[3];
    EXPECT_TRUE(starts_with(file_spec, tmp + "/zrzip-")) << file_spec;
    EXPECT_EQ(file_spec.substr(file_spec.size() - 11), "/$ZRZW$.$$$");
    EXPECT_EQ(c[0].list, "A.TXT\\0DOCS/NOTES.TXT\\0C.TXT\\0");
    EXPECT_FALSE(exists(file_spec));
}

TEST_F(Operations, ZrzipExtractMarkedWithNoneMarkedStartsNothing) {
    archive_of(FIVE);
    auto r = run("dump\nkey F10\nkey m\nkey Enter\ndump\nkey Esc\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(r.dumps[1].text, r.dumps[0].text);
}

TEST_F(Operations, ZrzipExtractHighlightedPassesTheStoredName) {
    archive_of(FIVE);
    auto r = run("key Down\nkey Down\nkey Alt+X\nkey h\nkey Enter\nkey Space\nkey Esc\n");
    ASSERT_EQ(r.status, 0) << r.err;
    auto c = calls();
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].args, (WORDS{zip, "--literal", dir, "DOCS/NOTES.TXT"}));
}

TEST_F(Operations, ZrzipArgumentsBoxAndTypedDirectory) {
    archive_of(FIVE);
    // Tab, "-o -d", Enter: one more argument; then a typed directory
    // replaces the one offered.
    auto r = run(
        "key F10\nkey a\nkey Tab\ndump\ntype -o -d\nkey Enter\ntype /x/y\nkey Enter\nkey Space\n"
        // Tab, typing, Escape: the arguments stay empty.
        "key F10\nkey a\nkey Tab\ntype -o\nkey Esc\nkey Enter\nkey Space\n"
        // Escape in the dialog: nothing is started.
        "key F10\nkey a\nkey Esc\nkey Esc\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto& args_box = r.dumps[0];
    EXPECT_EQ(cells(args_box, 22, 13, 37), glyphs("\xDA" + std::string(35, '\xC4') + "\xBF"));
    EXPECT_EQ(cells(args_box, 27, 14, 28), "Enter Command Line Arguments");
    EXPECT_EQ(cells(args_box, 27, 16, 28), std::string(28, ' '));
    EXPECT_EQ(args_box.attr_at(27, 16), 31);
    // The extraction box stays under it.
    EXPECT_EQ(cells(args_box, 19, 10, 22), "[    Enter for OK    ]");
    auto c = calls();
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].args, (WORDS{zip, "-o -d", "/x/y", "*.*"}));
    EXPECT_EQ(c[1].args, (WORDS{zip, dir, "*.*"}));
}

TEST_F(Operations, ZrzipArchiveWithoutDirectoryExtractsIntoTheCurrentOne) {
    archive_of(FIVE);
    // Extract, view (the work area becomes current), delete: the name
    // given relative to the start directory still reaches the archive,
    // and the list is read again from it.
    zrtest::RUN r = zrtest::run(
        exe, {"TEST.ZIP"},
        "key F10\nkey a\nkey Enter\nkey Space\nkey Enter\nkey F2\nkey Enter\nkey Space\n"
        "dump\nkey Esc\n",
        env, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    auto c = calls();
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0].args, (WORDS{"TEST.ZIP", dir, "*.*"}));
    for (const CALL& k : c) EXPECT_EQ(k.cwd, dir);
    EXPECT_EQ(c[2].args, (WORDS{"TEST.ZIP", "-d", "--literal", "A.TXT"}));
    EXPECT_EQ(cells(r.dumps[0], 3, 2, 5), "A.TXT"); // no message box: the list is back
}

TEST_F(Operations, ZrzipPrintsWhereTheUserSaidAfterAView) {
    archive_of(FIVE);
    env["ZR_PRINTER"] = "list.prn";
    auto r = run("key Enter\nkey F8\nkey Esc\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(zrtest::read_file(dir + "/list.prn").find("DOCS"), std::string::npos);
}

TEST_F(Operations, ZrzipWorkDirectoryOfWordSeven) {
    archive_of(FIVE);
    std::string work = dir + "/work";
    mkdir(work.c_str(), 0755);
    auto r = run("key F10\nkey a\nkey Enter\nkey Space\nkey F2\nkey Enter\nkey Space\nkey Esc\n",
                 {"112", "31", "25", "113", "79", work});
    ASSERT_EQ(r.status, 0) << r.err;
    auto c = calls();
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].cwd, work);
    EXPECT_EQ(c[1].cwd, work);
}

TEST_F(Operations, ZrzipSaysWhenTheArchiverIsMissing) {
    archive_of({"SETUP.EXE", "A.TXT"});
    // zrzip alone: nothing beside it, no ../libexec/zr, nothing on PATH.
    env["PATH"] = dir + "/nowhere";
    exe = dir + "/alone/zrzip";
    tool({"mkdir", "-p", dir + "/alone"});
    ASSERT_EQ(tool({"cp", zrtest::bin("zrzip"), exe}), 0);
    // Extracting (F10), viewing (Enter), running (F7) and deleting (F2) all say so.
    auto r = run("key F10\nkey a\nkey Enter\ndump\nkey Space\n"
                 "key Enter\ndump\nkey Space\ndump\n"
                 "key F7\ndump\nkey Space\n"
                 "key F2\nkey Enter\ndump\nkey Space\nkey Esc\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_GE(r.dumps.size(), 5u);
    const std::string missing = " not found beside zrzip, in ../libexec/zr or on PATH.";
    for (int i : {0, 1, 3})
        EXPECT_EQ(r.dumps[size_t(i)].row(1), pad80("Cannot start pkunzip:" + missing)) << i;
    EXPECT_EQ(r.dumps[4].row(1), pad80("Cannot start pkzip:" + missing));
    EXPECT_EQ(r.dumps[0].row(3), pad80(PRESS));
    // After the box, the list as it was.
    EXPECT_EQ(r.dumps[2].program, "zrzip");
    EXPECT_EQ(cells(r.dumps[2], 1, 1, 8), "Esc EXIT");
}

// ---------------------------------------------------------------- deleting

TEST_F(Operations, ZrzipDeleteNamesTheHighlightedMember) {
    archive_of(FIVE);
    auto r =
        run("key Down\nkey Down\nkey F2\ndump\nkey x\nkey Enter\ndump\nkey Space\ndump\nkey Esc\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto& box = r.dumps[0];
    EXPECT_EQ(cells(box, 13, 7, 65), glyphs("\xDA" + std::string(63, '\xC4') + "\xBF"));
    // "Deleting NOTES.TXT From TEST.ZIP": 32 characters, from interior column 16.
    EXPECT_EQ(cells(box, 14, 9, 63),
              std::string(15, ' ') + "Deleting NOTES.TXT From TEST.ZIP" + std::string(16, ' '));
    EXPECT_EQ(cells(box, 19, 11, 53), "[    Enter for OK    ]         [  Escape to CANCEL  ]");
    auto c = calls();
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].name, "pkzip");
    EXPECT_EQ(c[0].args, (WORDS{zip, "-d", "--literal", "DOCS/NOTES.TXT"}));
    EXPECT_EQ(r.dumps[1].row(1), pad80("stand-in pkzip was here"));
    EXPECT_EQ(r.dumps[1].row(3), pad80(PRESS));
    // Read again: the first member highlighted.
    const auto& after = r.dumps[2];
    EXPECT_EQ(after.attr_at(2, 2), 79);
    EXPECT_EQ(after.attr_at(2, 4), 31);
}

// The boxes show a name as the list does: in the code page in use, or as
// UTF-8 when flagged so, with the line ends still '?'.
TEST_F(Operations, ZrzipBoxesShowNamesInTheirCodePage) {
    const std::string cp866 = "\x8F\xE0\xA8\xA2\xA5\xE2.TXT"; // "Privet.TXT"
    const std::string utf8 = "\xD0\x9F\xD1\x80\xD0\xB8.TXT";  // "Pri.TXT"
    struct CASE {
        std::string name;
        uint16_t flags;
        const char* codepage;
        std::string shown;
    };
    const CASE cases[] = {
        {cp866, 0, "", glyphs(cp866)},
        {cp866, 0, "866", "\u041F\u0440\u0438\u0432\u0435\u0442.TXT"},
        {"\x8F\n" + cp866, 0, "866", "\u041F?\u041F\u0440\u0438\u0432\u0435\u0442.TXT"},
        {utf8, 0x0800, "", "\u041F\u0440\u0438.TXT"},
        {utf8, 0x0800, "866", "\u041F\u0440\u0438.TXT"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.codepage + (" " + c.shown));
        MEMBER_SPEC m;
        m.name = c.name;
        m.flags = c.flags;
        m.size = 5000; // longer than the stand-in's copy: it comes out short
        zip = dir + "/TEST.ZIP";
        zrtest::write_file(zip, archive({m}));
        env["ZR_CODEPAGE"] = c.codepage;
        env["ZR_RECORD_EXTRACT"] = "1";
        auto r = run("key F2\ndump\nkey Esc\nkey Enter\ndump\nkey Space\nkey Esc\n");
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_GE(r.dumps.size(), 2u);
        EXPECT_NE(r.dumps[0].row(9).find("Deleting " + c.shown + " From TEST.ZIP"),
                  std::string::npos)
            << r.dumps[0].row(9);
        EXPECT_NE(r.dumps[1].row(7).find(c.shown + " came out short: "), std::string::npos)
            << r.dumps[1].row(7);
    }
}

TEST_F(Operations, ZrzipDeleteMarkedThenTheListStartsAgainUnmarked) {
    archive_of(FIVE);
    auto r = run(
        "key Space\nkey Down\nkey Space\nkey Alt+D\ndump\nkey Enter\nkey Space\ndump\nkey Esc\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(cells(r.dumps[0], 14, 9, 63),
              std::string(13, ' ') + "Deleting Marked Files from TEST.ZIP." + std::string(14, ' '));
    auto c = calls();
    ASSERT_EQ(c.size(), 1u);
    ASSERT_EQ(c[0].args.size(), 4u);
    EXPECT_EQ(c[0].args[1], "-d");
    EXPECT_EQ(c[0].args[2], "--list0");
    EXPECT_TRUE(starts_with(c[0].args[3], tmp + "/zrzip-"));
    EXPECT_EQ(c[0].list, "A.TXT\\0DOCS/NOTES.TXT\\0");
    const auto& after = r.dumps[1];
    for (int row = 2; row <= 6; row++) EXPECT_EQ(cells(after, 2, row, 1), glyphs("\xFF")) << row;
    EXPECT_EQ(after.attr_at(2, 2), 79);
}

TEST_F(Operations, ZrzipDeleteEscapeStartsNothing) {
    archive_of(FIVE);
    auto r = run("dump\nkey F2\nkey a\nkey Esc\ndump\nkey Esc\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(r.dumps[1].text, r.dumps[0].text);
}

// ---------------------------------------------------------------- the mouse

TEST_F(Operations, ZrzipDialogMouseZones) {
    archive_of(FIVE);
    env["ZR_MOUSE"] = "1";
    std::string script =
        // F10 on the key bar, then All on row 5 of the menu.
        click(75, 1) + click(60, 5) +
        // Tab on row 12, "-o" in the arguments box, Enter on row 10.
        click(30, 12) + "type -o\nkey Enter\n" + click(20, 10) + "key Space\n" +
        // F10, a click on the menu's top rows does nothing, outside it is Escape.
        click(75, 1) + click(60, 2) + click(10, 10) +
        // Delete: Escape on row 11, then again and Enter.
        click(25, 1) + click(55, 11) + click(25, 1) + click(20, 11) + "key Space\ndump\nkey Esc\n";
    auto r = run(script);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.dumps[0].mouse_shown); // every box closed gave the pointer back
    auto c = calls();
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].args, (WORDS{zip, "-o", dir, "*.*"}));
    EXPECT_EQ(c[1].args, (WORDS{zip, "-d", "--literal", "A.TXT"}));
}

// ---------------------------------------------------------------- viewing and running

TEST_F(Operations, ZrzipViewExtractsIntoTheWorkAreaAndStartsZrview) {
    if (!exists(zrtest::bin("zrview"))) GTEST_SKIP() << "zrview not built";
    archive_of(FIVE);
    env["ZR_RECORD_EXTRACT"] = "1";
    auto r = run("key Down\nkey Down\ndump\nkey Enter\ndump\nkey Esc\ndump\nkey Esc\n");
    ASSERT_EQ(r.status, 0) << r.err;
    auto c = calls();
    ASSERT_EQ(c.size(), 1u);
    ASSERT_EQ(c[0].args.size(), 4u);
    EXPECT_EQ(c[0].args[0], zip);
    EXPECT_EQ(c[0].args[1], "--literal");
    EXPECT_TRUE(starts_with(c[0].args[2], tmp + "/zrzip-")) << c[0].args[2];
    EXPECT_EQ(c[0].args[3], "DOCS/NOTES.TXT");
    EXPECT_EQ(c[0].target_mode, "700");
    EXPECT_EQ(c[0].stdout_to, "null");
    EXPECT_EQ(c[0].cwd, dir);
    // zrview on NOTES.TXT in the work area.
    ASSERT_GE(r.dumps.size(), 4u);
    const auto& view = r.dumps[1];
    EXPECT_EQ(view.program, "zrview");
    EXPECT_TRUE(starts_with(view.row(2), "stand-in copy of DOCS/NOTES.TXT")) << view.row(2);
    EXPECT_EQ(view.row(25), pad80("NOTES.TXT"));
    // Back in zrzip: the list as it was.
    const auto& back = after_view(r);
    EXPECT_EQ(back.text, r.dumps[0].text);
    EXPECT_EQ(back.cursor_shape, "hidden");
}

TEST_F(Operations, ZrzipViewOfAMemberNotExtractedEndsQuietly) {
    archive_of(FIVE);
    // The stand-in leaves nothing behind: nothing to view.
    auto r = run("dump\nkey Enter\ndump\nkey Esc\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(calls().size(), 1u);
    EXPECT_EQ(r.dumps[1].program, "zrzip");
    EXPECT_EQ(r.dumps[1].text, r.dumps[0].text);
}

TEST_F(Operations, ZrzipRunStartsProgramsOnly) {
    archive_of({"SETUP.exe", "SETUP.CFG", "INSTALL.BAT"});
    env["ZR_RECORD_EXTRACT"] = "1";
    env["ZR_DOS"] = ZR_RECORDER;
    env["ZR_MOUSE"] = "1";
    auto r = run("key F7\nkey Down\nkey F7\nkey Alt+R\ndump\nkey Esc\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.dumps[0].mouse_shown); // set up again after the program
    auto c = calls();
    ASSERT_EQ(c.size(), 2u); // SETUP.CFG: nothing at all
    EXPECT_EQ(c[0].name, "pkunzip");
    EXPECT_EQ(c[0].args[3], "SETUP.exe");
    std::string area = c[0].args[2];
    EXPECT_EQ(c[1].name, "zrzip_ops_recorder");
    EXPECT_EQ(c[1].args, (WORDS{area + "/SETUP.exe"}));
    EXPECT_EQ(c[1].cwd, area);
}

TEST_F(Operations, ZrzipRunSaysWhyAProgramCannotStart) {
    archive_of({"SETUP.EXE"});
    env["ZR_RECORD_EXTRACT"] = "1";
    // Without ZR_DOS the file itself is started: a DOS program cannot be.
    auto r = run("dump\nkey F7\ndump\nkey Space\ndump\nkey Esc\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 4u);
    const auto& why = r.dumps[1];
    EXPECT_EQ(why.row(1), pad80("Cannot run SETUP.EXE:"));
    EXPECT_TRUE(starts_with(why.row(2), "/")) << why.row(2); // the extracted file's path
    EXPECT_NE(why.row(2).find("SETUP.EXE: Exec format error"), std::string::npos) << why.row(2);
    EXPECT_EQ(why.row(4), pad80(PRESS));
    EXPECT_EQ(r.dumps[2].text, r.dumps[0].text);
    // A DOS emulator that is not there says so too.
    env["ZR_DOS"] = dir + "/no-such-emulator -x";
    r = run("key F7\ndump\nkey Space\nkey Esc\n");
    EXPECT_NE(r.dumps[0].row(2).find("No such file or directory"), std::string::npos)
        << r.dumps[0].row(2);
}

TEST_F(Operations, ZrzipSetAsideFileGetsItsNameBack) {
    if (!exists(zrtest::bin("zrview"))) GTEST_SKIP() << "zrview not built";
    archive_of({"NOTES.TXT", "SETUP.EXE"});
    env["ZR_RECORD_EXTRACT"] = "1";
    env["ZR_DOS"] = ZR_RECORDER;
    // The program run leaves a NOTES.TXT of its own in the work area.
    env["ZR_RECORD_TOUCH"] = "NOTES.TXT";
    auto r = run("key Down\nkey F7\nkey Up\nkey Enter\ndump\nkey Esc\nkey Down\nkey F7\nkey Esc\n");
    ASSERT_EQ(r.status, 0) << r.err;
    auto c = calls();
    ASSERT_EQ(c.size(), 5u);
    EXPECT_EQ(c[0].target_files, "");
    // Viewing NOTES.TXT: the program's file is "zr$$$" meanwhile.
    EXPECT_EQ(c[2].args[3], "NOTES.TXT");
    EXPECT_EQ(c[2].target_files, "zr$$$=left by zrzip_ops_recorder");
    EXPECT_TRUE(starts_with(r.dumps[0].row(2), "stand-in copy of NOTES.TXT"));
    // Afterwards it has its own name again, and the extracted copy is gone.
    EXPECT_EQ(c[3].target_files, "NOTES.TXT=left by zrzip_ops_recorder");
}

// ---------------------------------------------------------------- hostile members

TEST_F(Operations, ZrzipNamesFromTheArchiveReachTheArchiversLiterally) {
    archive_of({"A.TXT", "*.*", "x\nB.TXT", "B.TXT", "@/etc/passwd"});
    env["ZR_RECORD_EXTRACT"] = "1";
    // View "*.*"; extract it highlighted; delete it; then mark "x\nB.TXT"
    // and "@/etc/passwd" and delete them.
    auto r = run(
        "key Down\nkey Enter\ndump\nkey Esc\nkey F10\nkey h\nkey Enter\nkey Space\n"
        "key F2\nkey Enter\nkey Space\n"
        "key Down\nkey Down\nkey F2\ndump\nkey Esc\n"
        "key Home\nkey Down\nkey Down\nkey Space\nkey Down\nkey Down\nkey Space\nkey F2\nkey Enter\nkey Space\nkey Esc\n");
    ASSERT_EQ(r.status, 0) << r.err;
    auto c = calls();
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[0].args[1], "--literal");
    EXPECT_EQ(c[0].args[3], "*.*");
    // zrview showed the one member.
    ASSERT_FALSE(r.dumps.empty());
    EXPECT_EQ(r.dumps[0].program, "zrview");
    EXPECT_TRUE(starts_with(r.dumps[0].row(2), "stand-in copy of *.*")) << r.dumps[0].row(2);
    // The deletion box names "x\nB.TXT" on its one line.
    const zrtest::DUMP* box = nullptr;
    for (const auto& d : r.dumps)
        if (d.program == "zrzip" && d.event == "dump") box = &d;
    ASSERT_TRUE(box);
    EXPECT_EQ(cells(*box, 14, 9, 63),
              std::string(16, ' ') + "Deleting x?B.TXT From TEST.ZIP" + std::string(17, ' '));
    EXPECT_EQ(box->bells, 0);
    EXPECT_EQ(c[1].args, (WORDS{zip, "--literal", dir, "*.*"}));
    EXPECT_EQ(c[2].args, (WORDS{zip, "-d", "--literal", "*.*"}));
    ASSERT_EQ(c[3].args.size(), 4u);
    EXPECT_EQ(c[3].args[2], "--list0");
    // The line end is part of the name; nothing else separates them.
    EXPECT_EQ(c[3].list, "x\\nB.TXT\\0@/etc/passwd\\0");
}

TEST_F(Operations, ZrzipMemberLargerThanTheFreeSpaceIsNeverExtracted) {
    MEMBER_SPEC huge;
    huge.name = "HUGE.TXT";
    huge.size = 0xFFFFFFFFu;
    huge.extra_data = zip64_size(uint64_t(1) << 50); // a petabyte
    MEMBER_SPEC prog = huge;
    prog.name = "HUGE.EXE";
    zip = dir + "/TEST.ZIP";
    zrtest::write_file(zip, archive({huge, prog}));
    env["ZR_RECORD_EXTRACT"] = "1";
    auto r =
        run("dump\nkey Enter\ndump\nkey Space\nkey Down\nkey F7\ndump\nkey Space\ndump\nkey Esc\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(calls().empty()); // pkunzip was never started
    ASSERT_GE(r.dumps.size(), 4u);
    std::string said;
    for (int row = 5; row <= 11; row++) said += r.dumps[1].row(row);
    EXPECT_NE(said.find("HUGE.TXT needs 1125899906842624 bytes, "), std::string::npos) << said;
    EXPECT_NE(said.find("[ Press Any Key To Continue ]"), std::string::npos) << said;
    said.clear();
    for (int row = 5; row <= 11; row++) said += r.dumps[2].row(row);
    EXPECT_NE(said.find("HUGE.EXE needs 1125899906842624 bytes, "), std::string::npos) << said;
    for (const auto& d : r.dumps) EXPECT_EQ(d.program, "zrzip");
}

TEST_F(Operations, ZrzipShortExtractionIsSaidAndNeverViewed) {
    MEMBER_SPEC m;
    m.name = "BIG.TXT";
    m.size = 5000; // the stand-in leaves 26 bytes
    zip = dir + "/TEST.ZIP";
    zrtest::write_file(zip, archive({m}));
    env["ZR_RECORD_EXTRACT"] = "1";
    auto r = run("dump\nkey Enter\ndump\nkey Space\ndump\nkey Esc\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(calls().size(), 1u);
    for (const auto& d : r.dumps) EXPECT_EQ(d.program, "zrzip"); // zrview never started
    ASSERT_GE(r.dumps.size(), 3u);
    std::string said;
    for (int row = 5; row <= 11; row++) said += r.dumps[1].row(row);
    EXPECT_NE(said.find("BIG.TXT came out short: 26 of 5000 bytes."), std::string::npos) << said;
    EXPECT_EQ(r.dumps[2].text, r.dumps[0].text);
}

TEST_F(Operations, ZrzipArchiverErrorsAreShownNotWrittenToTheTerminal) {
    archive_of({"A.TXT"});
    // Not extracted, with a message holding terminal escapes.
    env["ZR_RECORD_STDERR"] = "pkunzip: cannot read \x1b]0;TITLE\x07\x1b[2J";
    auto r = run("key Enter\ndump\nkey Space\ndump\nkey Esc\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << r.err;
    ASSERT_GE(r.dumps.size(), 2u);
    EXPECT_EQ(r.dumps[0].row(1), pad80(glyphs("pkunzip: cannot read \x1b]0;TITLE\x07\x1b[2J")));
    EXPECT_EQ(r.dumps[0].row(3), pad80(PRESS));
    EXPECT_EQ(cells(r.dumps[1], 1, 1, 8), "Esc EXIT");
}

// Ended by a signal while a program it started runs: the program is ended,
// the work area goes (TearDown checks TMPDIR), and zrzip ends by the signal.
TEST_F(Operations, ZrzipEndsItsChildAndRemovesItsWorkAreaOnSignals) {
    archive_of({"SETUP.EXE"});
    env["ZR_RECORD_EXTRACT"] = "1";
    std::string pid_file = dir + "/child.pid";
    for (const char* sig : {"TERM", "INT", "HUP", "QUIT"}) {
        // The program sends the signal to zrzip, then would sleep long.
        std::string prog = dir + "/prog-" + sig;
        zrtest::write_file(prog, std::string("#!/bin/sh\necho $$ > ") + pid_file + "\nkill -" +
                                     sig + " $PPID\nexec sleep 30\n");
        chmod(prog.c_str(), 0755);
        env["ZR_DOS"] = prog;
        unlink(pid_file.c_str());
        time_t start = time(nullptr);
        auto r = run("key F7\nkey Esc\n");
        EXPECT_EQ(r.status, -1) << sig << ": ended by the signal, not by Escape";
        EXPECT_LT(time(nullptr) - start, 10) << sig;
        pid_t child = pid_t(atoi(zrtest::read_file(pid_file).c_str()));
        ASSERT_GT(child, 0) << sig;
        EXPECT_NE(kill(child, 0), 0) << sig << ": the program still runs";
        EXPECT_EQ(entries(tmp), WORDS{}) << sig << ": left in TMPDIR";
    }
}

// ---------------------------------------------------------------- the real archivers

// zrzip with bin/ (pkunzip, pkzip, zrview) first on PATH.
class RealArchivers : public Operations {
protected:
    void SetUp() override {
        Operations::SetUp();
        for (const char* p : {"pkunzip", "pkzip", "zrview"})
            if (!exists(zrtest::bin(p))) GTEST_SKIP() << p << " not built";
        if (tool({"unzip", "-v"}) != 0 || tool({"zip", "-v"}) != 0) GTEST_SKIP() << "no Info-ZIP";
        env["PATH"] = zrtest::bin("") + ":" + getenv("PATH");
        env.erase("ZR_RECORD");
        exe = zrtest::bin("zrzip");
    }

    // An archive made by Info-ZIP zip.
    void zip_of(const std::map<std::string, std::string>& files,
                const std::string& name = "REAL.ZIP") {
        std::string src = dir + "/src";
        WORDS argv{"zip", "-q", "-X", "../" + name, "--"};
        for (auto& [path, bytes] : files) {
            std::string full = src + "/" + path;
            tool({"mkdir", "-p", full.substr(0, full.rfind('/'))});
            zrtest::write_file(full, bytes);
            argv.push_back(path);
        }
        ASSERT_EQ(tool(argv, src), 0);
        tool({"rm", "-rf", src});
        zip = dir + "/" + name;
    }

    std::map<std::string, std::string> unzip_into(const std::string& name) {
        std::string out = dir + "/" + name;
        tool({"unzip", "-q", "-j", zip, "-d", out});
        return files_of(out);
    }

    WORDS members() {
        std::string out;
        tool({"unzip", "-Z1", zip}, "", &out);
        WORDS v;
        std::istringstream in(out);
        for (std::string l; std::getline(in, l);) v.push_back(l);
        return v;
    }
};

const std::map<std::string, std::string> FILES = {
    {"A.TXT", "alpha line\r\n"},
    {"B.TXT", "beta line\r\n"},
    {"DOCS/NOTES.TXT", "notes line one\r\nnotes line two\r\n"},
    {"C.TXT", "gamma line\r\n"},
};

TEST_F(RealArchivers, ZrzipViewsAMemberAndLeavesNothingBehind) {
    zip_of(FILES);
    // Members in name order: A.TXT, B.TXT, C.TXT, DOCS/NOTES.TXT.
    auto r = run("key End\ndump\nkey Enter\ndump\nkey Esc\ndump\nkey Esc\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_GE(r.dumps.size(), 4u);
    const auto& view = r.dumps[1];
    EXPECT_EQ(view.program, "zrview");
    EXPECT_TRUE(starts_with(view.row(2), "notes line one")) << view.row(2);
    EXPECT_TRUE(starts_with(view.row(3), "notes line two")) << view.row(3);
    EXPECT_EQ(view.row(25), pad80("NOTES.TXT"));
    EXPECT_EQ(after_view(r).text, r.dumps[0].text);
    // Nothing written beside zrzip or in the current directory.
    for (const std::string& d : {zrtest::bin(""), dir})
        for (const char* n : {"NOTES.TXT", "zr$$$", "$ZRZW$.$$$", "zr$msg$"})
            EXPECT_FALSE(exists(d + "/" + n)) << d << n;
}

// A worksheet of one cell (A1 = 42): BOF, dimensions, an integer, EOF.
const std::string SHEET("\0\0\2\0\6\4"
                        "\6\0\10\0\0\0\0\0\0\0\0\0"
                        "\r\0\7\0\377\0\0\0\0\52\0"
                        "\1\0\0\0",
                        33);

// Enter opens a member in the program that reads it: an archive inside the
// archive in another zrzip, with a work area of its own, and a worksheet
// there in zrcalc.  ZR_VIEWER=zrview shows both as text.
TEST_F(RealArchivers, ZrzipOpensNestedMembersInTheirPrograms) {
    for (const char* p : {"zr", "zrcalc"})
        if (!exists(zrtest::bin(p))) GTEST_SKIP() << p << " not built";
    zip_of({{"SHEET", SHEET}, {"NOTES.TXT", "notes\r\n"}}, "INNER.ZIP");
    std::string inner = zrtest::read_file(zip);
    zip_of({{"INNER.ZIP", inner}, {"README.TXT", "read me\r\n"}});
    // INNER.ZIP, README.TXT; inside: NOTES.TXT, SHEET.
    auto r =
        run("key Enter\ndump\nkey Down\nkey Enter\ndump\nkey Esc\ndump\nkey Esc\ndump\nkey Esc\n");
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<const zrtest::DUMP*> dumps;
    WORDS seen;
    for (const auto& d : r.dumps)
        if (d.event == "dump") dumps.push_back(&d), seen.push_back(d.program);
    ASSERT_EQ(seen, (WORDS{"zrzip", "zrcalc", "zrzip", "zrzip"}));
    std::string inner_list, outer_list;
    for (int row = 1; row <= 25; row++)
        inner_list += dumps[0]->row(row), outer_list += dumps[3]->row(row);
    EXPECT_NE(inner_list.find("SHEET"), std::string::npos) << inner_list;
    EXPECT_NE(outer_list.find("README.TXT"), std::string::npos) << outer_list;
    EXPECT_TRUE(starts_with(dumps[1]->row(4), "1         42")) << dumps[1]->row(4);
    // Back in the inner zrzip as it was; TearDown checks both work areas went.
    EXPECT_EQ(dumps[2]->text, dumps[0]->text);

    env["ZR_VIEWER"] = "zrview";
    r = run("key Enter\ndump\nkey Esc\nkey Esc\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_FALSE(r.dumps.empty());
    EXPECT_EQ(r.dumps[0].program, "zrview");
    EXPECT_EQ(r.dumps[0].row(25), pad80("INNER.ZIP"));
}

TEST_F(RealArchivers, ZrzipMemberNamedLikeTheViewerCannotReplaceIt) {
    zip_of({{"zrview", "I am not the viewer\r\n"}, {"ZRVIEW.EXE", "Nor am I\r\n"}});
    std::string viewer = zrtest::bin("zrview");
    struct stat before, after;
    ASSERT_EQ(stat(viewer.c_str(), &before), 0);
    // Members: ZRVIEW.EXE, zrview.
    auto r = run("key Enter\ndump\nkey Esc\nkey Down\nkey Enter\ndump\nkey Esc\nkey Esc\n");
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<zrtest::DUMP> views;
    for (const auto& d : r.dumps)
        if (d.program == "zrview" && d.event == "dump") views.push_back(d);
    ASSERT_EQ(views.size(), 2u);
    EXPECT_TRUE(starts_with(views[0].row(2), "Nor am I"));
    EXPECT_TRUE(starts_with(views[1].row(2), "I am not the viewer"));
    ASSERT_EQ(stat(viewer.c_str(), &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino);
    EXPECT_EQ(before.st_size, after.st_size);
    EXPECT_EQ(before.st_mtim.tv_sec, after.st_mtim.tv_sec);
}

TEST_F(RealArchivers, ZrzipExtractsAllMarkedAndHighlighted) {
    zip_of(FILES);
    auto theirs = unzip_into("theirs");
    std::string all = dir + "/all", marked = dir + "/marked", one = dir + "/one";
    // All, into a typed directory.
    auto r = run("key F10\nkey a\ntype " + all +
                 "\nkey Enter\ndump\nkey Space\n"
                 // B.TXT and DOCS/NOTES.TXT marked.
                 "key Down\nkey Space\nkey Down\nkey Space\nkey F10\nkey m\ntype " +
                 marked +
                 "\nkey Enter\nkey Space\n"
                 // The highlighted one: DOCS/NOTES.TXT.
                 "key F10\nkey h\ntype " +
                 one + "\nkey Enter\nkey Space\nkey Esc\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(files_of(all), theirs);
    EXPECT_EQ(files_of(marked),
              (std::map<std::string, std::string>{{"B.TXT", theirs["B.TXT"]},
                                                  {"NOTES.TXT", theirs["NOTES.TXT"]}}));
    EXPECT_EQ(files_of(one),
              (std::map<std::string, std::string>{{"NOTES.TXT", theirs["NOTES.TXT"]}}));
    // unzip's messages on the cleared screen.
    const auto& done = r.dumps[0];
    EXPECT_TRUE(starts_with(done.row(1), "Archive:  " + zip)) << done.row(1);
    bool prompt = false;
    for (int row = 2; row <= 25; row++) prompt = prompt || done.row(row) == pad80(PRESS);
    EXPECT_TRUE(prompt);
}

// Members named like a wildcard, a list file, with a line end and with
// terminal escapes, beside the plain members they could be taken for:
// viewed, extracted and deleted, each only ever that member.
TEST_F(RealArchivers, ZrzipSpecialNamesViewedExtractedAndDeletedWithNothingLost) {
    const std::string escapes = "@\x1b]0;TITLE\x07\x1b[2J";
    const std::vector<std::pair<std::string, std::string>> special = {
        {"A.TXT", "alpha\r\n"},
        {"*.*", "star member\r\n"},
        {"x\nB.TXT", "line end member\r\n"},
        {"B.TXT", "beta\r\n"},
        {"@/etc/passwd", "not passwords\r\n"},
        {escapes, "escapes member\r\n"},
        {"C.TXT", "gamma\r\n"},
    };
    zip = dir + "/SPECIAL.ZIP";
    zrtest::write_file(zip, stored_archive(special));
    const std::string original = zrtest::read_file(zip);

    // Viewed: members 1, 2, 4 and 5, each in zrview with its own bytes.
    std::string out = dir + "/out", one = dir + "/one";
    auto r =
        run("key Down\nkey Enter\ndump\nkey Esc\nkey Down\nkey Enter\ndump\nkey Esc\n"
            "key Down\nkey Down\nkey Enter\ndump\nkey Esc\nkey Down\nkey Enter\ndump\nkey Esc\n"
            // Extracted: the four marked, then "*.*" highlighted.
            "key Home\nkey Down\nkey Space\nkey Space\nkey Down\nkey Space\nkey Space\n"
            "key F10\nkey m\ntype " +
            out +
            "\nkey Enter\ndump\nkey Space\n"
            "key Home\nkey Down\nkey F10\nkey h\ntype " +
            one + "\nkey Enter\nkey Space\nkey Esc\n");
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<zrtest::DUMP> views;
    for (const auto& d : r.dumps)
        if (d.program == "zrview" && d.event == "dump") views.push_back(d);
    ASSERT_EQ(views.size(), 4u);
    const char* shown[] = {"star member", "line end member", "not passwords", "escapes member"};
    for (size_t i = 0; i < 4; i++)
        EXPECT_TRUE(starts_with(views[i].row(2), shown[i])) << i << views[i].row(2);
    EXPECT_EQ(files_of(out),
              (std::map<std::string, std::string>{{"*.*", "star member\r\n"},
                                                  {"xB.TXT", "line end member\r\n"},
                                                  {"passwd", "not passwords\r\n"},
                                                  {"@]0;TITLE[2J", "escapes member\r\n"}}));
    EXPECT_EQ(files_of(one), (std::map<std::string, std::string>{{"*.*", "star member\r\n"}}));
    EXPECT_EQ(zrtest::read_file(zip), original);
    // Nothing of it reached the terminal raw.
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << r.err;

    // Deleted one at a time: "*.*", then "x\nB.TXT" marked, then the other two.
    r = run("key Down\nkey F2\nkey Enter\nkey Space\n"
            "key Down\nkey Space\nkey F2\nkey Enter\nkey Space\n"
            "key Down\nkey Down\nkey F2\nkey Enter\ndump\nkey Space\n"
            "key Down\nkey Down\nkey F2\nkey Enter\ndump\nkey Space\nkey Esc\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(members(), (WORDS{"A.TXT", "B.TXT", "C.TXT"}));
    EXPECT_EQ(unzip_into("left"),
              (std::map<std::string, std::string>{
                  {"A.TXT", "alpha\r\n"}, {"B.TXT", "beta\r\n"}, {"C.TXT", "gamma\r\n"}}));
    ASSERT_GE(r.dumps.size(), 2u);
    for (int i = 0; i < 2; i++) {
        std::string screen;
        for (int row = 1; row <= 25; row++) screen += r.dumps[size_t(i)].row(row) + "\n";
        EXPECT_NE(screen.find("deleting: "), std::string::npos) << screen;
        EXPECT_EQ(screen.find("root:"), std::string::npos) << screen; // no line of /etc/passwd
        EXPECT_EQ(screen.find("\x1b"), std::string::npos) << screen;
    }
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << r.err;
}

TEST_F(RealArchivers, ZrzipDeletesMarkedMembersAndReadsTheListAgain) {
    zip_of(FILES);
    // A.TXT and C.TXT marked.
    auto r = run("key Space\nkey Down\nkey Space\nkey F2\nkey Enter\nkey Space\ndump\nkey Esc\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(members(), (WORDS{"B.TXT", "DOCS/NOTES.TXT"}));
    const auto& after = r.dumps[0];
    EXPECT_EQ(cells(after, 3, 2, 15), "B.TXT          ");
    EXPECT_EQ(cells(after, 3, 3, 15), "NOTES.TXT      ");
    EXPECT_EQ(cells(after, 3, 4, 15), std::string(15, ' '));
    for (const std::string& n : entries(dir)) EXPECT_EQ(n.find(".pkzip-"), std::string::npos) << n;
}

TEST_F(RealArchivers, ZrzipDeletingEveryMemberEndsWithTheReadersMessage) {
    zip_of({{"A.TXT", "a"}, {"B.TXT", "b"}});
    auto r = run("key Ctrl+Right\nkey F2\nkey Enter\nkey Space\ndump\nkey Space\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(zrtest::read_file(zip).size(), 22u); // an end record alone
    ASSERT_GE(r.dumps.size(), 2u);
    bool shown = false;
    for (int row = 1; row <= 25; row++)
        shown = shown || r.dumps[0].row(row).find(
                             "Zip file doesn't contain any compressed files.") != std::string::npos;
    EXPECT_TRUE(shown);
    EXPECT_EQ(r.last().event, "exit 0");
}

TEST_F(RealArchivers, ZrzipOnThePkzip1ImplodeArchive) {
    std::string src = corpus("compat_zip_implode.zip");
    if (src.empty()) GTEST_SKIP() << "no shared corpus (../shared/corpus beside the checkout)";
    zip = dir + "/IMPLODE.ZIP";
    tool({"cp", src, zip});
    auto theirs = unzip_into("theirs");
    std::string out = dir + "/out";
    // EDIT.ZIP, 4MAP.DOC, ...: view 4MAP.DOC, then extract every member.
    auto r = run("key Down\nkey Enter\ndump\nkey Esc\nkey F10\nkey a\ntype " + out +
                 "\nkey Enter\nkey Space\nkey Esc\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_FALSE(r.dumps.empty());
    EXPECT_EQ(r.dumps[0].program, "zrview");
    EXPECT_EQ(r.dumps[0].row(25), pad80("4MAP.DOC"));
    std::string text;
    for (int row = 2; row <= 24; row++) text += r.dumps[0].row(row);
    EXPECT_NE(text.find("A Keybinding Program for 4DOS"), std::string::npos) << text;
    EXPECT_EQ(theirs.size(), 5u);
    EXPECT_TRUE(files_of(out) == theirs);
}

// A self-extractor's directory offsets count from the end of its stub:
// the list and the archivers both find the members.  Without a viewer,
// Enter says so.
TEST_F(RealArchivers, ZrzipViewsMembersOfASelfExtractor) {
    std::string src = corpus("zip_sfx.exe");
    if (src.empty()) GTEST_SKIP() << "no shared corpus (../shared/corpus beside the checkout)";
    zip = dir + "/SFX.EXE";
    tool({"cp", src, zip});
    env["ZR_VIEWER"] = "zrview";
    auto r = run("key End\nkey Enter\ndump\nkey Esc\nkey Esc\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_FALSE(r.dumps.empty());
    EXPECT_EQ(r.dumps[0].program, "zrview");
    EXPECT_EQ(r.dumps[0].row(25), pad80("build.sh"));

    // zrzip and pkunzip, no zr or zrview anywhere.
    exe = dir + "/alone/zrzip";
    tool({"mkdir", "-p", dir + "/alone"});
    ASSERT_EQ(tool({"cp", zrtest::bin("zrzip"), exe}), 0);
    ASSERT_EQ(symlink(zrtest::bin("pkunzip").c_str(), (dir + "/alone/pkunzip").c_str()), 0);
    std::string unzip;
    tool({"sh", "-c", "command -v unzip"}, "", &unzip);
    unzip.erase(unzip.find_last_not_of('\n') + 1);
    ASSERT_EQ(symlink(unzip.c_str(), (dir + "/alone/unzip").c_str()), 0);
    env["PATH"] = dir + "/alone";
    env.erase("ZR_VIEWER");
    auto alone = run("key End\nkey Enter\ndump\nkey Space\ndump\nkey Esc\n");
    ASSERT_EQ(alone.status, 0) << alone.err;
    ASSERT_EQ(alone.dumps.size(), 3u);
    EXPECT_EQ(alone.dumps[0].row(1),
              pad80("Cannot start zr: not found beside zrzip, in ../libexec/zr or on PATH."));
    EXPECT_EQ(cells(alone.dumps[1], 1, 1, 8), "Esc EXIT");
}

TEST_F(RealArchivers, ZrzipViewsDosNamesWithNationalLetters) {
    // Stored in code page 437; unzip writes them in a character set of its own.
    std::string src = corpus("zip_7075_utf8_paths.zip");
    if (src.empty()) GTEST_SKIP() << "no shared corpus (../shared/corpus beside the checkout)";
    zip = dir + "/NAMES.ZIP";
    tool({"cp", src, zip});
    auto r = run("key Down\nkey Enter\ndump\nkey Esc\nkey Esc\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_FALSE(r.dumps.empty());
    EXPECT_EQ(r.dumps[0].program, "zrview");
    EXPECT_EQ(r.dumps[0].row(25), pad80(glyphs("File 2 - \x94.txt")));
    EXPECT_TRUE(starts_with(r.dumps[0].row(2), "Test file")) << r.dumps[0].row(2);
}

TEST_F(RealArchivers, ZrzipStartsNoShell) {
    if (tool({"strace", "-V"}) != 0) GTEST_SKIP() << "no strace";
    zip_of(FILES);
    std::string trace = dir + "/trace";
    env["ASAN_OPTIONS"] = "detect_leaks=0"; // the leak checker cannot run traced
    std::string out = dir + "/out";
    zrtest::RUN r = zrtest::run(
        "/usr/bin/strace",
        {"-f", "-qq", "-e", "trace=execve", "-o", trace, zrtest::bin("zrzip"), zip},
        "key Enter\nkey Esc\nkey F10\nkey a\ntype " + out +
            "\nkey Enter\nkey Space\nkey Space\nkey F2\nkey Enter\nkey Space\nkey Esc\n",
        env, dir);
    std::string log = zrtest::read_file(trace);
    if (log.find("execve") == std::string::npos) GTEST_SKIP() << "strace cannot trace here";
    EXPECT_EQ(r.status, 0) << r.err;
    for (const char* sh : {"/sh\"", "/bash\"", "/dash\""})
        EXPECT_EQ(log.find(sh), std::string::npos) << sh;
    EXPECT_NE(log.find("pkunzip"), std::string::npos);
    EXPECT_NE(log.find("pkzip"), std::string::npos);
    EXPECT_NE(log.find("zrview"), std::string::npos);
}

} // namespace
