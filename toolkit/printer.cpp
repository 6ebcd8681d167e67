/*
 * Sends printer output either by appending to a file or by piping it into a spawned command, both
 * chosen by ZR_PRINTER; without the variable it falls back to "|lp" when lp is on the search path.
 * printer_open sets the shared descriptor and child id, printer_write pushes bytes through the
 * descriptor, and printer_close closes it and reaps the child. printer_open calls printer_close
 * first, so opening again ends the previous job.
 */
#include "printer.h"
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include "files.h"

extern char** environ;

namespace {

// The write end of the file or pipe, shared by open, write and close; -1 when nothing is open.
int out_fd = -1;
// Child spawned for a command printer; -1 for a file or when closed, so printer_close waits only
// on a real child.
pid_t out_pid = -1;

// The configured printer: a path, or "|command words"; "" for none.
std::string setting() {
    if (const char* p = getenv("ZR_PRINTER")) return p;
    return find_on_path("lp").empty() ? "" : "|lp";
}

std::vector<std::string> command_words(const std::string& s) {
    // Drops the leading '|' and splits on whitespace, so "|lp -d x" gives lp, -d and x; quotes are
    // not understood.
    std::istringstream in(s.substr(1));
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

} // namespace

bool printer_ready() {
    std::string s = setting();
    if (s.empty()) return false;
    if (s[0] == '|') {
        auto words = command_words(s);
        return !words.empty() && !find_on_path(words[0]).empty();
    }
    // An existing file must be writable; a file yet to exist needs a writable directory, the
    // current one when the path has no directory part.
    if (access(s.c_str(), F_OK) == 0) return access(s.c_str(), W_OK) == 0;
    std::string dir = dir_name(s);
    return access(dir.empty() ? "." : dir.c_str(), W_OK) == 0;
}

bool printer_open() {
    printer_close();
    std::string s = setting();
    if (s.empty()) return false;
    if (s[0] != '|') {
        out_fd = open(s.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        return out_fd >= 0;
    }
    auto words = command_words(s);
    if (words.empty()) return false;
    std::string path = find_on_path(words[0]);
    int fds[2];
    // Both pipe ends are close-on-exec; the dup2 below gives the child a copy of the read end as
    // its stdin without that flag.
    if (path.empty() || pipe2(fds, O_CLOEXEC) != 0) return false;
    std::vector<char*> args;
    for (std::string& w : words) args.push_back(w.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, fds[0], 0);
    int devnull = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (devnull >= 0) { // the command's chatter must not land on the screen
        posix_spawn_file_actions_adddup2(&fa, devnull, 1);
        posix_spawn_file_actions_adddup2(&fa, devnull, 2);
    }
    int rc = posix_spawn(&out_pid, path.c_str(), &fa, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (devnull >= 0) close(devnull);
    // The parent keeps only the write end, so once the command exits there is no reader left and
    // writes fail with EPIPE.
    close(fds[0]);
    if (rc != 0) {
        close(fds[1]);
        out_pid = -1;
        return false;
    }
    out_fd = fds[1];
    return true;
}

void printer_write(const void* data, size_t n) {
    if (out_fd < 0) return;
    // A command that exits early would raise SIGPIPE on write; ignoring it turns that into a
    // failed write, which ends the loop, and the old handler is put back afterwards.
    auto old = signal(SIGPIPE, SIG_IGN);
    auto* p = static_cast<const char*>(data);
    while (n > 0) {
        ssize_t w = write(out_fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) break;
        p += w;
        n -= size_t(w);
    }
    signal(SIGPIPE, old);
}

void printer_close() {
    if (out_fd >= 0) close(out_fd);
    out_fd = -1;
    if (out_pid > 0) {
        int ws;
        // out_fd is closed first so the command reaches end of input and can finish; EINTR
        // restarts the wait.
        while (waitpid(out_pid, &ws, 0) < 0 && errno == EINTR) {}
    }
    out_pid = -1;
}
