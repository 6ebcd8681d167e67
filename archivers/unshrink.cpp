// Shrink (method 1): LZW with codes of 9 to 13 bits.  Code 256 escapes:
// 256,1 widens the codes by a bit, 256,2 frees every leaf of the table.
// The table grows as the compressor's does: the entry for a code is taken
// (lowest free number first) when the code is read, and learns its last
// character from the code after it; a partial clear frees that unfinished
// entry with the other leaves.
#include <memory>
#include <vector>
#include "legacy_stream.h"

namespace arc {

namespace {

constexpr int FIRST_CODE = 257, CODES = 8192, MAX_BITS = 13;
constexpr int NONE = -1;

struct TABLE {
    int16_t prefix[CODES];
    uint8_t suffix[CODES];
    bool used[CODES];
    int next_free = FIRST_CODE;

    TABLE() {
        for (int c = 0; c < CODES; c++) {
            prefix[c] = NONE;
            suffix[c] = uint8_t(c);
            used[c] = c < 256;
        }
        find_free();
    }
    void find_free() {
        while (next_free < CODES && used[next_free]) next_free++;
    }
    int take(int prefix_code) {
        if (next_free >= CODES) return NONE;
        int c = next_free;
        used[c] = true;
        prefix[c] = int16_t(prefix_code);
        find_free();
        return c;
    }
    void partial_clear() {
        bool parent[CODES] = {};
        for (int c = FIRST_CODE; c < CODES; c++)
            if (used[c] && prefix[c] >= 0) parent[prefix[c]] = true;
        for (int c = FIRST_CODE; c < CODES; c++)
            if (used[c] && !parent[c]) used[c] = false;
        next_free = FIRST_CODE;
        find_free();
    }
    // The string of a code, last character first; false for a chain that
    // loops or runs into a freed code.
    bool spell(int code, std::vector<uint8_t>& rev) const {
        rev.clear();
        for (int c = code; c >= 256; c = prefix[c]) {
            if (!used[c] || rev.size() >= CODES) return false;
            rev.push_back(suffix[c]);
        }
        return true;
    }
    int first_char(int code) const {
        int steps = 0;
        while (code >= 256 && steps++ < CODES) code = prefix[code];
        return code >= 0 && code < 256 ? code : NONE;
    }
};

} // namespace

std::string unshrink(const uint8_t* data, size_t size, OUT_WINDOW& out) {
    BIT_READER in(data, size);
    auto table = std::make_unique<TABLE>();
    int bits = 9, pending = NONE;
    bool started = false;
    std::vector<uint8_t> rev;
    rev.reserve(CODES);
    while (!out.full()) {
        int code = int(in.bits(bits));
        if (in.exhausted()) return "compressed data ends early";
        if (code == 256) {
            int what = int(in.bits(bits));
            if (in.exhausted()) return "compressed data ends early";
            if (what == 1 && bits < MAX_BITS) {
                bits++;
            } else if (what == 2) {
                table->partial_clear();
                pending = NONE;
            } else {
                return "bad compressed data";
            }
            continue;
        }
        if (!started && code >= 256) return "bad compressed data";
        started = true;
        // The unfinished entry learns its last character: this code's first.
        if (pending != NONE) {
            int first = table->first_char(code);
            if (first == NONE) return "bad compressed data";
            table->suffix[pending] = uint8_t(first);
        }
        if (!table->spell(code, rev)) return "bad compressed data";
        int c = code;
        while (c >= 256) c = table->prefix[c];
        out.put(uint8_t(c));
        for (size_t i = rev.size(); i-- > 0;) out.put(rev[i]);
        pending = table->take(code);
    }
    return "";
}

} // namespace arc
