// The decoders of Shrink, Reduce and Implode: small streams written bit by
// bit, the members of real PKZIP 1.x archives, and those members damaged.
#include <gtest/gtest.h>
#include <fstream>
#include <sstream>
#include "legacy_member.h"

using namespace arc;

namespace {

// Bits low first, as the decoders read them.
struct BITS {
    std::string bytes;
    int used = 0;
    BITS& put(uint32_t value, int n) {
        for (int i = 0; i < n; i++) {
            if (used % 8 == 0) bytes += '\0';
            if (value >> i & 1) bytes.back() = char(bytes.back() | 1 << (used % 8));
            used++;
        }
        return *this;
    }
};

struct DECODED {
    std::string error, out;
};

template <typename Decode>
DECODED run(const std::string& in, uint64_t size, Decode decode) {
    DECODED d;
    OUT_WINDOW out(size, [&](const uint8_t* p, size_t n) {
        d.out.append(reinterpret_cast<const char*>(p), n);
        return true;
    });
    d.error = decode(reinterpret_cast<const uint8_t*>(in.data()), in.size(), out);
    out.finish();
    return d;
}

DECODED shrunk(const std::vector<int>& codes9, uint64_t size) {
    BITS b;
    for (int c : codes9) b.put(uint32_t(c), 9);
    return run(b.bytes, size,
               [](const uint8_t* p, size_t n, OUT_WINDOW& o) { return unshrink(p, n, o); });
}

// Reduce factor 4 with every follower set empty: each byte is 8 plain bits.
DECODED reduced(const std::string& bytes, uint64_t size) {
    BITS b;
    for (int j = 0; j < 256; j++) b.put(0, 6);
    for (unsigned char c : bytes) b.put(c, 8);
    return run(b.bytes, size,
               [](const uint8_t* p, size_t n, OUT_WINDOW& o) { return unreduce(p, n, 4, o); });
}

std::string corpus_file(const std::string& name) {
    std::ifstream in(std::string(ZR_CORPUS_DIR) + "/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

const char* const LEGACY_ARCHIVES[] = {"shrink_example.zip", "reduce_example.zip",
                                       "implode_example.zip", "compat_zip_implode.zip"};

} // namespace

TEST(LegacyDecoders, ShrinkCodesAndTheirTable) {
    struct CASE {
        std::vector<int> codes;
        uint64_t size;
        std::string out, error;
    } cases[] = {
        {{'a', 'b', 257}, 4, "abab", ""},
        {{'a', 257}, 3, "aaa", ""},                                   // a code used as it is made
        {{'a', 'b', 257, 256, 2, 'c', 258, 257}, 9, "ababcccab", ""}, // leaves freed, lowest reused
        {{'a', 'b', 257, 256, 2, 258}, 5, "abab", "bad compressed data"}, // a freed code
        {{'a', 'b', 257}, 3, "aba", ""}, // never past the declared size
        {{300}, 1, "", "bad compressed data"},
        {{'a', 256, 3}, 2, "a", "bad compressed data"},
        {{'a', 'b'}, 10, "ab", "compressed data ends early"},
    };
    for (const CASE& c : cases) {
        DECODED d = shrunk(c.codes, c.size);
        EXPECT_EQ(d.out, c.out) << c.out;
        EXPECT_EQ(d.error, c.error) << c.out;
    }
    // 256,1 widens the codes that follow.
    BITS b;
    b.put('x', 9).put(256, 9).put(1, 9).put(257, 10).put('y', 10);
    DECODED d = run(b.bytes, 4,
                    [](const uint8_t* p, size_t n, OUT_WINDOW& o) { return unshrink(p, n, o); });
    EXPECT_EQ(d.error, "");
    EXPECT_EQ(d.out, "xxxy");
}

TEST(LegacyDecoders, ReduceRunsAndEscapes) {
    struct CASE {
        std::string in;
        uint64_t size;
        std::string out;
    } cases[] = {
        {"abc\x90\x01\x02", 7, "abcabca"},                    // length 1+3 from 3 back, overlapping
        {std::string("a\x90\x00z", 4), 3, "a\x90z"},          // DLE 0 is DLE itself
        {"a\x90\x01\x04", 5, std::string("a\0\0\0\0", 5)},    // before the start: zeros
        {"ab\x90\x0F\x02\x01", 22, "ababababababababababab"}, // length 15 + 2 + 3 from 2 back
    };
    for (const CASE& c : cases) {
        DECODED d = reduced(c.in, c.size);
        EXPECT_EQ(d.error, "");
        EXPECT_EQ(d.out, c.out);
    }
    EXPECT_EQ(reduced("ab", 5).error, "compressed data ends early");
}

TEST(LegacyDecoders, CorpusMembersDecodeToTheirCrc) {
    for (const char* name : LEGACY_ARCHIVES) {
        std::string zip = corpus_file(name);
        if (zip.empty()) GTEST_SKIP() << "no shared corpus (../shared/corpus beside the checkout)";
        std::vector<DIRECTORY_ENTRY> entries;
        ASSERT_TRUE(
            directory_entries(reinterpret_cast<const uint8_t*>(zip.data()), zip.size(), entries))
            << name;
        for (const DIRECTORY_ENTRY& e : entries) {
            ASSERT_TRUE(is_legacy_member(e)) << name;
            uint64_t got = 0;
            std::string error =
                decode_member(reinterpret_cast<const uint8_t*>(zip.data()), zip.size(), e,
                              [&](const uint8_t*, size_t n) { return got += n, true; });
            EXPECT_EQ(error, "") << name << " " << e.name;
            EXPECT_EQ(got, e.size) << name << " " << e.name;
        }
    }
}

TEST(LegacyDecoders, DamagedMembersFailWithinTheirSize) {
    for (const char* name : {"shrink_example.zip", "reduce_example.zip", "implode_example.zip"}) {
        std::string zip = corpus_file(name);
        if (zip.empty()) GTEST_SKIP() << "no shared corpus (../shared/corpus beside the checkout)";
        std::vector<DIRECTORY_ENTRY> entries;
        ASSERT_TRUE(
            directory_entries(reinterpret_cast<const uint8_t*>(zip.data()), zip.size(), entries));
        DIRECTORY_ENTRY e = entries[0];
        size_t data = size_t(e.local_header) + 30 + e.name.size();
        for (size_t i = data; i + 1 < data + e.packed_size;
             i++) { // the last byte may end in padding
            std::string bad = zip;
            bad[i] = char(bad[i] ^ 0x5A);
            uint64_t got = 0;
            std::string error =
                decode_member(reinterpret_cast<const uint8_t*>(bad.data()), bad.size(), e,
                              [&](const uint8_t*, size_t n) { return got += n, true; });
            EXPECT_NE(error, "") << name << " byte " << i;
            EXPECT_LE(got, e.size);
        }
        // Cut short: the data ends inside the file.
        e.packed_size /= 2;
        EXPECT_NE(decode_member(reinterpret_cast<const uint8_t*>(zip.data()), zip.size(), e,
                                [](const uint8_t*, size_t) { return true; }),
                  "");
        e.packed_size = zip.size();
        EXPECT_EQ(decode_member(reinterpret_cast<const uint8_t*>(zip.data()), zip.size(), e,
                                [](const uint8_t*, size_t) { return true; }),
                  "compressed data past the end of the archive");
    }
}
