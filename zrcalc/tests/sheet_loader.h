// Reads a worksheet in-process as zrcalc's start-up does.
#pragma once
#include <fcntl.h>
#include <unistd.h>
#include <string>
#include <sys/wait.h>
#include <vector>
#include "calc.h"
#include "headless.h"

// A test's worksheet state; its memory and file go with it.
struct HELD_CALC : CALC {
    HELD_CALC() { calc_reset(*this); }
    ~HELD_CALC() { calc_reset(*this); }
    HELD_CALC(const HELD_CALC&) = delete;
    HELD_CALC& operator=(const HELD_CALC&) = delete;
};

inline HEADER_RESULT load_file(CALC& calc, const std::string& path, VARIANT v) {
    calc_reset(calc);
    calc.variant = v;
    return read_sheet(calc, open(path.c_str(), O_RDONLY));
}

inline HEADER_RESULT load(CALC& calc, const std::string& bytes, VARIANT v = V_LOTUS) {
    std::string path = zrtest::scratch_dir() + "/sheet";
    zrtest::write_file(path, bytes);
    return load_file(calc, path, v);
}

// The real worksheets: in the shared corpus beside the checkout.
inline std::string corpus_file(const std::string& name) {
    std::string path = std::string(ZRCALC_CORPUS) + "/" + name;
    return access(path.c_str(), R_OK) == 0 ? path : "";
}

// Standard output of a program run with these words (in cwd when given).
inline std::string capture(const std::vector<std::string>& words, int* exit_status = nullptr,
                           const std::string& cwd = "") {
    int fds[2];
    if (pipe(fds) != 0) return "";
    pid_t pid = fork();
    if (pid == 0) {
        if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(127);
        dup2(fds[1], 1);
        close(fds[0]);
        close(fds[1]);
        std::vector<char*> argv;
        for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(fds[1]);
    std::string out;
    char buf[65536];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, size_t(n));
    close(fds[0]);
    int status;
    waitpid(pid, &status, 0);
    if (exit_status) *exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}
