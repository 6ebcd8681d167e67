// The 32,768-byte window on the document, moved by half its size.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include "files.h"
#include "frame.h"

bool frame_open(DOCVIEW& dv, const char* name, std::string* why) {
    int fd = open_regular(name, why);
    if (fd < 0) return false;
    frame_attach(dv, fd);
    return true;
}

void frame_attach(DOCVIEW& dv, int fd) {
    struct stat st {};
    dv.file = fd;
    dv.file_size = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? int64_t(st.st_size) : -1;
}

void frame_close(DOCVIEW& dv) {
    if (dv.file >= 0) close(dv.file);
    dv.file = -1;
}

int read_at(DOCVIEW& dv, int64_t pos, uint8_t* dst, int len) {
    if (dv.file < 0 || pos < 0 || len <= 0) return 0;
    return int(::read_at(dv.file, dst, size_t(len), pos));
}

namespace {

// One half (or the whole window) from the file; what is not file data is 0.
int fill(DOCVIEW& dv, int64_t pos, int offset, int len) {
    dv.reads++;
    return fill_window(dv.file, dv.buffer.data() + offset, len, pos, &dv.file_size);
}

} // namespace

void frame_fill(DOCVIEW& dv) {
    dv.window_start = dv.text_start;
    int n = fill(dv, dv.window_start, 0, WINDOW_SIZE);
    dv.valid_length = n == WINDOW_SIZE ? WINDOW_FULL : unsigned(n);
}

void window_forward(DOCVIEW& dv) {
    dv.forward_moves++;
    dv.reads++;
    int n = move_window(dv.file, dv.buffer.data(), HALF, dv.window_start, true, &dv.file_size);
    // The top may fall before the window (a screen of more than half a
    // window of file): it is brought back in when next used.
    dv.position = std::max(dv.position - HALF, 0);
    dv.top -= HALF;
    dv.valid_length = n == HALF ? WINDOW_FULL : unsigned(HALF + n);
}

void window_back(DOCVIEW& dv) {
    dv.back_moves++;
    dv.reads++;
    int n = move_window(dv.file, dv.buffer.data(), HALF, dv.window_start, false, &dv.file_size);
    dv.position += HALF;
    dv.top += HALF;
    // A file that has shrunk since may end in the lower half already.
    dv.valid_length = n == HALF ? WINDOW_FULL : unsigned(n);
}

void top_in_window(DOCVIEW& dv) {
    while (dv.top < 0) {
        if (dv.window_start <= dv.text_start) {
            dv.top = 0;
            return;
        }
        window_back(dv);
    }
}

bool at_end(const DOCVIEW& dv, int pos) {
    // The length falls when a read finds the file shrunk: the bytes the
    // window still holds past the new end are not the file's any more.
    return (dv.valid_length != WINDOW_FULL && pos >= int(dv.valid_length)) ||
           (dv.file_size >= 0 && dv.window_start + pos >= dv.file_size);
}

namespace {

bool held(const DOCVIEW& dv, const int& pos) { return &pos == &dv.top || &pos == &dv.position; }

void forward(DOCVIEW& dv, int& pos) {
    bool h = held(dv, pos);
    window_forward(dv);
    if (!h) pos -= HALF;
}

void back(DOCVIEW& dv, int& pos) {
    bool h = held(dv, pos);
    window_back(dv);
    if (!h) pos += HALF;
}

bool at_text_start(const DOCVIEW& dv) { return dv.window_start <= dv.text_start; }

} // namespace

int byte_at(DOCVIEW& dv, int& pos) {
    if (pos >= WINDOW_SIZE) forward(dv, pos);
    if (pos < 0 || at_end(dv, pos)) return -1;
    return dv.buffer[size_t(pos)];
}

bool step(DOCVIEW& dv, int& pos) {
    if (pos >= WINDOW_SIZE) forward(dv, pos);
    if (at_end(dv, pos)) return false;
    pos++;
    return true;
}

bool advance(DOCVIEW& dv, int& pos, int64_t k) {
    while (k > 0) {
        if (pos >= WINDOW_SIZE) forward(dv, pos);
        if (at_end(dv, pos)) return false;
        int limit = dv.valid_length == WINDOW_FULL ? WINDOW_SIZE : int(dv.valid_length);
        int d = int(std::min<int64_t>(k, limit - pos));
        pos += d;
        k -= d;
    }
    return true;
}

bool step_back(DOCVIEW& dv, int& pos) {
    if (pos <= 0) {
        pos = 0;
        if (at_text_start(dv)) return false;
        back(dv, pos);
    }
    pos--;
    return true;
}

bool room_before(DOCVIEW& dv, int& pos, int k) {
    while (pos < k) {
        if (at_text_start(dv)) return false;
        back(dv, pos);
    }
    return true;
}

bool back_by(DOCVIEW& dv, int& pos, int64_t k) {
    while (pos < k) {
        if (at_text_start(dv)) {
            pos = 0;
            return false;
        }
        back(dv, pos);
    }
    pos -= int(k);
    return true;
}

bool data_end(const DOCVIEW& dv, int pos) {
    if (at_end(dv, pos)) return true;
    return dv.file_size >= 0 && dv.window_start + pos >= dv.file_size;
}
