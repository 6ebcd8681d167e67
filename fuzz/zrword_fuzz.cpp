// libFuzzer: any bytes as a document for zrword, paged every way.
#include "fuzz_driver.h"
#include "word.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return docfuzz::run(word_filter, data, size);
}
