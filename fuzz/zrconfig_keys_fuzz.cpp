// zrconfig's whole run driven by keys over configuration blocks of arbitrary
// bytes: the notice, the menu, the question screens, the line editor, the
// colour editors, the save question and the write sets, in a directory of
// the suite's five files.  Whatever the keys, each file keeps its size and
// changes only inside its block.
//   input: [n] [n key bytes] [block bytes, padded with NULs to 506]
// A key byte below 0x80 is that character; from 0x80 one of the keys below.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>

#include "conio.h"
#include "console.h"
#include "keys.h"
#include "video.h"
#include "viewer.h"
#include "zrconfig.h"

namespace {

const int special[] = {K_ENTER, K_UP,  K_DOWN, K_F10, K_LEFT, K_RIGHT, K_HOME, K_END,
                       K_BS,    K_DEL, K_INS,  K_ESC, K_PGUP, K_PGDN,  K_F1,   K_TAB};
const char* const NAMES[] = {"ZR.EXE", "ZW.EXE", "ZRV.ZR", "ZN.EXE", "ZK.EXE"};
const size_t TAIL = 40;

struct INPUT_ENDED {};

// Keys from the input; when they run out the run ends, as the end of the
// headless console's script ends a program.
class KEY_FEED : public BACKEND {
public:
    std::string keys;
    size_t next = 0;
    uint64_t clock = 0;

    int rows() override { return 25; }
    bool has_colour() override { return true; }
    bool has_mouse() override { return false; }
    void present(const SCREEN_STATE&) override {}
    bool key_waiting() override {
        if (next >= keys.size()) throw INPUT_ENDED{};
        return true;
    }
    KEY_EVENT read_key() override {
        if (next >= keys.size()) throw INPUT_ENDED{};
        uint8_t b = uint8_t(keys[next++]);
        if (b & 0x80) {
            int k = special[b % (sizeof special / sizeof special[0])];
            return {k, k > 127 ? k - 127 : scan_of_char(k)};
        }
        return {b, scan_of_char(b)};
    }
    MOUSE_STATE mouse_status() override { return {}; }
    uint64_t now_ms() override { return clock; }
    void sleep_ms(unsigned ms) override { clock += ms; }
    void finish(const SCREEN_STATE&, int) override { throw INPUT_ENDED{}; } // the program ended
};

KEY_FEED* feed;
std::string dir;

// Filler, the marker, one byte, the block, a tail; a different lead for each.
std::string suite_file(int i, const std::string& blk) {
    return std::string(size_t(i) * 37 + 3, 'x') + MARKER + std::string(1, char(i)) + blk +
           std::string(TAIL, 'y');
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("ZR_CONSOLE", "headless", 1);
    setenv("ZR_MOUSE", "0", 1);
    setenv("ZR_ROWS", "25", 1);
    static char a0[] = "zrconfig";
    static char* argv[] = {a0, nullptr};
    zr_init(config_program, 1, argv);
    delete console.backend;
    console.backend = feed = new KEY_FEED;
    const char* tmp = getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/zrconfig-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) abort();
    dir = pattern;
    atexit([] {
        for (const char* name : NAMES) unlink((dir + "/" + name).c_str());
        rmdir(dir.c_str());
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    size_t n = data[0], i = 1;
    feed->keys.clear();
    feed->next = 0;
    for (; i < size && feed->keys.size() < n; i++) feed->keys += char(data[i]);
    std::string blk(reinterpret_cast<const char*>(data) + i,
                    std::min<size_t>(size - i, BLOCK_SIZE));
    blk.resize(BLOCK_SIZE, 0);

    if (chdir(dir.c_str()) != 0) abort();
    std::string before[5];
    for (int f = 0; f < 5; f++) {
        before[f] = suite_file(f, blk);
        FILE* out = fopen(NAMES[f], "wb");
        if (!out || fwrite(before[f].data(), 1, before[f].size(), out) != before[f].size()) abort();
        fclose(out);
    }
    auto cfg = std::make_unique<CONFIG>(); // a fresh run's state
    con::window(1, 1, 80, display_rows());
    con::textattr(7);
    try {
        run_config(*cfg);
    } catch (const INPUT_ENDED&) {}
    close_block(*cfg);
    if (chdir(dir.c_str()) != 0) abort();

    for (int f = 0; f < 5; f++) {
        FILE* in = fopen(NAMES[f], "rb");
        if (!in) abort();
        std::string now(before[f].size() + 1, 0);
        now.resize(fread(now.data(), 1, now.size(), in));
        fclose(in);
        size_t at = before[f].size() - TAIL - BLOCK_SIZE;
        if (now.size() != before[f].size() || now.compare(0, at, before[f], 0, at) != 0 ||
            now.compare(at + BLOCK_SIZE, TAIL, before[f], at + BLOCK_SIZE, TAIL) != 0)
            abort();
    }
    return 0;
}
