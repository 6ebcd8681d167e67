// Decoding a 4,000 x 3,000 picture of 256 colours: the kit's decoder through
// its 20000-byte work buffer (the whole picture, and the part a VGA screen
// shows), and netpbm's pcxtoppm on the same file in the same run.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include "console.h"
#include "pcx_decode.h"
#include "pcx_kit.h"

extern char** environ;

namespace {

const int W = 4000, H = 3000;

// A photograph-like mix: smooth areas that pack into runs and noisy ones
// that do not.
std::string big_picture() {
    // A 128-byte header is followed by the run-length packed rows and then the palette; the stored
    // extents are the last pixel index, so 4,000 wide goes in as 3,999, and the bytes per line are
    // W, each little-endian.
    std::string out(128, '\0');
    out[0] = 10;
    out[1] = 5;
    out[2] = 1;
    out[3] = 8;
    out[8] = char((W - 1) & 0xFF);
    out[9] = char((W - 1) >> 8);
    out[10] = char((H - 1) & 0xFF);
    out[11] = char((H - 1) >> 8);
    out[65] = 1;
    out[66] = char(W & 0xFF);
    out[67] = char(W >> 8);
    // A fixed seed makes the noisy blocks the same bytes on every run, so each benchmark decodes
    // an identical file.
    uint32_t seed = 12345;
    for (int y = 0; y < H; y++) {
        for (int x = 0; x < W;) {
            // Blocks of 250 columns by 200 rows alternate like a checkerboard: at x = 260, y = 10
            // the sum is 1, so the block is noisy.
            bool smooth = ((x / 250) + (y / 200)) % 2 == 0;
            uint8_t v;
            int n = 1;
            if (smooth) {
                v = uint8_t((x / 16 + y / 12) & 0xFF);
                // A count shares its byte with the 0xC0 flag and has six bits left, so a smooth
                // run is capped at 63 and cut short at the row's end; at x = 3,969 it is 31.
                n = std::min(63, W - x);
            } else {
                seed = seed * 1103515245 + 12345;
                v = uint8_t(seed >> 16);
            }
            // A lone value of 0xC0 or more would read as a count, so it goes out as a run of one;
            // smaller lone values are written bare.
            if (n > 1 || v >= 0xC0) {
                out += char(0xC0 | n);
            }
            out += char(v);
            x += n;
        }
    }
    // A marker byte, then 256 three-byte entries.
    out += char(12);
    for (int i = 0; i < 256; i++) {
        out += char(i);
        out += char(255 - i);
        out += char(i / 2);
    }
    return out;
}

// The file is written once per process, on first use, and the benchmarks share it; the exit
// handler can name path without a capture because it is static.
const std::string& picture_file() {
    static std::string path;
    if (path.empty()) {
        path = "/tmp/zrpcx_bench_" + std::to_string(getpid()) + ".pcx";
        std::string bytes = big_picture();
        FILE* f = fopen(path.c_str(), "wb");
        if (!f || fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) abort();
        fclose(f);
        atexit([] { unlink(path.c_str()); });
    }
    return path;
}

void BM_zrpcx_decode_whole(benchmark::State& state) {
    const std::string& path = picture_file();
    static uint8_t work[20000];
    FRAMEBUF fb;
    fb_reset(fb, W, H);
    std::vector<uint8_t> line;
    PCXPALETTE p;
    pcx_default_palette(&p);
    for (auto _ : state) {
        int fd = open(path.c_str(), O_RDONLY);
        PCX_SOURCE s;
        // Every read goes through the 20,000-byte work buffer, so a pass over the picture refills
        // it many times.
        pcx_source_file(s, fd, work, sizeof work);
        uint8_t raw[128];
        pcx_read(s, raw, sizeof raw);
        PCXHEADER h;
        PCXLAYOUT l;
        pcx_parse_header(raw, &h);
        if (!pcx_layout(h, &l)) abort();
        pcx_draw(s, h, l, fb, p, 0, 0, line);
        close(fd);
        benchmark::DoNotOptimize(fb.rgb.data());
    }
    // Each iteration counts as all 12,000,000 pixels, so the rate can be compared with pcxtoppm's.
    state.SetItemsProcessed(state.iterations() * int64_t(W) * H);
}

void BM_zrpcx_display_vga(benchmark::State& state) {
    setenv("ZR_CONSOLE", "headless", 1);
    unsetenv("ZR_GRAPHICS");
    // The picture goes through the console, as the program's does.
    if (!console.backend) console.backend = make_headless_backend("zrpcx");
    static uint8_t work[20000];
    PCXKIT kit;
    pcx_set_buffer(kit, work, sizeof work);
    pcx_select_display(kit, 7);
    pcx_set_display(kit, 1);
    const std::string& path = picture_file();
    PCXPALETTE p;
    // The palette is read from the file once, outside the timed loop; each iteration then times
    // only the display.
    if (pcx_file_palette(kit, 7, path.c_str(), &p) != 0) abort();
    pcx_set_palette(kit, &p);
    for (auto _ : state)
        if (pcx_display_file(kit, path.c_str(), 0, 0, 0) != 0) abort();
    pcx_set_display(kit, 0);
}

void BM_pcxtoppm_whole(benchmark::State& state) {
    const std::string& path = picture_file();
    if (system("command -v pcxtoppm >/dev/null 2>&1") != 0) {
        state.SkipWithError("pcxtoppm is not installed");
        return;
    }
    for (auto _ : state) {
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
        char* argv[] = {const_cast<char*>("pcxtoppm"), const_cast<char*>(path.c_str()), nullptr};
        pid_t pid;
        if (posix_spawnp(&pid, "pcxtoppm", &fa, nullptr, argv, environ) != 0) abort();
        int ws;
        waitpid(pid, &ws, 0);
        posix_spawn_file_actions_destroy(&fa);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(W) * H);
}

} // namespace

// Real time, since the pcxtoppm child's work would not show in this process's CPU time.
BENCHMARK(BM_zrpcx_decode_whole)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_zrpcx_display_vga)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_pcxtoppm_whole)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
