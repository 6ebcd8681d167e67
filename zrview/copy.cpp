// A file with no length to page through (a pipe, standard input, a device,
// a /proc file) is viewed from a private copy of its bytes.
#include "zrview.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <keys.h>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <video.h>
#include <viewer.h>
#include <algorithm>

// Copies in to a file made with mkstemp in $TMPDIR (else /tmp), mode 0600,
// unlinked at once so that no exit or signal can leave it behind.  The
// footer counts the bytes read; Esc stops the copy, and so does the limit
// (a device such as /dev/zero never ends).  Returns the copy, open for
// reading, or -1 with errno.
int copy_stream(int in, const char* name, int64_t limit) {
    const char* dir = getenv("TMPDIR");
    std::string path = std::string(dir && *dir ? dir : "/tmp") + "/zrview-XXXXXX";
    int out = mkstemp(path.data());
    if (out < 0) return -1;
    unlink(path.c_str());

    const int R = video.screenheight;
    static char chunk[1 << 16];
    int64_t total = 0, chunks = 0;
    auto footer = [&] {
        char line[128];
        snprintf(line, sizeof line, "%.50s: %lld bytes read", name, (long long)total);
        video.attribute = uint8_t(viewer.heading_color);
        put_st(1, R, line, int(std::min<size_t>(strlen(line), 80)));
        zr_flush();
    };
    footer();
    while (total < limit) {
        pollfd p{in, POLLIN, 0};
        int r = poll(&p, 1, 40);
        if (r < 0 && errno != EINTR) break;
        if (r <= 0) { // nothing came: the time to look at the keys
            footer();
            if (esc_waiting()) break;
            continue;
        }
        ssize_t n = read(in, chunk, size_t(std::min<int64_t>(sizeof chunk, limit - total)));
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) break;
        // A full disk ends the copy: what was written is viewed.
        if (write(out, chunk, size_t(n)) != n) break;
        total += n;
        if (++chunks % 16 == 0) { // every megabyte
            footer();
            if (esc_waiting()) break;
        }
    }
    return out;
}
