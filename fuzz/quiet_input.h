// The headless console ends the run when a program looks for a key and its
// script is used up.  Long walks (End, a search) look for Esc now and then;
// a script that only waits lets them find none and go on.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

inline void quiet_input() {
    const char* dir = getenv("TMPDIR");
    std::string path = std::string(dir && *dir ? dir : "/tmp") + "/zr-fuzz-input-XXXXXX";
    int fd = mkstemp(path.data());
    if (fd < 0) abort();
    static const char script[] = "wait 2000000000\n";
    if (write(fd, script, sizeof script - 1) != ssize_t(sizeof script - 1)) abort();
    close(fd);
    setenv("ZR_INPUT", path.c_str(), 1);
}

// Once the console has read the script.
inline void quiet_input_done() {
    if (const char* p = getenv("ZR_INPUT")) unlink(p);
    unsetenv("ZR_INPUT");
}
