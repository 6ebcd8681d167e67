// The terminal's key and mouse decoder over any bytes, arriving in pieces
// at any pace: no crash, and only keys and pointer cells that can be.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include "platform/input_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    INPUT_DECODER d;
    d.set_old_mouse(size > 0 && (data[0] & 1));
    uint64_t t = 0;
    size_t at = size > 0 ? 1 : 0;
    while (at < size) {
        // Each piece: a length byte (its top bits the pause before it), then the bytes.
        uint8_t head = data[at++];
        size_t n = head & 15;
        if (n > size - at) n = size - at;
        t += uint64_t(head >> 4) * 4;
        d.decode(t);
        d.feed(reinterpret_cast<const char*>(data + at), n, t);
        at += n;
        d.decode_complete();
        if (d.wait_ms(t) < -1) abort();
        while (d.has_key()) {
            KEY_EVENT k = d.pop_key();
            if (k.value <= 0 || k.value > 255 + 127 || k.scan < 0 || k.scan > 255) abort();
        }
        MOUSE_STATE m = d.pop_mouse();
        if (m.col < 0 || m.row < 0 || (m.buttons & ~7)) abort();
    }
    d.decode(t + INPUT_DECODER::kEscDelayMs);
    if (d.wait_ms(t + INPUT_DECODER::kEscDelayMs) != -1) abort(); // nothing held past the timeout
    return 0;
}
