// Reduce (methods 2 to 5, factor 1 to 4): bytes coded against the byte
// before them through "follower sets", then read as runs: DLE (144) starts
// a (length, distance) copy, DLE 0 stands for DLE itself.
#include "legacy_stream.h"

namespace arc {

namespace {

constexpr uint8_t DLE = 144;

// Bits that index a follower set of n bytes.
int index_bits(int n) {
    int b = 1;
    while ((1 << b) < n) b++;
    return b;
}

} // namespace

std::string unreduce(const uint8_t* data, size_t size, int factor, OUT_WINDOW& out) {
    if (factor < 1 || factor > 4) return "bad compression factor";
    BIT_READER in(data, size);
    uint8_t followers[256][32];
    int count[256];
    for (int j = 255; j >= 0; j--) {
        count[j] = int(in.bits(6));
        if (count[j] > 32) return "bad compressed data";
        for (int i = 0; i < count[j]; i++) followers[j][i] = uint8_t(in.bits(8));
    }
    const int length_mask = 0xFF >> factor;
    enum { PLAIN, AFTER_DLE, MORE_LENGTH, DISTANCE } state = PLAIN;
    uint8_t last = 0;
    int v = 0, length = 0;
    while (!out.full()) {
        uint8_t c;
        if (count[last] == 0 || in.bits(1)) {
            c = uint8_t(in.bits(8));
        } else {
            int i = int(in.bits(index_bits(count[last])));
            if (i >= count[last]) return "bad compressed data";
            c = followers[last][i];
        }
        if (in.exhausted()) return "compressed data ends early";
        last = c;
        switch (state) {
        case PLAIN:
            if (c == DLE)
                state = AFTER_DLE;
            else
                out.put(c);
            break;
        case AFTER_DLE:
            if (c == 0) {
                out.put(DLE);
                state = PLAIN;
            } else {
                v = c;
                length = v & length_mask;
                state = length == length_mask ? MORE_LENGTH : DISTANCE;
            }
            break;
        case MORE_LENGTH:
            length += c;
            state = DISTANCE;
            break;
        case DISTANCE:
            out.copy(uint64_t(v >> (8 - factor)) * 256 + c + 1, size_t(length) + 3);
            state = PLAIN;
            break;
        }
    }
    return "";
}

} // namespace arc
