// zrcalc start-up to the first screen on a sheet of 8,192 rows x 40 columns,
// under the headless console, beside libwps's wks2csv converting the same
// file; peak RSS of each.  Also the reader and one screen of grid lines in-process.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include "calc.h"
#include "files.h"
#include "tests/wks_writer.h"

extern char** environ;

namespace {

const int ROWS = 8192, COLS = 40;

void add_cell_record(wks::WRITER& w, int c, int r) {
    static const uint8_t formats[] = {0x82, 0xF1, 0xFF, 0xA2, 0xC0, 0xF9};
    if (c == 0)
        w.label(c, r, "Item " + std::to_string(r));
    else if (c % 5 == 0)
        w.integer(c, r, r % 30000, 0xFF);
    else
        w.number(c, r, r * 1.25 + c / 7.0, formats[(r + c) % 6]);
}

// The sheet: numbers in several formats, integers and labels, as a .WK1
// file written row by row as Lotus does, or column by column as Quattro Pro does.
std::string make_sheet(bool by_column) {
    std::string path =
        "/tmp/zrcalc-bench-" + std::to_string(getpid()) + (by_column ? "-cols" : "") + ".WK1";
    wks::WRITER w;
    w.bof().dimensions(COLS - 1, ROWS - 1).window(9).colwidth(0, 12);
    for (int a = 0; a < (by_column ? COLS : ROWS); a++)
        for (int b = 0; b < (by_column ? ROWS : COLS); b++)
            by_column ? add_cell_record(w, a, b) : add_cell_record(w, b, a);
    w.eof();
    FILE* f = fopen(path.c_str(), "wb");
    fwrite(w.bytes.data(), 1, w.bytes.size(), f);
    fclose(f);
    return path;
}

const std::string& sheet_path() {
    static std::string path = make_sheet(false);
    return path;
}

const std::string& column_sheet_path() {
    static std::string path = make_sheet(true);
    return path;
}

struct CHILD_RUN {
    int status;
    long max_rss_kb;
};

// Runs words with the extra environment, output to /dev/null; waits for it.
CHILD_RUN spawn(const std::vector<std::string>& words, const std::vector<std::string>& env_extra) {
    std::vector<std::string> env_strings = env_extra;
    for (char** e = environ; *e; e++) env_strings.push_back(*e);
    std::vector<char*> argv, envp;
    for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : env_strings) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    CHILD_RUN out{-1, 0};
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status;
        struct rusage ru;
        wait4(pid, &status, 0, &ru);
        out = {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ru.ru_maxrss};
    }
    posix_spawn_file_actions_destroy(&actions);
    return out;
}

void BM_zrcalc_first_screen(benchmark::State& state) {
    std::string exe = program_dir() + "/zrcalc";
    std::string script = sheet_path() + ".script";
    FILE* f = fopen(script.c_str(), "w"); // no input: the first screen is dumped and it ends
    fclose(f);
    long rss = 0;
    for (auto _ : state) {
        CHILD_RUN r = spawn({exe, sheet_path(), "112", "31", "25", "113", "79"},
                            {"ZR_CONSOLE=headless", "ZR_INPUT=" + script, "ZR_DUMP=/dev/null"});
        if (r.status != 3) state.SkipWithError("zrcalc did not reach its first screen");
        rss = std::max(rss, r.max_rss_kb);
    }
    state.counters["peak_rss_kb"] = double(rss);
}

void BM_wks2csv_convert(benchmark::State& state) {
    if (find_on_path("wks2csv").empty()) {
        state.SkipWithError("wks2csv (libwps-tools) is not installed");
        return;
    }
    long rss = 0;
    for (auto _ : state) {
        CHILD_RUN r = spawn({"wks2csv", sheet_path()}, {});
        if (r.status != 0) state.SkipWithError("wks2csv failed");
        rss = std::max(rss, r.max_rss_kb);
    }
    state.counters["peak_rss_kb"] = double(rss);
}

void load_sheet(CALC& calc, const std::string& path) {
    calc_reset(calc);
    calc.variant = V_LOTUS;
    read_sheet(calc, open(path.c_str(), O_RDONLY));
}

void BM_read_and_index(benchmark::State& state) {
    const std::string& path = state.range(0) ? column_sheet_path() : sheet_path();
    static CALC calc;
    for (auto _ : state) load_sheet(calc, path);
    state.counters["cells"] = double(calc.node_count + size_t(ROWS));
}

// One screen of grid lines far from the last; arg 1: the file is column by column.
void BM_grid_screen(benchmark::State& state) {
    static CALC calc;
    load_sheet(calc, state.range(0) ? column_sheet_path() : sheet_path());
    char line[LINE_SIZE];
    int top = 0;
    for (auto _ : state) {
        calc.top_row = top;
        calc.first_col = (top / 21) % 30;
        compute_right_col(calc);
        for (int i = 0; i < 21; i++) build_grid_line(calc, i, line);
        benchmark::DoNotOptimize(line[0]);
        top = (top + 997) % (ROWS - 21); // far apart: the window slides each time
    }
}

BENCHMARK(BM_zrcalc_first_screen)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_wks2csv_convert)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_read_and_index)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);
BENCHMARK(BM_grid_screen)->Unit(benchmark::kMicrosecond)->Arg(0)->Arg(1);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    unlink(sheet_path().c_str());
    unlink(column_sheet_path().c_str());
    unlink((sheet_path() + ".script").c_str());
    return 0;
}
