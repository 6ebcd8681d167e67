// Viewing and running a member: it is extracted into the work area, shown
// by zrview or started, and deleted again.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sstream>
#include <strings.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include "boxes.h"
#include "child.h"
#include "conio.h"
#include "files.h"
#include "mouse.h"
#include "operations.h"
#include "video.h"
#include "viewer.h"
#include "zrzip.h"

namespace {

const char SET_ASIDE[] = "zr$$$";

bool exists(const std::string& name) {
    struct stat st;
    return lstat(name.c_str(), &st) == 0;
}

// Only a plain file counts as extracted: a link from the archive could point
// anywhere, and starting or showing it would reach outside the work area.
bool extracted(const std::string& name) {
    struct stat st;
    return lstat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::vector<std::string> names_here() {
    std::vector<std::string> v;
    if (DIR* d = opendir(".")) {
        while (dirent* e = readdir(d)) v.push_back(e->d_name);
        closedir(d);
    }
    return v;
}

// The archiver writes some names as its character set has them (a DOS name's
// national letters): the one new file it left is the member, under its name
// as stored.
void adopt_extracted(const std::vector<std::string>& before, const std::string& base) {
    std::string found;
    for (const std::string& n : names_here()) {
        if (std::find(before.begin(), before.end(), n) != before.end() || !extracted(n)) continue;
        if (!found.empty()) return; // more than one: none is known to be the member
        found = n;
    }
    if (!found.empty()) rename(found.c_str(), base.c_str());
}

// A name for a line of the message box, cut to its room.
std::string box_name(const std::string& name, size_t room) {
    return cell_text(name.size() > room ? name.substr(0, room - 3) + "..." : name);
}

// The message box, saying why the highlighted member cannot be used.
void refuse(const ZRZIP& zz, const std::string& before, const std::string& base,
            const std::string& after) {
    const size_t room = 72; // the widest message the box holds
    size_t used = before.size() + after.size();
    const std::string name =
        box_name(record_base(zz, zz.cur_entry, base), used < room - 8 ? room - used : 8);
    press_any_key((before + name + after).c_str(), [&] {
        // The message starts in the box's fourth column of its second row.
        put_member_name(zz, zz.cur_entry, video.windowx1 + 4 + int(before.size()),
                        video.windowy1 + 2, int(name.size()), viewer.heading_color);
    });
}

// Room for a member of `need` bytes in the work area.
bool fits(const ZRZIP& zz, uint64_t need, uint64_t& free_bytes) {
    struct statvfs fs;
    if (statvfs(zz.work_area.c_str(), &fs) != 0) return true; // unknown: unzip will tell
    free_bytes = uint64_t(fs.f_bavail) * fs.f_frsize;
    return need <= free_bytes;
}

// What the archiver wrote to the file behind fd, line by line; fd is closed.
std::vector<std::string> lines_of(int fd) {
    std::vector<std::string> lines;
    if (fd < 0) return lines;
    std::string text;
    char buf[4096];
    ssize_t n;
    // Only the first screenful or so matters.
    if (lseek(fd, 0, SEEK_SET) == 0)
        while (text.size() < 64 * 1024 && (n = read(fd, buf, sizeof buf)) > 0)
            text.append(buf, size_t(n));
    close(fd);
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// The shared steps: the highlighted member extracted into the work area,
// which is then current.  False (screen and set-aside file restored) when
// it was not extracted whole.
bool extract_for_use(ZRZIP& zz, std::string& base) {
    std::string stored = stored_name(zz, zz.cur_entry);
    base = stored_base(stored);
    // A directory entry, or a name no file can have.
    if (base.empty() || base == "." || base == "..") return false;
    const std::string& home = work_area(zz);
    if (home.empty()) return false;
    // A member larger than the room left is never begun.
    uint64_t size = member_size(zz, zz.cur_entry), free_bytes = 0;
    if (!fits(zz, size, free_bytes)) {
        refuse(zz, "", base,
               " needs " + std::to_string(size) + " bytes, " + std::to_string(free_bytes) +
                   " are free.");
        return false;
    }
    make_current(home);
    zz.set_aside = false;
    if (exists(base)) {
        unlink(SET_ASIDE);
        zz.set_aside = rename(base.c_str(), SET_ASIDE) == 0;
    }
    // Its messages are kept off the terminal, to be shown when it fails,
    // in a file with no name (nothing to clear away).
    int err_fd = open(home.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (err_fd < 0) {
        std::string name = home + "/zr$err$XXXXXX";
        err_fd = mkostemp(name.data(), O_CLOEXEC);
        if (err_fd >= 0) unlink(name.c_str());
    }
    std::vector<std::string> before = names_here();
    make_current(work_directory(zz));
    save_screen(zz);
    std::string unzip = helper_path(zz, "pkunzip");
    if (unzip.empty())
        show_and_wait(zz, {cannot_start("pkunzip")});
    else
        run_child({unzip, zz.archive, "--literal", home, stored}, true, err_fd);
    make_current(home);
    if (!extracted(base)) adopt_extracted(before, base);
    std::vector<std::string> said = lines_of(err_fd);
    struct stat st;
    bool whole = extracted(base) && lstat(base.c_str(), &st) == 0 && uint64_t(st.st_size) == size;
    if (!whole) {
        bool short_copy = extracted(base);
        if (short_copy) unlink(base.c_str());
        if (zz.set_aside) rename(SET_ASIDE, base.c_str());
        zz.set_aside = false;
        restore_screen(zz);
        show_cursor();
        if (short_copy)
            refuse(zz, "", base,
                   " came out short: " + std::to_string(st.st_size) + " of " +
                       std::to_string(size) + " bytes.");
        else if (!said.empty()) {
            save_screen(zz);
            show_and_wait(zz, said);
            restore_screen(zz);
            show_cursor();
        }
        return false;
    }
    return true;
}

// The extracted copy goes, the set-aside file gets its name back.
void finish_use(ZRZIP& zz, const std::string& base) {
    unlink(base.c_str());
    if (zz.set_aside) rename(SET_ASIDE, base.c_str());
    zz.set_aside = false;
    restore_screen(zz);
    show_cursor();
}

bool is_program(const std::string& base) {
    size_t dot = base.find('.');
    if (dot == std::string::npos) return false;
    const char* ext = base.c_str() + dot;
    return strcasecmp(ext, ".EXE") == 0 || strcasecmp(ext, ".COM") == 0 ||
           strcasecmp(ext, ".BAT") == 0;
}

// Why argv cannot be started, or "" when it can.
std::string start_problem(const std::vector<std::string>& argv, bool native) {
    std::string path = find_on_path(argv[0]);
    if (path.empty()) return argv[0] + ": " + strerror(ENOENT);
    if (access(path.c_str(), X_OK) != 0) return argv[0] + ": " + strerror(errno);
    if (!native) return "";
    // A DOS program is no program here without an emulator.
    char magic[4] = {};
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ssize_t n = fd >= 0 ? read(fd, magic, sizeof magic) : -1;
    if (fd >= 0) close(fd);
    bool runs = (n == 4 && memcmp(magic,
                                  "\x7f"
                                  "ELF",
                                  4) == 0) ||
                (n >= 2 && memcmp(magic, "#!", 2) == 0);
    return runs ? "" : argv[0] + ": " + strerror(ENOEXEC);
}

// Starts the member: through the DOS emulator that ZR_DOS names, with the
// member's path, else the file itself.
void start_member(const ZRZIP& zz, const std::string& base) {
    std::string path = zz.work_area + "/" + base;
    std::vector<std::string> argv;
    const char* dos = getenv("ZR_DOS");
    if (dos && *dos) {
        std::istringstream words(dos);
        for (std::string w; words >> w;) argv.push_back(w);
    }
    bool native = argv.empty();
    if (native) {
        // Our own copy in our own directory: it may be started.
        chmod(path.c_str(), 0700);
    }
    argv.push_back(path);
    std::string why = start_problem(argv, native);
    if (why.empty()) {
        run_child(argv);
        return;
    }
    show_and_wait(zz, {"Cannot run " + base + ":", why});
}

// zr opens a member in the program that reads it (an archive in another
// zrzip); ZR_VIEWER=zrview shows every member as text.
const char* viewer_program() {
    const char* v = getenv("ZR_VIEWER");
    return v && strcmp(v, "zrview") == 0 ? "zrview" : "zr";
}

} // namespace

void save_screen(ZRZIP& zz) { save_under(zz.screen_save, 1, 1, 80, zz.rows); }

void restore_screen(const ZRZIP& zz) {
    con::window(1, 1, 80, zz.rows);
    con::puttext(1, 1, 80, zz.rows, zz.screen_save);
}

void view_member(ZRZIP& zz) {
    std::string base;
    if (zz.cur_entry < 0 || !extract_for_use(zz, base)) return;
    // The viewer (zr or zrview) on the name in the current directory.
    std::vector<std::string> argv{helper_path(zz, viewer_program()), base};
    for (size_t i = 2; i <= 6 && i < zz.words.size(); i++) argv.push_back(zz.words[i]);
    if (argv[0].empty())
        show_and_wait(zz, {cannot_start(viewer_program())});
    else
        run_child(argv);
    cur_off();
    finish_use(zz, base);
}

void run_member(ZRZIP& zz) {
    if (zz.cur_entry < 0 || !is_program(stored_base(stored_name(zz, zz.cur_entry)))) return;
    std::string base;
    if (!extract_for_use(zz, base)) return;
    cur_norm();
    start_member(zz, base);
    cur_off();
    // The program may have reset the mouse driver.
    zz.mouse_present = got_mouse() != 0;
    hide_cursor();
    finish_use(zz, base);
}
