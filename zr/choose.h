// zr: which of the programs reads a file, decided by its first bytes, its
// last bytes and its length; the name's extension only breaks a tie.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

constexpr size_t ZR_HEAD = 4096;       // first bytes looked at
constexpr size_t ZR_TAIL = 65536 + 22; // an end record with the longest comment

struct ZR_CHOICE {
    const char* program; // "zrzip", ..., "zrview"
    std::string reason;  // one line, for --which
};

// head: the file's first min(length, ZR_HEAD) bytes; tail: its last
// min(length, ZR_TAIL) bytes; name: as given (only its extension is used).
ZR_CHOICE choose_program(std::string_view head, std::string_view tail, int64_t length,
                         std::string_view name);
