// libFuzzer: any bytes as a document for zrwp, paged every way.
#include "fuzz_driver.h"
#include "wp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return docfuzz::run(wp_filter, data, size);
}
