// Headless: the graphics screen is kept in the file ZR_GRAPHICS, rewritten
// whenever it changes, so the file holds the last picture shown.
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include "graphics.h"

namespace {

int ppm_fd = -1;

void write_all(int fd, const std::string& s) {
    size_t done = 0;
    while (done < s.size()) {
        ssize_t n = pwrite(fd, s.data() + done, s.size() - done, off_t(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += size_t(n);
    }
}

} // namespace

bool ppm_open(int, int) {
    const char* path = getenv("ZR_GRAPHICS");
    if (!path || !*path) return true; // nobody looks: the mode still comes on
    ppm_fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    return ppm_fd >= 0;
}

void ppm_show(const FRAMEBUF& fb) {
    if (ppm_fd < 0) return;
    std::string ppm = fb_ppm(fb);
    if (ftruncate(ppm_fd, 0) != 0) return;
    write_all(ppm_fd, ppm);
}

void ppm_close() {
    if (ppm_fd >= 0) close(ppm_fd);
    ppm_fd = -1;
}
