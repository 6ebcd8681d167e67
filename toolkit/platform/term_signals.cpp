#include "platform/term_signals.h"
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include "child.h"

namespace {

char g_restore[512]; // bytes that put the terminal back
size_t g_restore_len = 0;
int g_keys_fd = 0;
struct termios g_shell_tio;           // the terminal as we found it
volatile sig_atomic_t g_active = 0;   // we own the terminal
volatile sig_atomic_t g_in_child = 0; // a child has the terminal
volatile sig_atomic_t g_winch = 0;
volatile sig_atomic_t g_cont = 0; // continued after a stop: repaint
volatile sig_atomic_t g_tstp = 0; // Ctrl+Z waiting to be acted on
const int kFaultSigs[5] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction g_old_fault[5];
// The signals we take, and what they did before, put back when we finish.
const int kOurSigs[12] = {SIGINT,   SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGCONT,
                          SIGWINCH, SIGSEGV, SIGBUS, SIGFPE,  SIGILL,  SIGABRT};
struct sigaction g_old_action[12];
bool g_handlers = false;

void emergency_restore() {
    if (!g_active || g_in_child) return;
    term_write(g_restore, g_restore_len);
    tcsetattr(g_keys_fd, TCSADRAIN, &g_shell_tio);
}

void on_end_signal(int sig) {
    // Ctrl+C in a child is the child's: keep running, as system() does.
    if (g_in_child && zr_child_pid > 0 && (sig == SIGINT || sig == SIGQUIT)) return;
    // The program ended its child first: the terminal is ours to restore.
    if (zr_child_pid == 0) g_in_child = 0;
    emergency_restore();
    g_active = 0;
    signal(sig, SIG_DFL);
    raise(sig);
}

void on_fault(int sig, siginfo_t* info, void*) {
    emergency_restore();
    g_active = 0;
    for (int i = 0; i < 5; i++)
        if (kFaultSigs[i] == sig) sigaction(sig, &g_old_fault[i], nullptr);
    // A real fault re-runs its instruction under the old handler when we
    // return (abort() raises again by itself); one sent by kill is raised.
    if (info == nullptr || info->si_code <= 0) raise(sig);
}

// Ctrl+Z: the stop is made at the next input read or screen update, where
// curses can hand the terminal back properly. A child holding the terminal
// stops with us at once.
void on_tstp(int);

void install(int sig, void (*fn)(int)) {
    struct sigaction sa {};
    sa.sa_handler = fn;
    sigemptyset(&sa.sa_mask);
    sigaction(sig, &sa, nullptr);
}

void on_tstp(int) {
    if (!g_in_child && g_active) {
        g_tstp = 1;
        return;
    }
    int saved = errno;
    signal(SIGTSTP, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(SIGTSTP);
    install(SIGTSTP, on_tstp);
    errno = saved;
}

void on_cont(int) {
    if (g_active && !g_in_child) g_cont = 1;
}

void on_winch(int) { g_winch = 1; }

void at_exit_restore() {
    emergency_restore();
    g_active = 0;
}

bool take(volatile sig_atomic_t& flag) {
    if (!flag) return false;
    flag = 0;
    return true;
}

} // namespace

void term_write(const char* p, size_t n) {
    while (n > 0) {
        ssize_t w = write(STDOUT_FILENO, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return;
        }
        p += w;
        n -= size_t(w);
    }
}

void term_restore_state(int keys_fd, const termios& shell, const std::string& restore) {
    g_keys_fd = keys_fd;
    g_shell_tio = shell;
    size_t n = restore.size() < sizeof g_restore ? restore.size() : sizeof g_restore - 1;
    memcpy(g_restore, restore.data(), n);
    g_restore_len = n;
}

void term_signals_take() {
    for (int i = 0; i < 12; i++) sigaction(kOurSigs[i], nullptr, &g_old_action[i]);
    for (int i = 0; i < 5; i++) g_old_fault[i] = g_old_action[7 + i];
    g_handlers = true;
    // Signals ignored by whoever started us (nohup, a shell's background
    // job) stay ignored.
    for (int i = 0; i < 4; i++)
        if (g_old_action[i].sa_handler != SIG_IGN) install(kOurSigs[i], on_end_signal);
    install(SIGTSTP, on_tstp);
    install(SIGCONT, on_cont);
    install(SIGWINCH, on_winch);
    for (int sig : kFaultSigs) {
        struct sigaction sa {};
        sa.sa_sigaction = on_fault;
        sa.sa_flags = SA_SIGINFO;
        sigemptyset(&sa.sa_mask);
        sigaction(sig, &sa, nullptr);
    }
    static bool registered = false;
    if (!registered) {
        atexit(at_exit_restore);
        registered = true;
    }
    g_active = 1;
}

void term_signals_give_back() {
    if (!g_handlers) return;
    for (int i = 0; i < 12; i++) sigaction(kOurSigs[i], &g_old_action[i], nullptr);
    g_handlers = false;
}

void term_set_active(bool on) { g_active = on; }
void term_set_in_child(bool on) { g_in_child = on; }

bool term_take_stop() { return take(g_tstp); }
bool term_take_cont() { return take(g_cont); }
bool term_take_winch() { return take(g_winch); }

void term_stop_now() {
    g_active = 0; // nothing to restore while stopped
    signal(SIGTSTP, SIG_DFL);
    raise(SIGTSTP);
    install(SIGTSTP, on_tstp);
    g_active = 1;
    g_cont = 0;
}
