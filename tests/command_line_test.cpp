// The words every program takes before its own: --help, --version and --.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>
#include "headless.h"

namespace {

struct OUTPUT {
    int status = -1;
    std::string out, err;
};

// Runs bin/PROGRAM with the words, no terminal and no console asked for:
// these words are answered before the program looks for one.
OUTPUT run_plain(const std::string& program, const std::vector<std::string>& words,
                 const std::string& cwd) {
    std::string dir = zrtest::scratch_dir();
    std::string out = dir + "/out", err = dir + "/err";
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(cwd.c_str()) != 0) _exit(120);
        int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int n = open("/dev/null", O_RDONLY);
        dup2(n, 0);
        dup2(o, 1);
        dup2(e, 2);
        unsetenv("ZR_CONSOLE");
        setenv("TERM", "dumb", 1);
        std::string exe = zrtest::bin(program);
        std::vector<std::string> store = words;
        std::vector<char*> argv{exe.data()};
        for (auto& w : store) argv.push_back(w.data());
        argv.push_back(nullptr);
        execv(exe.c_str(), argv.data());
        _exit(127);
    }
    int ws = 0;
    waitpid(pid, &ws, 0);
    OUTPUT r;
    r.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : -1;
    r.out = zrtest::read_file(out);
    r.err = zrtest::read_file(err);
    return r;
}

const char* const programs[] = {"zrview", "zrword", "zrwp",  "zrstar",  "zrzip",
                                "zrcalc", "zrdbf",  "zrpcx", "zrconfig"};

bool built(const std::string& p) { return access(zrtest::bin(p).c_str(), X_OK) == 0; }

TEST(CommandLine, HelpFitsOneScreenAndEndsWell) {
    for (const std::string p : programs) {
        if (!built(p)) continue;
        OUTPUT r = run_plain(p, {"--help", "ignored"}, zrtest::scratch_dir());
        EXPECT_EQ(r.status, 0) << p;
        EXPECT_EQ(r.err, "") << p;
        EXPECT_EQ(r.out.rfind("Usage: " + p, 0), 0u) << p << ":\n" << r.out;
        for (const char* part : {"Keys:", "Environment:", "Exit status:"})
            EXPECT_NE(r.out.find(part), std::string::npos) << p << " " << part;
        std::istringstream lines(r.out);
        int n = 0;
        for (std::string l; std::getline(lines, l); n++) EXPECT_LE(l.size(), 80u) << p << ": " << l;
        EXPECT_LE(n, 24) << p;
    }
}

TEST(CommandLine, VersionIsOneLine) {
    for (const std::string p : programs) {
        if (!built(p)) continue;
        OUTPUT r = run_plain(p, {"--version"}, zrtest::scratch_dir());
        EXPECT_EQ(r.status, 0) << p;
        EXPECT_EQ(r.out, p + " " ZR_VERSION "\n");
    }
}

// After "--" a word that looks like an option is the file: one that does not
// exist is named in the failure, one that does is shown.
TEST(CommandLine, DoubleDashEndsTheOptions) {
    std::string dir = zrtest::scratch_dir();
    for (const std::string p : programs) {
        if (!built(p) || p == "zrconfig") continue;
        zrtest::RUN r = zrtest::run(p, {"--", "--help"}, "key Esc\n", {{"ZR_MOUSE", "0"}}, dir);
        EXPECT_NE(r.status, 0) << p;
        EXPECT_EQ(r.err.rfind(p + ": --help", 0), 0u) << p << ": " << r.err;
    }
    zrtest::write_file(dir + "/--help", "a file named like an option\r\n");
    zrtest::RUN r =
        zrtest::run("zrview", {"--", "--help"}, "dump\nkey Esc\n", {{"ZR_MOUSE", "0"}}, dir);
    EXPECT_EQ(r.status, 0) << r.err;
    ASSERT_FALSE(r.dumps.empty());
    EXPECT_EQ(r.dumps[0].row(2).rfind("a file named like an option", 0), 0u);
    // zrconfig takes no file: "--" changes nothing, its first screen comes.
    if (built("zrconfig")) {
        zrtest::RUN c = zrtest::run("zrconfig", {"--"}, "dump\n", {}, dir);
        EXPECT_EQ(c.err, "");
        ASSERT_FALSE(c.dumps.empty());
        EXPECT_EQ(c.dumps[0].program, "zrconfig");
        bool shown = false;
        for (const std::string& row : c.dumps[0].text)
            shown |= row.find("This configuration program") != std::string::npos;
        EXPECT_TRUE(shown);
    }
}

} // namespace

// An unknown code page is named on one line with the valid ones, status 2,
// in every program.
TEST(CommandLine, UnknownCodePageIsRefused) {
    for (const std::string p : programs) {
        if (!built(p)) continue;
        OUTPUT r = run_plain(p, {"--codepage=klingon", "file"}, zrtest::scratch_dir());
        EXPECT_EQ(r.status, 2) << p;
        EXPECT_EQ(r.err,
                  p + ": unknown code page 'klingon' (valid: 437, 850, 852, 857, 860, 863, 865, "
                      "866, 1250, 1251, 1252, 8859-1, 8859-2, 8859-5, 8859-15, KOI8-R, utf-8)\n")
            << p;
    }
}

// A terminal smaller than a program's screens gets one centred line naming
// both sizes instead of a cut screen; the program starts when it grows, or
// ends on Esc with the reason on standard error.
TEST(CommandLine, TooSmallTerminalSaysSo) {
    if (!built("zrconfig")) GTEST_SKIP();
    std::string dir = zrtest::scratch_dir();
    zrtest::RUN grown =
        zrtest::run("zrconfig", {}, "dump\nkey a\nresize 22\ndump\nresize 25\ndump\n",
                    {{"ZR_ROWS", "20"}}, dir);
    ASSERT_GE(grown.dumps.size(), 3u);
    const std::string line = "zrconfig needs a terminal of 80x25; this one is 80x20. Esc quits.";
    const zrtest::DUMP& small = grown.dumps[0];
    EXPECT_EQ(small.rows, 20);
    for (int r = 1; r <= 20; r++)
        EXPECT_EQ(small.row(r),
                  zrtest::pad80(r == 10 ? std::string((80 - line.size()) / 2, ' ') + line : ""))
            << r;
    EXPECT_NE(grown.dumps[1].row(11).find("this one is 80x22"), std::string::npos);
    bool shown = false;
    for (const std::string& row : grown.dumps[2].text)
        shown |= row.find("This configuration program") != std::string::npos;
    EXPECT_TRUE(shown);

    zrtest::RUN quit = zrtest::run("zrconfig", {}, "key Esc\n", {{"ZR_ROWS", "20"}}, dir);
    EXPECT_EQ(quit.status, 1);
    EXPECT_EQ(quit.err, "zrconfig: needs a terminal of 80x25; this one is 80x20.\n");
}
