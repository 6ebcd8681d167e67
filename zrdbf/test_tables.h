// Tables for the tests: odd ones written byte by byte, and ones made by
// shapelib's dbfcreate/dbfadd.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace dbftest {

struct FIELD_SPEC {
    std::string name;
    char type;
    int len;
    int dec = 0;
};

struct TABLE {
    std::vector<FIELD_SPEC> fields;
    std::vector<std::string> records; // the whole record, deletion flag first
    uint8_t version = 3;
    uint8_t year = 91, month = 3, day = 15;
    int64_t claimed = -1; // record count in the header; -1: the real one
    int rec_len = -1;     // -1: 1 + the field lengths
    int header_len = -1;  // -1: 32 per descriptor + 33
};

// A record from its values, each padded with blanks to its field's length.
inline std::string record(const std::vector<FIELD_SPEC>& fields,
                          const std::vector<std::string>& values, bool deleted = false) {
    std::string r(1, deleted ? '*' : ' ');
    for (size_t i = 0; i < fields.size(); i++) {
        std::string v = i < values.size() ? values[i] : "";
        v.resize(size_t(fields[i].len), ' ');
        r += v;
    }
    return r;
}

inline void put16(std::string& s, size_t at, unsigned v) {
    s[at] = char(v & 0xFF);
    s[at + 1] = char(v >> 8 & 0xFF);
}

inline std::string bytes(const TABLE& t) {
    int rec_len = 1;
    for (const FIELD_SPEC& f : t.fields) rec_len += f.len;
    if (t.rec_len >= 0) rec_len = t.rec_len;
    int header_len = t.header_len >= 0 ? t.header_len : int(32 * t.fields.size() + 33);
    uint32_t n = t.claimed >= 0 ? uint32_t(t.claimed) : uint32_t(t.records.size());
    std::string s(32, '\0');
    s[0] = char(t.version);
    s[1] = char(t.year);
    s[2] = char(t.month);
    s[3] = char(t.day);
    for (int i = 0; i < 4; i++) s[size_t(4 + i)] = char(n >> (8 * i) & 0xFF);
    put16(s, 8, unsigned(header_len));
    put16(s, 10, unsigned(rec_len));
    for (const FIELD_SPEC& f : t.fields) {
        std::string d(32, '\0');
        d.replace(0, std::min<size_t>(f.name.size(), 11), f.name.substr(0, 11));
        d[11] = f.type;
        d[16] = char(f.len);
        d[17] = char(f.dec);
        s += d;
    }
    s += '\r';
    if (int(s.size()) < header_len)
        s.resize(size_t(header_len), '\0');
    else
        s.resize(size_t(header_len));
    for (const std::string& r : t.records) s += r;
    s += '\x1A';
    return s;
}

// Runs a program with its words, standard output to a file (or /dev/null);
// its exit status.
inline int spawn(const std::vector<std::string>& argv, const std::string& out = "/dev/null") {
    pid_t pid = fork();
    if (pid == 0) {
        if (!std::freopen(out.c_str(), "w", stdout)) _exit(127);
        std::vector<char*> a;
        for (const std::string& w : argv) a.push_back(const_cast<char*>(w.c_str()));
        a.push_back(nullptr);
        execvp(a[0], a.data());
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) < 0) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace dbftest
