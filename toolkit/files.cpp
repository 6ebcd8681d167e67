#include "files.h"
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool exists(const std::string& p) { return access(p.c_str(), F_OK) == 0; }

bool is_file(const std::string& p) {
    struct stat st;
    return stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A name in dir that matches base without regard to case; "" when none.
std::string match_nocase(const std::string& dir, const std::string& base) {
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return "";
    std::string found;
    while (dirent* e = readdir(d))
        if (strcasecmp(e->d_name, base.c_str()) == 0) {
            found = e->d_name;
            break;
        }
    closedir(d);
    return found;
}

size_t last_sep(const std::string& path) { return path.find_last_of("/\\"); }

} // namespace

std::string base_name(const std::string& path) {
    size_t s = last_sep(path);
    return s == std::string::npos ? path : path.substr(s + 1);
}

std::string dir_name(const std::string& path) {
    size_t s = last_sep(path);
    if (s == std::string::npos) return "";
    return s == 0 ? "/" : path.substr(0, s);
}

std::string resolve_name(const std::string& name) {
    if (name.empty() || exists(name)) return name;
    // Each part in turn, as DOS would find it: exact first, then any case.
    std::string out;
    size_t pos = 0;
    if (name[0] == '/') {
        out = "/";
        pos = 1;
    }
    while (pos <= name.size()) {
        size_t end = name.find_first_of("/\\", pos);
        if (end == std::string::npos) end = name.size();
        std::string part = name.substr(pos, end - pos);
        if (!part.empty()) {
            std::string dir = out.empty() ? "" : out;
            std::string exact = dir.empty() ? part : (dir == "/" ? "/" + part : dir + "/" + part);
            if (!exists(exact) && part != "." && part != "..") {
                std::string m = match_nocase(dir, part);
                if (m.empty()) return name;
                exact = dir.empty() ? m : (dir == "/" ? "/" + m : dir + "/" + m);
            }
            out = exact;
        }
        pos = end + 1;
    }
    return out.empty() ? name : out;
}

std::string find_on_path(const std::string& name) {
    if (name.empty()) return "";
    if (name.find('/') != std::string::npos) {
        std::string r = resolve_name(name);
        return is_file(r) ? r : "";
    }
    const char* path = getenv("PATH");
    std::string p = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    for (;;) {
        size_t end = p.find(':', start);
        // An empty entry is the current directory.
        std::string candidate =
            p.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (candidate.empty()) candidate.push_back('.');
        candidate += '/';
        candidate += name;
        std::string r = resolve_name(candidate);
        if (is_file(r)) return r;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return "";
}

std::string program_dir() {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    buf[n] = 0;
    return dir_name(buf);
}

int64_t file_length(int fd) {
    struct stat st;
    if (fstat(fd, &st) != 0) return 0;
    return int64_t(st.st_size);
}

size_t read_at(int fd, void* buf, size_t n, int64_t pos) {
    auto* p = static_cast<char*>(buf);
    size_t done = 0;
    while (done < n) {
        ssize_t r = pread(fd, p + done, n - done, off_t(pos + int64_t(done)));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        done += size_t(r);
    }
    return done;
}

int fill_window(int fd, uint8_t* dst, int count, int64_t pos, int64_t* length) {
    int n = int(read_at(fd, dst, size_t(count), pos));
    memset(dst + n, 0, size_t(count - n));
    // The bytes held from earlier reads may be gone too: the length is
    // asked again.
    if (length && n < count && *length >= 0 && pos + n < *length)
        *length = std::min(pos + n, file_length(fd));
    return n;
}

int move_window(int fd, uint8_t* window, int half, int64_t& start, bool forward, int64_t* length) {
    if (forward) {
        memmove(window, window + half, size_t(half));
        start += half;
        return fill_window(fd, window + half, half, start + half, length);
    }
    memmove(window + half, window, size_t(half));
    start -= half;
    return fill_window(fd, window, half, start, length);
}

int open_input(const char* name, FILE_KIND* kind) {
    int fd;
    do fd = open(name, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return -1;
    struct stat st;
    if (fstat(fd, &st) != 0) {
        int e = errno;
        close(fd);
        errno = e;
        return -1;
    }
    // Reads wait again as they always did (a terminal or a pipe with a
    // writer gives its bytes as they come).
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // A /proc file tells no length but has bytes: a stream too.
    char probe;
    bool sizeless = S_ISREG(st.st_mode) && st.st_size == 0 && pread(fd, &probe, 1, 0) == 1;
    *kind = sizeless              ? FILE_KIND::stream
            : S_ISREG(st.st_mode) ? FILE_KIND::regular
            : S_ISDIR(st.st_mode) ? FILE_KIND::directory
            : S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode) || S_ISSOCK(st.st_mode)
                ? FILE_KIND::stream
                : FILE_KIND::other;
    return fd;
}

int open_readable(const char* name, FILE_KIND* kind) {
    int fd = open_input(name, kind);
    if (fd >= 0 && *kind == FILE_KIND::directory) {
        close(fd);
        errno = EISDIR;
        return -1;
    }
    return fd;
}

int open_regular(const char* name, std::string* why) {
    FILE_KIND kind;
    int fd = open_readable(name, &kind);
    if (fd < 0) {
        *why = strerror(errno);
        return -1;
    }
    if (kind != FILE_KIND::regular) {
        close(fd);
        *why = "not a regular file";
        return -1;
    }
    return fd;
}
