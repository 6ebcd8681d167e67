// zrview's start under the headless console for the fuzz targets.  The
// console ends the run when a program looks for a key and its script is
// used up; long walks (End, a search) look for Esc now and then, so the
// script only waits: they find none and go on.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include "viewer.h"
#include "zrview.h"

inline void zrview_start(const char* rows) {
    const char* dir = getenv("TMPDIR");
    std::string path = std::string(dir && *dir ? dir : "/tmp") + "/zr-fuzz-input-XXXXXX";
    int fd = mkstemp(path.data());
    if (fd < 0) abort();
    static const char script[] = "wait 2000000000\n";
    if (write(fd, script, sizeof script - 1) != ssize_t(sizeof script - 1)) abort();
    close(fd);
    setenv("ZR_INPUT", path.c_str(), 1);
    setenv("ZR_CONSOLE", "headless", 1);
    setenv("ZR_MOUSE", "0", 1);
    setenv("ZR_ROWS", rows, 1);
    static char a0[] = "zrview", a1[] = "fuzz", a2[] = "112", a3[] = "31";
    static char* argv[] = {a0, a1, a2, a3, const_cast<char*>(rows), nullptr};
    zr_init(view_program, 5, argv);
    unlink(path.c_str()); // the console has read it
    unsetenv("ZR_INPUT");
    viewer_args();
}
