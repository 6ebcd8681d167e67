// The configuration block: found by its marker near the end of a file,
// loaded into the window for editing, written back from the copy buffer.
#include "zrconfig.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "conio.h"
#include "files.h"
#include "video.h"
#include "viewer.h"

const char MARKER[] = "5quorvane";

int find_block(const uint8_t* window, int len) {
    if (len < MARKER_LEN) return -1;
    const void* hit = memmem(window, size_t(len), MARKER, MARKER_LEN);
    if (!hit) return -1;
    int pos = int(static_cast<const uint8_t*>(hit) - window) + MARKER_TO_BLOCK;
    // A block cut off by the end of the file is no block: nothing may be
    // written past the bytes that were read.
    if (pos + BLOCK_SIZE > len) return -1;
    return pos;
}

void read_window(int fd, uint8_t* window, int* len, int64_t* start) {
    int64_t length = file_length(fd);
    if (length < 0) length = 0;
    // A file shorter than the window is searched from its start.
    *start = std::max<int64_t>(0, length - WINDOW_SIZE);
    int want = int(std::min<int64_t>(WINDOW_SIZE, length - *start));
    // A short read only shortens the window.
    *len = int(read_at(fd, window, size_t(want), *start));
}

int write_block(int fd, int64_t pos, const uint8_t* bytes) {
    // The old bytes, to put back should the new ones not all arrive.
    uint8_t old[BLOCK_SIZE];
    errno = 0;
    if (read_at(fd, old, BLOCK_SIZE, pos) != BLOCK_SIZE) return errno ? errno : EIO;
    // The range exists already; reserving it makes a full file system fail
    // here, before a byte has changed (a block over a hole needs space).
    if (int err = posix_fallocate(fd, off_t(pos), BLOCK_SIZE)) return err;
    ssize_t n;
    do n = pwrite(fd, bytes, BLOCK_SIZE, off_t(pos));
    while (n < 0 && errno == EINTR);
    if (n == BLOCK_SIZE) return 0;
    int err = n < 0 ? errno : 0;
    size_t done = n > 0 ? size_t(n) : 0;
    if (!err) {
        // A short count says nothing of why: the rest, tried once, does.
        ssize_t m = pwrite(fd, bytes + done, BLOCK_SIZE - done, off_t(pos + int64_t(done)));
        if (m == ssize_t(BLOCK_SIZE - done)) return 0;
        err = m < 0 ? errno : EIO;
        if (m > 0) done += size_t(m);
    }
    // Only the bytes that were written need putting back.
    if (done > 0 && pwrite(fd, old, done, off_t(pos)) != ssize_t(done))
        zr_error("zrconfig: the old configuration block could not be put back either");
    return err;
}

// Read-write when allowed; a read-only file is still read, and its write
// fails later with a message instead of the file being reported missing.
static int open_block_file(CONFIG& cfg, const char* name) {
    std::string path = resolve_name(name);
    cfg.read_only = 0;
    int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        int why = errno; // a read-only file system or a file without write permission
        fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) cfg.read_only = why;
    }
    return fd;
}

void close_block(CONFIG& cfg) {
    if (cfg.handle >= 0) close(cfg.handle);
    cfg.handle = -1;
}

void cant_find(const char* name) {
    con::window(1, 1, 80, display_rows());
    con::clrscr();
    con::gotoxy(1, 1);
    con::cprintf("Can't find %s", name);
    zr_error(std::string("zrconfig: can't find ") + name + " here or along PATH");
    zr_exit(0);
}

int locate_block(int fd, uint8_t* window, int* len, int64_t* start) {
    read_window(fd, window, len, start);
    return find_block(window, *len);
}

LOAD_RESULT load_block(CONFIG& cfg, const char* name) {
    close_block(cfg);
    con::textattr(7);
    snprintf(cfg.file_name, sizeof cfg.file_name, "%s", name);
    int fd = open_block_file(cfg, name);
    if (fd < 0) {
        // Along PATH; the directory it is found in becomes the current one
        // for the rest of the run, so later files are looked for there first.
        std::string found = find_on_path(name);
        if (found.empty()) cant_find(name);
        std::string dir = dir_name(found);
        if (!dir.empty() && chdir(dir.c_str()) != 0) cant_find(name);
        fd = open_block_file(cfg, name);
        if (fd < 0) cant_find(name);
    }
    cfg.handle = fd;

    con::window(1, 1, 80, display_rows());
    clear_black_all();
    con::textattr(7);
    con::gotoxy(10, 6);
    con::cprintf("Reading %s.", name);

    cfg.block_pos = locate_block(fd, cfg.window, &cfg.window_len, &cfg.window_start);
    if (cfg.block_pos < 0) {
        close_block(cfg);
        con::clrscr();
        tone();
        con::gotoxy(30, 24);
        con::cprintf("Wrong version %s.", name);
        return LOAD_WRONG_VERSION;
    }
    return LOAD_OK;
}

// "Unable to write NAME." on a row from column 30, then why, cut at the
// screen's edge.
static void show_failure(int row, const char* name, int err) {
    std::string line = std::string("Unable to write ") + name + ". " + strerror(err);
    line.resize(std::min<size_t>(line.size(), 80 - 30 + 1));
    con::gotoxy(30, row);
    con::cputs(line.c_str());
}

bool store_block(CONFIG& cfg) {
    int err = cfg.handle < 0  ? EBADF
              : cfg.read_only ? cfg.read_only
                              : write_block(cfg.handle, cfg.window_start + cfg.block_pos, cfg.copy);
    if (cfg.handle >= 0 && close(cfg.handle) != 0 && !err) err = errno;
    cfg.handle = -1;
    if (err) {
        tone();
        show_failure(22 - std::min(cfg.write_failures, 7), cfg.file_name, err);
        zr_error(std::string("zrconfig: unable to write ") + cfg.file_name + ": " + strerror(err));
        if (cfg.write_failures < 8) {
            memcpy(cfg.failed[cfg.write_failures].name, cfg.file_name, 13);
            cfg.failed[cfg.write_failures].err = err;
        }
        cfg.write_failures++;
    }
    return !err;
}

static const char* const set_all[] = {"ZR.EXE", "ZW.EXE", "ZRV.ZR", "ZN.EXE", "ZK.EXE", nullptr};
static const char* const set_zr[] = {"ZR.EXE", "ZRV.ZR", nullptr};
static const char* const set_zw[] = {"ZW.EXE", nullptr};
static const char* const set_zn[] = {"ZN.EXE", nullptr};
static const char* const set_zk[] = {"ZK.EXE", "ZR.EXE", nullptr};

const char* const* write_set_of(char choice) {
    switch (choice) {
    case 'R': return set_zr;
    case 'W': return set_zw;
    case 'N': return set_zn;
    case 'K': return set_zk;
    default: return set_all; // P and C
    }
}

const char* block_file_of(char choice) { return write_set_of(choice)[0]; }

void write_set(CONFIG& cfg) {
    cfg.write_failures = 0;
    const char* const* names = write_set_of(cfg.choice);
    store_block(cfg); // the file loaded for editing, still open
    for (int i = 1; names[i]; i++)
        if (load_block(cfg, names[i]) == LOAD_OK) store_block(cfg);
    // The next load clears the screen: say again what was not saved.
    con::textattr(7);
    for (int i = 0; i < cfg.write_failures && i < 8; i++) {
        show_failure(22 - i, cfg.failed[i].name, cfg.failed[i].err);
        con::clreol();
    }
}
