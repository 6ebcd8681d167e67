// Names and places of the member commands.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>
#include "child.h"
#include "operations.h"
#include "zrzip.h"

namespace {

// Copy for the exit and signal handlers, which have no state to go by and
// may run after it is gone.
char g_remove[PATH_MAX] = "";

struct linux_dirent64 {
    uint64_t d_ino;
    int64_t d_off;
    unsigned short d_reclen;
    unsigned char d_type;
    char d_name[];
};

// Everything in the directory open at dir, with system calls alone (this
// runs in signal handlers too).  A few passes, as entries removed while
// reading may hide others.
void empty_directory(int dir, int depth) {
    char buf[4096];
    for (int pass = 0; pass < 4; pass++) {
        bool found = false;
        lseek(dir, 0, SEEK_SET);
        for (long n; (n = syscall(SYS_getdents64, dir, buf, sizeof buf)) > 0;) {
            for (long off = 0; off < n;) {
                auto* d = reinterpret_cast<linux_dirent64*>(buf + off);
                off += d->d_reclen;
                const char* name = d->d_name;
                if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
                found = true;
                if (unlinkat(dir, name, 0) == 0) continue;
                int sub = depth < 16
                              ? openat(dir, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)
                              : -1;
                if (sub >= 0) {
                    empty_directory(sub, depth + 1);
                    close(sub);
                }
                unlinkat(dir, name, AT_REMOVEDIR);
            }
        }
        if (!found) return;
    }
}

void remove_work_area() {
    if (!g_remove[0]) return;
    int dir = open(g_remove, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir >= 0) {
        empty_directory(dir, 0);
        close(dir);
    }
    rmdir(g_remove);
    g_remove[0] = 0;
}

std::string current_dir() {
    char buf[PATH_MAX];
    return getcwd(buf, sizeof buf) ? buf : ".";
}

} // namespace

std::string stored_name(const ZRZIP& zz, int index) {
    if (index < 0 || index > zz.last_entry) return "";
    const zip_entry& r = zz.entry_table[size_t(index)];
    // The entry where the reader found it: a list of every member takes one step each.
    CENTRAL_ENTRY ce;
    if (central_entry(zz.cdir.data(), zz.cdir.size(), r.central, ce)) {
        std::string name(reinterpret_cast<const char*>(ce.name), ce.name_len);
        name.resize(strlen(name.c_str()));
        return name;
    }
    // No directory to go by: the record's own fields.
    return r.path[0] == ' ' ? std::string(r.name) : std::string(r.path) + "/" + r.name;
}

uint64_t member_size(const ZRZIP& zz, int index) {
    // The reader took a zip64 size where the entry has one.
    if (index < 0 || index > zz.last_entry) return 0;
    return zz.entry_table[size_t(index)].size;
}

std::string stored_base(const std::string& stored) {
    size_t s = stored.rfind('/');
    return s == std::string::npos ? stored : stored.substr(s + 1);
}

std::string work_directory(ZRZIP& zz) {
    if (zz.start_dir.empty()) {
        zz.start_dir = current_dir();
        // The commands leave the work area current: a printer file named
        // relative to the start would be written there, and lost with it.
        const char* printer = getenv("ZR_PRINTER");
        if (printer && *printer && *printer != '|' && *printer != '/')
            setenv("ZR_PRINTER", (zz.start_dir + "/" + printer).c_str(), 1);
    }
    return zz.work_dir.empty() ? zz.start_dir : zz.work_dir;
}

const std::string& work_area(ZRZIP& zz) {
    if (!zz.work_area.empty()) return zz.work_area;
    work_directory(zz); // the start directory, before any change
    // Ended by a signal, zrzip ends its child and takes its files with it.
    end_signals_cleanup(remove_work_area);
    const char* tmp = getenv("TMPDIR");
    std::string base = tmp && *tmp ? tmp : "/tmp";
    if (base[0] != '/') base = zz.start_dir + "/" + base;
    std::string tmpl = base + "/zrzip-XXXXXX";
    if (tmpl.size() < sizeof g_remove && mkdtemp(tmpl.data())) {
        zz.work_area = tmpl;
        strcpy(g_remove, tmpl.c_str());
        atexit(remove_work_area);
    }
    return zz.work_area;
}

void make_current(const std::string& dir) {
    // There are no drives here: only the directory is made current.
    if (!dir.empty() && chdir(dir.c_str()) != 0) {}
}

bool any_marked(const ZRZIP& zz) {
    for (const zip_entry& e : zz.entry_table)
        if (e.mark == MARKED) return true;
    return false;
}

bool write_list_file(ZRZIP& zz) {
    const std::string& dir = work_area(zz);
    if (dir.empty()) return false;
    zz.list_file = dir + "/$ZRZW$.$$$";
    int fd = open(zz.list_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    std::string text;
    for (int i = 0; i <= zz.last_entry; i++)
        if (zz.entry_table[size_t(i)].mark == MARKED) text += stored_name(zz, i) + '\0';
    // Write errors after a successful create are not reported.
    for (size_t done = 0; done < text.size();) {
        ssize_t w = write(fd, text.data() + done, text.size() - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) break;
        done += size_t(w);
    }
    close(fd);
    return true;
}
