// libFuzzer: any bytes as a document for zrstar, paged every way.
#include "fuzz_driver.h"
#include "star.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return docfuzz::run(star_filter, data, size);
}
