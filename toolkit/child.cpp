#include "child.h"
#include <cerrno>
#include <csignal>
#include <ctime>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include "console.h"
#include "files.h"
#include "viewer.h"

extern char** environ;

volatile sig_atomic_t zr_child_pid = 0;

namespace {

const int kEndSignals[4] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};
struct sigaction g_before[4];
void (*g_cleanup)() = nullptr;

void on_end(int sig, siginfo_t* info, void* context) {
    int saved = errno;
    int i = 0;
    while (i < 3 && kEndSignals[i] != sig) i++;
    const struct sigaction& before = g_before[i];
    bool handled = (before.sa_flags & SA_SIGINFO) ||
                   (before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN);
    // Typed at the terminal while a child has it: the child got it too and
    // decides (the console keeps running, as system() does).
    bool typed = info && info->si_code == SI_KERNEL && (sig == SIGINT || sig == SIGQUIT);
    if (!(typed && zr_child_pid > 0 && handled)) {
        end_child();
        if (g_cleanup) g_cleanup();
    }
    if (before.sa_flags & SA_SIGINFO) {
        before.sa_sigaction(sig, info, context);
    } else if (handled) {
        before.sa_handler(sig);
    } else {
        signal(sig, SIG_DFL);
        raise(sig);
    }
    errno = saved;
}

} // namespace

void end_child() {
    pid_t pid = zr_child_pid;
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 200; i++) {
        pid_t w = waitpid(pid, nullptr, WNOHANG);
        if (w == pid || (w < 0 && errno != EINTR)) {
            zr_child_pid = 0;
            return;
        }
        struct timespec ten_ms = {0, 10000000};
        nanosleep(&ten_ms, nullptr);
    }
    kill(pid, SIGKILL);
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {}
    zr_child_pid = 0;
}

void end_signals_cleanup(void (*cleanup)()) {
    if (g_cleanup) {
        g_cleanup = cleanup;
        return;
    }
    g_cleanup = cleanup;
    struct sigaction sa {};
    sa.sa_sigaction = on_end;
    sa.sa_flags = SA_SIGINFO;
    sigemptyset(&sa.sa_mask);
    for (int sig : kEndSignals) sigaddset(&sa.sa_mask, sig);
    for (int i = 0; i < 4; i++) {
        sigaction(kEndSignals[i], nullptr, &g_before[i]);
        if (g_before[i].sa_handler != SIG_IGN) sigaction(kEndSignals[i], &sa, nullptr);
    }
}

int run_child(const std::vector<std::string>& argv, bool stdout_to_null, int stderr_fd) {
    if (argv.empty()) return -1;
    std::string path = find_on_path(argv[0]);
    if (path.empty()) return -1;

    zr_flush();
    std::vector<std::string> extra;
    console.backend->suspend(extra);

    std::vector<std::string> env_store;
    for (char** e = environ; *e; e++) {
        bool replaced = false;
        for (const std::string& x : extra)
            if (strncmp(*e, x.c_str(), x.find('=') + 1) == 0) replaced = true;
        if (!replaced) env_store.emplace_back(*e);
    }
    env_store.insert(env_store.end(), extra.begin(), extra.end());
    std::vector<char*> envp, args;
    for (std::string& s : env_store) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> argv_store = argv;
    for (std::string& s : argv_store) args.push_back(s.data());
    args.push_back(nullptr);

    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    if (stdout_to_null) posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    if (stderr_fd >= 0) posix_spawn_file_actions_adddup2(&fa, stderr_fd, 2);
    // The ending signals wait until the child is known, so that they can
    // end it however soon they come; the child starts with our own mask.
    sigset_t ending, before;
    sigemptyset(&ending);
    for (int sig : kEndSignals) sigaddset(&ending, sig);
    sigprocmask(SIG_BLOCK, &ending, &before);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setsigmask(&attr, &before);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);
    pid_t pid;
    int rc = posix_spawn(&pid, path.c_str(), &fa, &attr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    posix_spawnattr_destroy(&attr);
    if (rc == 0) zr_child_pid = pid;
    sigprocmask(SIG_SETMASK, &before, nullptr);
    int status = -1;
    if (rc == 0) {
        int ws = 0;
        while (waitpid(pid, &ws, 0) < 0 && errno == EINTR) {}
        zr_child_pid = 0;
        status = WIFEXITED(ws) ? WEXITSTATUS(ws) : -1;
    }
    console.backend->resume();
    return status;
}
