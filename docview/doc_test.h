// Helpers for the document viewer tests: documents written byte by byte,
// the viewers run under the headless console, and the text they show.
#pragma once
#include <gtest/gtest.h>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>
#include "files.h"
#include "frame.h"
#include "headless.h"

namespace doctest {

inline std::string le16(unsigned v) { return {char(v & 0xff), char(v >> 8 & 0xff)}; }
inline std::string le32(uint32_t v) { return le16(v & 0xffff) + le16(v >> 16); }
inline std::string bytes(std::initializer_list<int> b) {
    std::string s;
    for (int c : b) s += char(c);
    return s;
}

// A document of the shared corpus, or "" when the corpus is not there.
inline std::string corpus_doc(const std::string& name) {
    std::string path = std::string(ZR_DOC_CORPUS) + "/" + name;
    return access(path.c_str(), R_OK) == 0 ? path : "";
}

// A file in a fresh scratch directory.
inline std::string fixture(const std::string& name, const std::string& content) {
    std::string path = zrtest::scratch_dir() + "/" + name;
    zrtest::write_file(path, content);
    return path;
}

// The viewer with the lister's words: heading 112, text 31, the rows.
inline zrtest::RUN view(const std::string& program, const std::string& path,
                        const std::string& script, int rows = 25,
                        std::map<std::string, std::string> env = {}) {
    env.emplace("ZR_ROWS", std::to_string(rows));
    return zrtest::run(program, {path, "112", "31", std::to_string(rows)}, script, env);
}

// The code page 437 bytes as the dump shows them.
inline std::string cp(const std::string& s) { return zrtest::glyphs(s); }

inline std::string rtrim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Text rows 2 .. R-1, trailing blanks removed.
inline std::vector<std::string> text_lines(const zrtest::DUMP& d) {
    std::vector<std::string> out;
    for (int r = 2; r < int(d.text.size()); r++) out.push_back(rtrim(d.row(r)));
    return out;
}

inline std::vector<std::string> words_of(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> w;
    for (std::string s; in >> s;) w.push_back(s);
    return w;
}

inline std::vector<std::string> words_of(const std::vector<std::string>& lines) {
    std::string all;
    for (auto& l : lines) all += l + "\n";
    return words_of(all);
}

// A script of keys, a dump after each.
inline std::string keys(const std::string& key, int times, bool dump_each = true) {
    std::string s;
    for (int i = 0; i < times; i++) s += "key " + key + "\n" + (dump_each ? "dump\n" : "");
    return s;
}

// Standard output of a program run with these words (no shell).
inline std::string output_of(std::vector<std::string> words, int* status = nullptr) {
    int fds[2];
    if (pipe(fds) != 0) return "";
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid;
    int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    close(fds[1]);
    std::string out;
    char buf[4096];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, size_t(n));
    close(fds[0]);
    int st = -1;
    if (rc == 0) waitpid(pid, &st, 0);
    if (status) *status = rc == 0 && WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return out;
}

// Whether a program is on PATH.
inline bool have(const std::string& program) { return !find_on_path(program).empty(); }

// A document loaded in-process, for counting reads and window moves.
struct LOADED {
    std::unique_ptr<DOCVIEW> dv = std::make_unique<DOCVIEW>();
    LOADED(const DOCFILTER& f, const std::string& content) {
        std::string path = fixture("doc", content);
        std::string why;
        EXPECT_TRUE(frame_open(*dv, path.c_str(), &why)) << why;
        frame_load(*dv, f);
    }
    ~LOADED() { frame_close(*dv); }
    int64_t top_pos() const { return dv->window_start + dv->top; }
};

// --dump's lines are the text rows of the screens PgDn steps through until
// the screen stays the same; returns the pages seen.
inline int expect_dump_matches_screens(const std::string& program, const std::string& path) {
    int status = -1;
    std::string out = output_of({zrtest::bin(program), "--dump", path}, &status);
    EXPECT_EQ(status, 0);
    zrtest::RUN run = view(program, path, "dump\n" + keys("PgDn", 12) + "key Esc\n");
    std::string expect;
    int pages = 0;
    for (size_t k = 0; k < run.dumps.size() && run.dumps[k].event == "dump"; k++) {
        if (k > 0 && run.dumps[k].text == run.dumps[k - 1].text) break;
        for (const std::string& line : text_lines(run.dumps[k])) expect += line + "\n";
        pages++;
    }
    EXPECT_EQ(out, expect) << program;
    return pages;
}

} // namespace doctest
