// zr [--which] [--codepage=NAME] FILE [WORDS...]
// Starts the program that reads FILE (replacing itself) with the same words;
// --which prints the program and why instead.
#include "choose.h"
#include "files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const char USAGE[] = "usage: zr [--which] [--codepage=NAME] FILE [WORDS...]\n";

int fail(const std::string& what) {
    std::fprintf(stderr, "zr: %s\n", what.c_str());
    return 1;
}

// The head and tail of a regular file; anything else (a FIFO, a device) is
// not read, so the viewer still gets every byte of it.
ZR_CHOICE look_at(const std::string& file, int fd, const struct stat& st) {
    if (!S_ISREG(st.st_mode)) return {"zrview", "not a regular file: shown as text"};
    int64_t length = file_length(fd);
    std::string head(size_t(std::min<int64_t>(length, int64_t(ZR_HEAD))), '\0');
    std::string tail(size_t(std::min<int64_t>(length, int64_t(ZR_TAIL))), '\0');
    head.resize(read_at(fd, head.data(), head.size(), 0));
    tail.resize(read_at(fd, tail.data(), tail.size(), length - int64_t(tail.size())));
    return choose_program(head, tail, length, file);
}

} // namespace

int main(int argc, char** argv) {
    bool which = false;
    std::string codepage;
    int i = 1;
    for (; i < argc && argv[i][0] == '-' && argv[i][1]; i++) {
        std::string a = argv[i];
        if (a == "--") {
            i++;
            break;
        }
        if (a == "--which")
            which = true;
        else if (a.rfind("--codepage=", 0) == 0 && a.size() > 11)
            codepage = a;
        else if (a == "--help" || a == "-h")
            return std::fputs(USAGE, stdout), 0;
        else
            return fail("unknown option " + a + "\n" + USAGE);
    }
    if (i >= argc) return std::fputs(USAGE, stderr), 2;
    std::string file = argv[i];

    int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0) return fail(file + ": " + strerror(errno));
    if (S_ISDIR(st.st_mode)) return fail(file + ": " + strerror(EISDIR));
    ZR_CHOICE choice = look_at(file, fd, st);
    close(fd);

    if (which) {
        std::printf("%s: %s\n", choice.program, choice.reason.c_str());
        return 0;
    }
    std::vector<std::string> words{choice.program};
    if (!codepage.empty()) words.push_back(codepage);
    words.insert(words.end(), argv + i, argv + argc);
    std::vector<char*> args;
    for (std::string& w : words) args.push_back(w.data());
    args.push_back(nullptr);

    // The program beside zr first (a build tree, an install), then PATH.
    std::string beside = program_dir() + "/" + choice.program;
    if (access(beside.c_str(), X_OK) == 0) execv(beside.c_str(), args.data());
    execvp(choice.program, args.data());
    fail(std::string("cannot start ") + choice.program + ": " + strerror(errno));
    return 127;
}
