// Child processes: an argument vector, never a shell.
#pragma once
#include <csignal>
#include <string>
#include <vector>

// Runs argv[0] (found along PATH when it has no '/'), hands the terminal to
// it and takes it back afterwards.  With stderr_fd its standard error goes
// there instead of the terminal.  Returns its exit status, or -1 when it
// could not be started.
int run_child(const std::vector<std::string>& argv, bool stdout_to_null = false,
              int stderr_fd = -1);

// The child run_child is waiting for, 0 when none.
extern volatile sig_atomic_t zr_child_pid;

// Ends the running child: SIGTERM, then SIGKILL when it has not ended
// within two seconds; reaps it.  Safe in a signal handler.
void end_child();

// From now on SIGTERM, SIGINT, SIGHUP and SIGQUIT end the running child
// first, then call `cleanup` (which must be safe in a signal handler), then
// do what they did before (the console restores the terminal and the
// program ends).  Ctrl+C or Ctrl+\ typed while a child has the terminal
// stays the child's.  Signals ignored when we started stay ignored.
void end_signals_cleanup(void (*cleanup)());
