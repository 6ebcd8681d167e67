// The archiver commands' readers: member names from any bytes as a
// central directory, list files, and the paths members are written to,
// which must never leave the target directory.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include "archiver.h"
#include "zip_directory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> names;
    arc::directory_names(data, size, names);
    std::string text(reinterpret_cast<const char*>(data), size);
    names.push_back(text);
    for (const std::string& n : arc::list_file_names(text)) {
        if (n.empty() || n.find('\n') != std::string::npos) __builtin_trap();
        names.push_back(n);
    }
    for (const std::string& n : names) {
        for (bool keep : {false, true}) {
            std::string out = arc::output_name(n, keep);
            if (!out.empty() && out[0] == '/') __builtin_trap();
            if (out == ".." || out.rfind("../", 0) == 0 || out.find("/../") != std::string::npos ||
                (out.size() >= 3 && out.compare(out.size() - 3, 3, "/..") == 0))
                __builtin_trap();
        }
        // Every character of the name survives in the pattern.
        if (arc::unzip_pattern(n).size() < n.size()) __builtin_trap();
    }
    return 0;
}
