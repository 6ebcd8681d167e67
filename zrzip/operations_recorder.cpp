// A stand-in for pkunzip, pkzip and a DOS emulator in zrzip's tests: it
// writes down how it was started (to the file ZR_RECORD names) and, when
// asked, plays its part: ZR_RECORD_EXTRACT makes pkunzip leave the named
// member's base name in the target directory, ZR_RECORD_TOUCH makes a
// program (not an archiver) leave that file in its current directory,
// ZR_RECORD_STDERR is written to standard error.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::string base_of(const std::string& p) {
    size_t s = p.rfind('/');
    return s == std::string::npos ? p : p.substr(s + 1);
}

std::string files_in(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n == "." || n == "..") continue;
            // Each file with its first line: whose copy it is.
            std::ifstream in(dir + "/" + n, std::ios::binary);
            std::string first;
            std::getline(in, first);
            if (!first.empty() && first.back() == '\r') first.pop_back();
            names.push_back(n + "=" + first);
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : " ") + n;
    return out;
}

std::string escaped(const std::string& bytes) {
    std::string out;
    for (char c : bytes)
        out += c == '\r' ? "\\r" : c == '\n' ? "\\n" : c == '\0' ? "\\0" : std::string(1, c);
    return out;
}

bool is_null(int fd) {
    struct stat a, b;
    return fstat(fd, &a) == 0 && stat("/dev/null", &b) == 0 && a.st_rdev == b.st_rdev &&
           S_ISCHR(a.st_mode);
}

} // namespace

int main(int argc, char** argv) {
    std::string name = base_of(argv[0]);
    std::ostringstream o;
    o << "call " << name << "\n";
    for (int i = 1; i < argc; i++) o << "arg " << escaped(argv[i]) << "\n";
    char cwd[4096];
    o << "cwd " << (getcwd(cwd, sizeof cwd) ? cwd : "?") << "\n";
    o << "stdout " << (is_null(1) ? "null" : "other") << "\n";
    std::string last = argc > 1 ? argv[argc - 1] : "";
    bool list0 = false, literal = false;
    for (int i = 1; i + 1 < argc; i++) {
        list0 = list0 || std::string(argv[i]) == "--list0";
        literal = literal || std::string(argv[i]) == "--literal";
    }
    if (list0 || (!last.empty() && last[0] == '@')) {
        std::ifstream in(list0 ? last : last.substr(1), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        o << "list " << escaped(ss.str()) << "\n";
    }
    if (name == "pkunzip" && argc >= 4 && getenv("ZR_RECORD_EXTRACT") && !list0 &&
        (literal || last != "*.*")) {
        std::string target = argv[argc - 2];
        o << "target-files " << files_in(target) << "\n";
        struct stat st;
        if (stat(target.c_str(), &st) == 0)
            o << "target-mode " << std::oct << (st.st_mode & 0777) << std::dec << "\n";
        std::ofstream(target + "/" + base_of(last), std::ios::binary)
            << "stand-in copy of " << last << "\r\n";
    }
    const char* touch = getenv("ZR_RECORD_TOUCH");
    if (touch && name != "pkunzip" && name != "pkzip")
        std::ofstream(touch, std::ios::binary) << "left by " << name << "\r\n";
    // A message on standard error, as an archiver that fails writes one.
    if (const char* say = getenv("ZR_RECORD_STDERR")) fprintf(stderr, "%s\n", say);
    o << "end\n";
    if (const char* rec = getenv("ZR_RECORD")) std::ofstream(rec, std::ios::app) << o.str();
    if (const char* msg = getenv("ZR_MESSAGES"))
        std::ofstream(msg, std::ios::app) << "stand-in " << name << " was here\n";
    return 0;
}
