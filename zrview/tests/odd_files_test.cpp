// Files with no length to page through, and files that shrink while viewed.
#include "zrview_test.h"
#include "zrview.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zt;

namespace {

std::map<std::string, std::string> rows25() { return {{"ZR_ROWS", "25"}}; }

// Standard input, a FIFO with no writer, an endless device and a /proc
// file: each is copied and viewed, and Esc (during the copy, then in the
// view) ends the run.
TEST(Special, StreamsAreCopiedAndViewed) {
    auto piped = zrtest::run(
        "/bin/sh",
        {"-c", "printf 'one\\r\\ntwo\\r\\n' | exec \"$0\" - 112 31 25", zrtest::bin("zrview")},
        "dump\nkey Esc\n", rows25());
    ASSERT_FALSE(piped.dumps.empty()) << piped.err;
    EXPECT_EQ(piped.dumps[0].row(2), row("one"));
    EXPECT_EQ(piped.dumps[0].row(3), row("two"));
    EXPECT_EQ(piped.dumps[0].row(25), row("-"));
    EXPECT_EQ(piped.status, 0);

    std::string fifo = zrtest::scratch_dir() + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& name : {fifo, std::string("/dev/zero")}) {
        SCOPED_TRACE(name);
        auto r = zrtest::run("zrview", {name, "112", "31", "25"}, "dump\nkey Esc\ndump\nkey Esc\n",
                             rows25());
        EXPECT_EQ(r.status, 0) << r.err;
        ASSERT_FALSE(r.dumps.empty());
        EXPECT_EQ(r.last().row(25), row(name));
        EXPECT_EQ(r.last().row(2), row(""));
    }

    auto proc = zrtest::run("zrview", {"/proc/self/status", "112", "31", "25"}, "dump\nkey Esc\n",
                            rows25());
    ASSERT_FALSE(proc.dumps.empty()) << proc.err;
    EXPECT_EQ(proc.dumps[0].row(2).substr(0, 5), "Name:");
}

// The other programs take regular files only: one line on standard error,
// a nonzero status, never a wait for a writer.
TEST(Special, OtherProgramsRefuseStreams) {
    std::string fifo = zrtest::scratch_dir() + "/pipe.wk1";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const char* program : {"zrcalc", "zrword", "zrwp", "zrstar", "zrzip"}) {
        SCOPED_TRACE(program);
        auto r = zrtest::run(program, {fifo}, "key Esc\nkey Esc\n");
        EXPECT_NE(r.status, 0);
        EXPECT_NE(r.err.find(fifo + ": not a regular file"), std::string::npos) << r.err;
    }
}

// A file cut to 100 bytes while viewed: the next read there ends the view
// at the new end, in text and hex mode alike.
TEST(Special, ShrunkFileEndsAtItsNewEnd) {
    std::string path = zrtest::scratch_dir() + "/shrinks";
    zrtest::write_file(path, numbered(20000));
    int fd = open(path.c_str(), O_RDONLY);
    ZRVIEW zv;
    view_open(zv, fd, "t", 25, 112, 31);
    read_file(zv, zv.buffer, BUF_SIZE);
    walk_lines(zv, 5000);
    ASSERT_EQ(truncate(path.c_str(), 100), 0);
    view_at_start(zv); // Home
    read_file(zv, zv.buffer, BUF_SIZE);
    EXPECT_EQ(zv.len, 100);
    walk_lines(zv, 100000);
    EXPECT_EQ(zv.file_offset + zv.char_no, 100);
    // Far out: a window placed past the new end ends there too.
    zv.len = 20000 * 12;
    place_window(zv, int64_t(HALF) * 4);
    zv.char_no = 0;
    EXPECT_TRUE(at_eof(zv));
    EXPECT_LE(zv.len, int64_t(HALF) * 4);
    close(fd);
}

} // namespace
