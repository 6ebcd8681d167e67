#include "keys.h"
#include <chrono>
#include "console.h"
#include "viewer.h"

namespace {

bool& resize_wanted = console.resize_keys;
bool& have_held = console.have_held;
KEY_EVENT& held = console.held;

} // namespace

void want_resize_keys(bool on) { resize_wanted = on; }

int kb_hit() {
    zr_flush();
    if (have_held) return 1;
    // A size change is taken off the input at once, so that a loop that does
    // not want it never mistakes it for a key.
    while (!(resize_wanted && console.size_pending) && console.backend->key_waiting()) {
        KEY_EVENT k = console.backend->read_key();
        if (k.value != K_RESIZE) {
            held = k;
            have_held = true;
            return 1;
        }
        screen_size_changed();
    }
    return resize_wanted && console.size_pending ? 1 : 0;
}

int bgetch(unsigned char* scan) {
    zr_flush();
    KEY_EVENT k{K_RESIZE, 0};
    if (have_held) {
        k = held;
        have_held = false;
    } else if (!(resize_wanted && console.size_pending)) {
        while ((k = console.backend->read_key()).value == K_RESIZE) {
            screen_size_changed();
            if (resize_wanted) break;
        }
    }
    if (scan) *scan = uint8_t(k.scan);
    return k.value;
}

bool esc_waiting() {
    // Between looks the console is left alone: a look that finds nothing
    // may wait a little on a terminal polled more often than that.
    static auto last = std::chrono::steady_clock::time_point{};
    auto now = std::chrono::steady_clock::now();
    if (now - last < std::chrono::milliseconds(40)) return false;
    last = now;
    unsigned char scan;
    return kb_hit() && bgetch(&scan) == 27;
}
