// Fixture files for the suite's programs: filler bytes, the marker at a
// chosen place and a block of known values.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>

namespace fixture {

// Filler that can never hold the marker (no '5').
inline std::string filler(size_t n, unsigned seed) {
    std::string s(n, 0);
    uint32_t x = seed * 2654435761u + 1;
    for (size_t i = 0; i < n; i++) {
        x = x * 1103515245u + 12345u;
        char c = char(x >> 24);
        s[i] = c == '5' ? 'x' : c;
    }
    return s;
}

inline void put(std::string& b, int off, const char* text) {
    memcpy(&b[off], text, strlen(text) + 1);
}

// A block with every field set; tag marks whose file it came from.
inline std::string block(int tag) {
    std::string b(506, char(0xEE));
    put(b, 0, "c:\\quorvane");
    b[67] = char(tag); // not written: carried along
    put(b, 68, "c:\\edit");
    put(b, 136, "e.exe");
    put(b, 149, "");
    put(b, 217, "");
    b[230] = 'Y';
    b[231] = 'F';
    b[232] = 'N';
    b[233] = 'Y';
    put(b, 234,
        "\x1b"
        "E");
    b[305] = 12;
    b[306] = 0; // 307 stays 0xEE
    b[308] = 'Y';
    b[309] = 'N';
    b[310] = 'Y';
    for (int i = 311; i <= 325; i++) b[i] = char(i - 300);
    b[326] = 'N';
    b[327] = 'Y';
    b[328] = 'N';
    for (int i = 329; i <= 360; i++) b[i] = char(i - 300);
    b[354] = char(tag); // ZK background
    put(b, 361, "c:\\pkware");
    put(b, 429, "c:\\util\\lha.exe");
    b[504] = 'N';
    b[505] = 'Y';
    return b;
}

// before bytes of filler, the marker, one byte, the block, after bytes.
inline std::string file(size_t before, const std::string& blk, size_t after, unsigned seed,
                        char gap = 0) {
    return filler(before, seed) + "5quorvane" + std::string(1, gap) + blk + filler(after, seed + 7);
}

} // namespace fixture
