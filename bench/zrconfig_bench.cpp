// Finding the block: zrconfig reads only the file's last 30000 bytes, so a
// load costs the same for any file size.  The peer is glibc's memmem over
// the same window, and over the whole file as a reader of every byte would.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <string.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "zrconfig.h"

namespace {

// A sparse file of the given size with a block 2000 bytes from its end.
std::string make_file(int64_t size) {
    std::string path =
        "/tmp/zrconfig_bench_" + std::to_string(getpid()) + "_" + std::to_string(size);
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    if (ftruncate(fd, size) != 0) abort();
    std::string tail = std::string("5quorvane") + std::string(1, 0) + std::string(BLOCK_SIZE, 'b');
    if (pwrite(fd, tail.data(), tail.size(), size - 2000) != ssize_t(tail.size())) abort();
    close(fd);
    return path;
}

void BM_load_window(benchmark::State& st) {
    std::string path = make_file(st.range(0));
    static uint8_t window[WINDOW_SIZE];
    for (auto _ : st) {
        int fd = open(path.c_str(), O_RDONLY);
        int len;
        int64_t start;
        benchmark::DoNotOptimize(locate_block(fd, window, &len, &start));
        close(fd);
    }
    unlink(path.c_str());
}

void BM_memmem_window(benchmark::State& st) {
    std::vector<uint8_t> w(WINDOW_SIZE, 0);
    memcpy(&w[WINDOW_SIZE - 2000], "5quorvane", 9);
    for (auto _ : st) benchmark::DoNotOptimize(memmem(w.data(), w.size(), "5quorvane", 9));
}

void BM_find_block_window(benchmark::State& st) {
    std::vector<uint8_t> w(WINDOW_SIZE, 0);
    memcpy(&w[WINDOW_SIZE - 2000], "5quorvane", 9);
    for (auto _ : st) benchmark::DoNotOptimize(find_block(w.data(), int(w.size())));
}

void BM_read_whole_file(benchmark::State& st) {
    std::string path = make_file(st.range(0));
    std::vector<char> buf(1 << 20);
    for (auto _ : st) {
        int fd = open(path.c_str(), O_RDONLY);
        ssize_t n;
        while ((n = read(fd, buf.data(), buf.size())) > 0) benchmark::DoNotOptimize(buf.data());
        close(fd);
    }
    unlink(path.c_str());
}

} // namespace

BENCHMARK(BM_find_block_window);
BENCHMARK(BM_memmem_window);
BENCHMARK(BM_load_window)->Arg(40000)->Arg(1 << 30);
BENCHMARK(BM_read_whole_file)->Arg(40000)->Arg(1 << 30);
BENCHMARK_MAIN();
