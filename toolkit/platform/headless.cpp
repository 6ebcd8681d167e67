// The headless console: input from a script, screens to a dump file,
// virtual time.  Tests and acceptance checks drive every program through it.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <string>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include "cp437.h"
#include "keytable.h"
#include "platform/backend.h"

namespace {

// The position file of a child under way: a signal that ends this console
// removes it, as the work areas of its program are removed.
char g_pos_file[4096];

void on_end_signal(int sig) {
    if (g_pos_file[0]) unlink(g_pos_file);
    signal(sig, SIG_DFL);
    raise(sig);
}

void remove_pos_file_on_end_signals() {
    for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
        struct sigaction before {};
        sigaction(sig, nullptr, &before);
        if (before.sa_handler == SIG_DFL && !(before.sa_flags & SA_SIGINFO))
            signal(sig, on_end_signal);
    }
}

std::string absolute(const char* p) {
    if (!p || !*p || p[0] == '/') return p ? p : "";
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) return p;
    return std::string(cwd) + "/" + p;
}

class HEADLESS : public BACKEND {
public:
    explicit HEADLESS(const char* program) : name_(program) {
        if (const char* r = getenv("ZR_ROWS"); r && atoi(r) > 0) rows_ = std::min(atoi(r), 255);
        const char* m = getenv("ZR_MOUSE");
        mouse_ = !(m && strcmp(m, "0") == 0);
        // Children may run elsewhere: keep the files reachable from any directory.
        dump_path_ = absolute(getenv("ZR_DUMP"));
        std::string input = absolute(getenv("ZR_INPUT"));
        if (!dump_path_.empty()) setenv("ZR_DUMP", dump_path_.c_str(), 1);
        if (!input.empty()) {
            setenv("ZR_INPUT", input.c_str(), 1);
            load_script(input);
        }
        if (const char* at = getenv("ZR_INPUT_AT"); at && atoi(at) > 1)
            next_ = size_t(atoi(at) - 1);
        if (const char* ms = getenv("ZR_CLOCK_MS")) clock_ = strtoull(ms, nullptr, 10);
        if (const char* pos = getenv("ZR_INPUT_POS")) pos_path_ = absolute(pos);
        unsetenv("ZR_INPUT_AT");
        unsetenv("ZR_CLOCK_MS");
        unsetenv("ZR_INPUT_POS");
        remove_pos_file_on_end_signals();
    }

    int rows() override { return rows_; }
    bool has_colour() override { return true; }
    bool has_mouse() override { return mouse_; }

    void present(const SCREEN_STATE& s) override {
        last_ = s;
        cells_.assign(s.cells, s.cells + size_t(s.rows) * 160);
        last_.cells = cells_.data();
        if (s.text) {
            text_.assign(s.text, s.text + size_t(s.rows) * 80);
            last_.text = text_.data();
        }
    }

    bool key_waiting() override {
        if (queue_.empty()) step(false);
        return !queue_.empty();
    }

    KEY_EVENT read_key() override {
        while (queue_.empty()) step(true);
        KEY_EVENT k = queue_.front();
        queue_.pop_front();
        return k;
    }

    MOUSE_STATE mouse_status() override {
        if (queue_.empty()) step(false);
        mouse_pending_ = false;
        return pointer_;
    }

    void mouse_reset() override { driver_reset_ = true; }
    uint64_t now_ms() override { return clock_; }
    void sleep_ms(unsigned ms) override { clock_ += ms; }

    void dump(const SCREEN_STATE& s, const char* event) {
        if (dump_path_.empty()) return;
        FILE* f = fopen(dump_path_.c_str(), "a");
        if (!f) return;
        static const char* const shapes[] = {"hidden", "normal", "large"};
        fprintf(f, "=== %s: %s\n", name_.c_str(), event);
        fprintf(f, "size 80x%d mode %d cursor %d,%d %s mouse %d,%d %s bell %d\n", s.rows, s.mode,
                s.cursor_x + 1, s.cursor_y + 1,
                shapes[s.cursor_shape < 0 || s.cursor_shape > 2 ? 0 : s.cursor_shape],
                s.mouse_col + 1, s.mouse_row + 1, s.mouse_shown ? "shown" : "hidden", s.bells);
        std::string line;
        for (int r = 0; r < s.rows; r++) {
            line.clear();
            for (int c = 0; c < 80; c++) {
                size_t i = size_t(r) * 80 + size_t(c);
                const char32_t* code = nullptr;
                int n = cell_text(s, i, code);
                if (n == 0) line += cp437_utf8(s.cells[i * 2]);
                for (int k = 0; k < n; k++) append_utf8(line, code[k]);
            }
            fprintf(f, "%s\n", line.c_str());
        }
        fprintf(f, "attr\n");
        for (int r = 0; r < s.rows; r++) {
            for (int c = 0; c < 80; c++) fprintf(f, "%02x", s.cells[(r * 80 + c) * 2 + 1]);
            fputc('\n', f);
        }
        fclose(f);
    }

    void suspend(std::vector<std::string>& env) override {
        // A fresh file of our own that no one else can have put there.
        const char* dir = getenv("TMPDIR");
        std::string name = std::string(dir && *dir ? dir : "/tmp") + "/zr-input-pos-XXXXXX";
        int fd = mkstemp(name.data());
        if (fd < 0) {
            name = "/tmp/zr-input-pos-XXXXXX";
            fd = mkstemp(name.data());
        }
        pos_file_ = fd >= 0 ? name : "";
        if (fd >= 0) close(fd);
        if (pos_file_.size() < sizeof g_pos_file)
            memcpy(g_pos_file, pos_file_.c_str(), pos_file_.size() + 1);
        env.push_back("ZR_INPUT_AT=" + std::to_string(next_line_number()));
        env.push_back("ZR_CLOCK_MS=" + std::to_string(clock_));
        env.push_back("ZR_INPUT_POS=" + pos_file_);
    }

    void resume() override {
        // A child of this system reports where it left the script.
        if (pos_file_.empty()) return;
        std::ifstream in(pos_file_);
        unsigned long line = 0;
        unsigned long long ms = 0;
        if (in >> line >> ms) {
            size_t idx = line > 0 ? line - 1 : 0;
            if (idx > next_) next_ = std::min(idx, script_.size());
            if (ms > clock_) clock_ = ms;
        }
        g_pos_file[0] = 0;
        unlink(pos_file_.c_str());
        pos_file_.clear();
    }

    // The picture is kept in the file ZR_GRAPHICS as a binary PPM, rewritten
    // whenever it changes, so the file holds the last picture shown.
    bool picture_begin() override {
        picture_end();
        const char* path = getenv("ZR_GRAPHICS");
        if (!path || !*path) return true; // nobody looks: the picture still comes on
        ppm_fd_ = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        return ppm_fd_ >= 0;
    }

    void show_picture(const PICTURE& p) override {
        if (ppm_fd_ < 0) return;
        std::string ppm =
            "P6\n" + std::to_string(p.width) + " " + std::to_string(p.height) + "\n255\n";
        ppm.append(reinterpret_cast<const char*>(p.rgb), size_t(p.width) * size_t(p.height) * 3);
        if (ftruncate(ppm_fd_, 0) != 0) return;
        size_t done = 0;
        while (done < ppm.size()) {
            ssize_t n = pwrite(ppm_fd_, ppm.data() + done, ppm.size() - done, off_t(done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return;
            done += size_t(n);
        }
    }

    void picture_end() override {
        if (ppm_fd_ >= 0) close(ppm_fd_);
        ppm_fd_ = -1;
    }

    void finish(const SCREEN_STATE& s, int status) override {
        present(s);
        dump(last_, ("exit " + std::to_string(status)).c_str());
        write_position();
    }

private:
    void load_script(const std::string& path) {
        std::ifstream in(path);
        for (std::string l; std::getline(in, l);) {
            while (!l.empty() && (l.back() == '\r' || l.back() == '\n')) l.pop_back();
            size_t b = l.find_first_not_of(" \t");
            if (b == std::string::npos || l[b] == '#') l.clear();
            script_.push_back(l);
        }
    }

    size_t next_line_number() const { return next_ + 1; }

    // Into the file the parent made for it: never created here, never
    // through a link.
    void write_position() {
        if (pos_path_.empty()) return;
        int fd = open(pos_path_.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) return;
        struct stat st;
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ftruncate(fd, 0) == 0)
            dprintf(fd, "%zu %llu\n", next_line_number(), (unsigned long long)clock_);
        close(fd);
    }

    // One request for input with an empty queue: advance a pending wait, or
    // apply the next script line.
    void step(bool waiting_for_key) {
        if (clock_ < wait_until_) {
            clock_++;
            return;
        }
        if (!waiting_for_key && mouse_pending_ && driver_reset_) return;
        while (next_ < script_.size() && script_[next_].empty()) next_++;
        if (next_ >= script_.size()) {
            dump(last_, "input ended");
            write_position();
            fflush(nullptr);
            exit(3);
        }
        apply(script_[next_++]);
    }

    void apply(const std::string& raw) {
        size_t b = raw.find_first_not_of(" \t");
        std::string l = raw.substr(b);
        size_t sp = l.find(' ');
        std::string verb = l.substr(0, sp), rest = sp == std::string::npos ? "" : l.substr(sp + 1);
        if (verb == "key") {
            while (!rest.empty() && rest.back() == ' ' && rest.size() > 1) rest.pop_back();
            int scan = 0;
            int v = key_by_name(rest.c_str(), &scan);
            if (v >= 0)
                queue_.push_back({v, scan});
            else
                fprintf(stderr, "%s: unknown key in script: %s\n", name_.c_str(), rest.c_str());
        } else if (verb == "type") {
            for (unsigned char c : rest) queue_.push_back({c, scan_of_char(c)});
        } else if (verb == "mouse") {
            int col = 1, row = 1;
            char btn[64] = "";
            sscanf(rest.c_str(), "%d %d %63s", &col, &row, btn);
            pointer_.col = std::max(0, std::min(col - 1, 79));
            pointer_.row = std::max(0, std::min(row - 1, rows_ - 1));
            pointer_.buttons = 0;
            std::string bs = btn;
            if (bs.find("left") != std::string::npos) pointer_.buttons |= 1;
            if (bs.find("right") != std::string::npos) pointer_.buttons |= 2;
            if (bs.find("middle") != std::string::npos) pointer_.buttons |= 4;
            pointer_.moves++;
            mouse_pending_ = true;
        } else if (verb == "wheel" && (rest == "up" || rest == "down")) {
            int k = rest == "up" ? K_UP : K_DOWN;
            for (int i = 0; i < kWheelLines; i++) queue_.push_back({k, k - 127});
        } else if (verb == "resize" && atoi(rest.c_str()) > 0) {
            rows_ = std::min(atoi(rest.c_str()), 255);
            pointer_.row = std::min(pointer_.row, rows_ - 1);
            queue_.push_back({K_RESIZE, 0});
        } else if (verb == "wait") {
            wait_until_ = clock_ + strtoull(rest.c_str(), nullptr, 10);
        } else if (verb == "dump") {
            dump(last_, "dump");
        } else {
            fprintf(stderr, "%s: unknown script line: %s\n", name_.c_str(), l.c_str());
        }
    }

    std::string name_;
    int rows_ = 25;
    bool mouse_ = true;
    std::string dump_path_, pos_path_;
    std::string pos_file_;            // the running child's position file; empty when none
    std::vector<std::string> script_; // one per line; empty for lines skipped
    size_t next_ = 0;
    std::deque<KEY_EVENT> queue_;
    uint64_t clock_ = 0, wait_until_ = 0;
    bool mouse_pending_ = false, driver_reset_ = false;
    MOUSE_STATE pointer_;
    SCREEN_STATE last_{};
    std::vector<uint8_t> cells_;
    std::vector<CELL_TEXT> text_;
    int ppm_fd_ = -1;
};

} // namespace

BACKEND* make_headless_backend(const char* program) { return new HEADLESS(program); }
