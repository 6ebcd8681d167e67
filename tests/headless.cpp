/*
 * Runs a built program under the headless console and reads back what it left: run writes the
 * script into a fresh scratch directory, forks, points ZR_CONSOLE, ZR_INPUT and ZR_DUMP at files
 * there, polls the child to its end or kills it, then parses the dump file into DUMP records.
 * Scratch directories sit under one root per test process, removed at exit.
 */
#include "headless.h"
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <signal.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>
#include "cp437.h"

namespace zrtest {

int DUMP::attr_at(int col, int r) const {
    // Each attr row holds two hex digits per column, so column 3 is read from characters 4 and 5;
    // a row out of range throws from at().
    return std::stoi(attr.at(r - 1).substr((col - 1) * 2, 2), nullptr, 16);
}

std::string bin(const std::string& name) { return std::string(ZR_BIN_DIR) + "/" + name; }

namespace {
// Scratch directories go when the test program ends.
std::string scratch_root() {
    // Built once, on the first call: the root carries this process's id, and its removal is
    // registered only once.
    static const std::string root = [] {
        std::string r = "/tmp/zrtest-" + std::to_string(getpid());
        atexit([] {
            std::string cmd = "rm -rf '/tmp/zrtest-" + std::to_string(getpid()) + "'";
            if (system(cmd.c_str()) != 0) {}
        });
        return r;
    }();
    return root;
}
} // namespace

std::string scratch_dir() {
    static std::atomic<int> n{0};
    // The atomic counter gives every call a new number; anything already at that path is removed
    // first, and a failing shell aborts the test program.
    std::string d = scratch_root() + "/" + std::to_string(n++);
    std::string cmd = "rm -rf '" + d + "' && mkdir -p '" + d + "'";
    if (system(cmd.c_str()) != 0) abort();
    return d;
}

void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

namespace {

std::vector<DUMP> parse_dumps(const std::string& text) {
    std::vector<DUMP> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Lines outside a dump are skipped; a dump is a "=== PROGRAM: EVENT" line, the size line,
        // rows text lines, an "attr" line and rows attribute lines.
        if (line.rfind("=== ", 0) != 0) continue;
        DUMP d;
        size_t colon = line.find(": ");
        d.program = line.substr(4, colon - 4);
        d.event = line.substr(colon + 2);
        std::getline(in, line);
        // Empty buffers leave cursor_shape empty and mouse_shown false when the size line is
        // short; unmatched numbers keep the DUMP defaults.
        char shape[16] = "", shown[16] = "";
        sscanf(line.c_str(), "size %dx%d mode %d cursor %d,%d %15s mouse %d,%d %15s bell %d",
               &d.cols, &d.rows, &d.mode, &d.cursor_col, &d.cursor_row, shape, &d.mouse_col,
               &d.mouse_row, shown, &d.bells);
        d.cursor_shape = shape;
        d.mouse_shown = strcmp(shown, "shown") == 0;
        for (int r = 0; r < d.rows && std::getline(in, line); r++) d.text.push_back(line);
        std::getline(in, line); // "attr"
        for (int r = 0; r < d.rows && std::getline(in, line); r++) d.attr.push_back(line);
        out.push_back(d);
    }
    return out;
}

} // namespace

RUN run(const std::string& program, const std::vector<std::string>& words,
        const std::string& script, const std::map<std::string, std::string>& env,
        const std::string& cwd) {
    std::string dir = scratch_dir();
    std::string script_path = dir + "/input.txt", dump_path = dir + "/dump.txt",
                err_path = dir + "/stderr.txt";
    write_file(script_path, script);
    // A name with a slash is run as given, any other from bin/NAME.
    std::string exe = program.find('/') == std::string::npos ? bin(program) : program;

    pid_t pid = fork();
    if (pid == 0) {
        // In the child, 120 marks a failed chdir and 127 a failed exec; the caller's variables are
        // set after the ZR_ ones, so they can replace them.
        if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(120);
        setenv("ZR_CONSOLE", "headless", 1);
        setenv("ZR_INPUT", script_path.c_str(), 1);
        setenv("ZR_DUMP", dump_path.c_str(), 1);
        for (auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
        FILE* e = freopen(err_path.c_str(), "w", stderr);
        (void)e;
        std::vector<char*> argv;
        argv.push_back(exe.data());
        std::vector<std::string> w = words;
        for (auto& s : w) argv.push_back(s.data());
        argv.push_back(nullptr);
        execv(exe.c_str(), argv.data());
        _exit(127);
    }
    RUN r;
    int ws = 0;
    // A program that never asks for input again would hang the test run.
    for (int i = 0; i < 6000; i++) {
        // Polls every 10 ms, 6000 times, about a minute; on the last pass the program is killed
        // and reaped, its status becomes -1, and err starts with "timed out".
        pid_t w = waitpid(pid, &ws, WNOHANG);
        if (w == pid) break;
        if (i == 5999) {
            kill(pid, SIGKILL);
            waitpid(pid, &ws, 0);
            r.err = "timed out\n";
        }
        usleep(10000);
    }
    r.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : -1;
    r.err += read_file(err_path);
    r.dumps = parse_dumps(read_file(dump_path));
    return r;
}

std::string glyphs(const std::string& bytes) { return cp437_string(bytes); }

std::string rows_as_lines(const DUMP& d, int first, int last) {
    std::string out;
    for (int r = first; r <= last; r++) {
        std::string row = d.row(r);
        // An all-blank row gives npos, and npos + 1 is 0, so the whole row is erased.
        row.erase(row.find_last_not_of(' ') + 1);
        out += row + "\n";
    }
    return out;
}

std::string pad80(const std::string& utf8) {
    size_t n = 0;
    // Counts every byte that is not a UTF-8 continuation byte, one per glyph: "é" is two bytes,
    // one glyph, and gets 79 blanks; a row of 80 glyphs or more comes back unchanged.
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) n++;
    return n >= 80 ? utf8 : utf8 + std::string(80 - n, ' ');
}

} // namespace zrtest
