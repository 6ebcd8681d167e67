// Implode (method 6): a 4 KB or 8 KB sliding window whose literals, lengths
// and distances are coded with Shannon-Fano trees stored in front of the
// data.  Flag bit 1 picks the 8 KB window, bit 2 the literal tree (without
// it literals are plain bytes and matches are one byte shorter).
#include <algorithm>
#include <vector>
#include "legacy_stream.h"

namespace arc {

namespace {

// A prefix code read one bit at a time.
class TREE {
public:
    // From the stored form: a byte giving the count of bytes after it less
    // one, each holding (codes - 1) << 4 | (bit length - 1).  False unless
    // it gives exactly `values` lengths forming a prefix code.
    bool read(BIT_READER& in, int values) {
        std::vector<int> length;
        int bytes = int(in.bits(8)) + 1;
        for (int i = 0; i < bytes; i++) {
            int b = int(in.bits(8));
            int n = (b >> 4) + 1;
            if (int(length.size()) + n > values) return false;
            length.insert(length.end(), size_t(n), (b & 15) + 1);
        }
        if (int(length.size()) != values || in.exhausted()) return false;
        // Codes count up from the longest: sorted by length, then value,
        // the last gets 0 and each one before the next code of its length.
        std::vector<int> order(static_cast<size_t>(values));
        for (int i = 0; i < values; i++) order[size_t(i)] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return length[size_t(a)] < length[size_t(b)]; });
        nodes_.assign(1, NODE{});
        uint32_t code = 0, step = 0;
        int last = 0;
        for (int i = values - 1; i >= 0; i--) {
            int v = order[size_t(i)], len = length[size_t(v)];
            code += step;
            if (len != last) {
                last = len;
                step = 1u << (16 - len);
            }
            if (code > 0xFFFF || !insert(code >> (16 - len), len, v)) return false;
        }
        return true;
    }
    // The next value from the stream; -1 for a code the tree lacks.
    int decode(BIT_READER& in) const {
        int node = 0;
        for (;;) {
            int next = nodes_[size_t(node)].child[in.bits(1)];
            if (next <= 0) return -1;
            if (nodes_[size_t(next)].value >= 0) return nodes_[size_t(next)].value;
            node = next;
        }
    }

private:
    struct NODE {
        int child[2] = {0, 0};
        int value = -1;
    };
    // Most significant bit first: the stream holds each code reversed.
    bool insert(uint32_t code, int len, int value) {
        int node = 0;
        for (int i = len - 1; i >= 0; i--) {
            if (nodes_[size_t(node)].value >= 0) return false;
            int bit = int(code >> i) & 1;
            int next = nodes_[size_t(node)].child[bit];
            if (next == 0) {
                next = int(nodes_.size());
                nodes_.push_back(NODE{});
                nodes_[size_t(node)].child[bit] = next;
            }
            node = next;
        }
        NODE& leaf = nodes_[size_t(node)];
        if (leaf.value >= 0 || leaf.child[0] || leaf.child[1]) return false;
        leaf.value = value;
        return true;
    }
    std::vector<NODE> nodes_;
};

} // namespace

std::string explode(const uint8_t* data, size_t size, bool big_window, bool literal_tree,
                    OUT_WINDOW& out) {
    BIT_READER in(data, size);
    TREE literals, lengths, distances;
    if ((literal_tree && !literals.read(in, 256)) || !lengths.read(in, 64) ||
        !distances.read(in, 64))
        return "bad code tables";
    const int low_bits = big_window ? 7 : 6;
    const int min_match = literal_tree ? 3 : 2;
    while (!out.full()) {
        if (in.bits(1)) {
            int c = literal_tree ? literals.decode(in) : int(in.bits(8));
            if (c < 0) return "bad compressed data";
            if (in.exhausted()) return "compressed data ends early";
            out.put(uint8_t(c));
            continue;
        }
        int low = int(in.bits(low_bits));
        int high = distances.decode(in);
        int len = lengths.decode(in);
        if (high < 0 || len < 0) return "bad compressed data";
        len += min_match;
        if (len == 63 + min_match) len += int(in.bits(8));
        if (in.exhausted()) return "compressed data ends early";
        out.copy(uint64_t(high << low_bits | low) + 1, size_t(len));
    }
    return "";
}

} // namespace arc
