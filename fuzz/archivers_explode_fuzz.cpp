// The explode decoder on any bytes: it ends, and never writes past the
// declared size (taken from the first two bytes).
#include <cstddef>
#include <cstdint>
#include "legacy_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    uint64_t declared = uint64_t(data[0] | data[1] << 8) * 4;
    uint64_t got = 0;
    arc::OUT_WINDOW out(declared, [&](const uint8_t*, size_t n) { return got += n, true; });
    arc::explode(data + 2, size - 2, data[1] & 1, data[1] & 2, out);
    out.finish();
    if (got > declared) __builtin_trap();
    return 0;
}
