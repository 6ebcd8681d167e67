// Signals on a terminal, and the terminal handed back whatever ends the
// program: a signal, a fault, exit(), Ctrl+Z.  The handlers touch only plain
// bytes and flags and restore with write() and tcsetattr() alone.
#pragma once
#include <cstddef>
#include <string>
#include <termios.h>

// Writes all the bytes to standard output (safe in a signal handler).
void term_write(const char* p, size_t n);

// The terminal as it was found (on keys_fd), and the bytes that undo all
// that was turned on: used by every way out.
void term_restore_state(int keys_fd, const termios& shell, const std::string& restore);
// Takes the signals (those ignored by whoever started us stay ignored);
// from now on an ending signal, a fault or exit() restore the terminal.
void term_signals_take();
// The signals as they were before.
void term_signals_give_back();
// Whether the terminal is ours to restore (false while stopped or closed).
void term_set_active(bool on);
// A child has the terminal: Ctrl+C and Ctrl+Z are its own.
void term_set_in_child(bool on);

// Events the handlers noted, each taken once.
bool term_take_stop();  // Ctrl+Z waits to be acted on
bool term_take_cont();  // continued after a stop
bool term_take_winch(); // the window changed size
// Ctrl+Z acted on: stops here, returns when continued.
void term_stop_now();
