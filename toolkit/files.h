// Names and files: 64-bit positions, DOS-style case-insensitive fallback
// for names the programs build, PATH search, the program's own directory.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Exact name first; when missing, a name in its directory matching without
// regard to case.  Returns the name to use (the given one when neither exists).
std::string resolve_name(const std::string& name);
// Search along PATH (and the exact name first when it has a '/'); "" if absent.
std::string find_on_path(const std::string& name);
// Directory of the running executable.
std::string program_dir();
// Splits a path at its last '/' or '\'.
std::string base_name(const std::string& path);
std::string dir_name(const std::string& path);
int64_t file_length(int fd);
// Up to n bytes from position pos (interrupted reads resumed); returns the
// count read, short at the end of the file or on an error.
size_t read_at(int fd, void* buf, size_t n, int64_t pos);

// The viewers' window on a file: two halves, filled whole, or moved half
// its size forward or back so that only the half coming in is read.
// Bytes past the file's end read as zeros.  length, when given and not
// negative, is the file's length as known: a short read before it means the
// file has shrunk, and it drops to where the file ends now.
// Fills count bytes at dst from file position pos; returns the count read.
int fill_window(int fd, uint8_t* dst, int count, int64_t pos, int64_t* length = nullptr);
// start is the file position of window[0]; moves it by half and fills the
// half that comes in (the window is 2 * half bytes).  Returns the count read.
int move_window(int fd, uint8_t* window, int half, int64_t& start, bool forward,
                int64_t* length = nullptr);

// What an opened name is: a regular file, a directory, or a stream of
// bytes with no length (a pipe, a socket, a character device).
enum class FILE_KIND { regular, directory, stream, other };
// Opens name for reading without waiting on a FIFO that has no writer
// (O_NONBLOCK, taken off again once open); -1 with errno when it cannot.
int open_input(const char* name, FILE_KIND* kind);
// open_input refusing a directory: -1 with errno EISDIR for one.
int open_readable(const char* name, FILE_KIND* kind);
// A regular file opened for reading; -1 with the reason in *why when it
// cannot be opened, is a directory, or is not a regular file.
int open_regular(const char* name, std::string* why);
