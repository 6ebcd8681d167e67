// Any bytes as a file for zr to choose a program for: head and tail in
// buffers of their exact size (a read past either is caught), the name's
// extension from the first byte, the reason one line.
#include "choose.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const char* names[] = {"F",     "F.ZIP", "F.PCX",    "F.DBF", "F.WK1",
                                  "F.DOC", "F.WS",  "dir.zip/", "F."};
    if (size == 0) return 0;
    const char* name = names[data[0] % (sizeof names / sizeof *names)];
    data++, size--;
    size_t h = size < ZR_HEAD ? size : ZR_HEAD, t = size < ZR_TAIL ? size : ZR_TAIL;
    auto head = std::make_unique<char[]>(h), tail = std::make_unique<char[]>(t);
    if (h) memcpy(head.get(), data, h);
    if (t) memcpy(tail.get(), data + size - t, t);
    ZR_CHOICE c = choose_program({head.get(), h}, {tail.get(), t}, int64_t(size), name);
    if (!c.program || c.reason.empty() || c.reason.find('\n') != std::string::npos) abort();
    return 0;
}
