/*
 * Lets a tool change an archive safely by working on a copy made beside its real, link-resolved
 * path, which is then either renamed over the archive or removed. make_work_copy checks that the
 * archive is writable, creates the copy with mkstemps and records its path in g_copy, a fixed
 * buffer that a signal handler reads through work_copy_path. Each caller ends with
 * replace_with_copy or drop_work_copy, and both clear g_copy. Replacing sets the archive's
 * permission bits on the copy, fsyncs it, renames it, then syncs the directory.
 */
#include "work_copy.h"
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace arc {

namespace {

// The length check at tmpl keeps the template, with its NUL, inside this buffer.
char g_copy[PATH_MAX + 32] = "";

// Copies until end of file, retrying after EINTR and short writes; false leaves errno set by the
// failing call.
bool copy_bytes(int from, int to) {
    char buf[1 << 16];
    for (;;) {
        ssize_t n = read(from, buf, sizeof buf);
        if (n == 0) return true;
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        for (ssize_t done = 0; done < n;) {
            ssize_t w = write(to, buf + done, size_t(n - done));
            if (w < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            done += w;
        }
    }
}

// realpath gives an absolute path, so a slash is always found; "/a.zip" gives "/".
std::string dir_of(const std::string& path) {
    size_t s = path.rfind('/');
    return s == 0 ? "/" : path.substr(0, s);
}

void sync_dir(const std::string& dir) {
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

} // namespace

const char* work_copy_path() { return g_copy; }

bool make_work_copy(const std::string& archive, WORK_COPY& w, std::string& error) {
    w = WORK_COPY{};
    char real[PATH_MAX];
    if (!realpath(archive.c_str(), real)) {
        error = "cannot open " + archive + ": " + strerror(errno);
        return false;
    }
    w.archive = real;
    struct stat st;
    if (stat(real, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = archive + " is not a file";
        return false;
    }
    // The copy could be written where the archive itself may not be.
    if (access(real, W_OK) != 0) {
        error = "cannot change " + archive + ": " + strerror(errno);
        return false;
    }
    // 07777 keeps the setuid, setgid and sticky bits along with the permissions.
    w.mode = st.st_mode & 07777;
    int in = open(real, O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        error = "cannot open " + archive + ": " + strerror(errno);
        return false;
    }
    // A name ending in .zip: zip adds one to a name without it.
    std::string tmpl = dir_of(w.archive) + "/.pkzip-XXXXXX.zip";
    if (tmpl.size() >= sizeof g_copy) {
        close(in);
        error = "the path of " + archive + " is too long";
        return false;
    }
    strcpy(g_copy, tmpl.c_str());
    // The suffix length 4 keeps ".zip" after the six random characters.
    int out = mkstemps(g_copy, 4);
    if (out < 0) {
        error = "cannot make a work copy beside " + archive + ": " + strerror(errno);
        g_copy[0] = 0;
        close(in);
        return false;
    }
    w.copy = g_copy;
    // Synced once, when the changed copy is put in place.
    bool ok = copy_bytes(in, out);
    // errno is saved before close can change it.
    int saved = errno;
    close(in);
    if (close(out) != 0 && ok) {
        ok = false;
        saved = errno;
    }
    if (!ok) {
        error = "cannot make a work copy of " + archive + ": " + strerror(saved);
        drop_work_copy(w);
        return false;
    }
    return true;
}

bool replace_with_copy(WORK_COPY& w, std::string& error) {
    int fd = open(w.copy.c_str(), O_RDONLY | O_CLOEXEC);
    // The copy was made as 0600, so it takes the archive's mode, and it is fsynced so the renamed
    // file is never left without its data.
    bool ok = fd >= 0 && fchmod(fd, w.mode) == 0 && fsync(fd) == 0;
    int saved = errno;
    if (fd >= 0) close(fd);
    if (ok && rename(w.copy.c_str(), w.archive.c_str()) != 0) {
        ok = false;
        saved = errno;
    }
    if (!ok) {
        error = "cannot put the changed archive in place of " + w.archive + ": " + strerror(saved);
        drop_work_copy(w);
        return false;
    }
    // Syncing the directory makes the rename itself durable; errors here are not reported.
    sync_dir(dir_of(w.archive));
    w.copy.clear();
    g_copy[0] = 0;
    return true;
}

void drop_work_copy(WORK_COPY& w) {
    if (!w.copy.empty()) unlink(w.copy.c_str());
    w.copy.clear();
    g_copy[0] = 0;
}

} // namespace arc
