#include <cctype>
#include "files.h"
#include "zrpcx.h"

std::string complete_name(const std::string& typed) {
    std::string n = typed;
    if (n.find('.') == std::string::npos) n += ".PCX";
    for (char& c : n) c = char(toupper(static_cast<unsigned char>(c)));
    return n;
}

std::string open_name(const std::string& completed) {
    // The upper-cased name must still find lower-case directories: resolve
    // it one part at a time.
    bool absolute = !completed.empty() && (completed[0] == '/' || completed[0] == '\\');
    std::string done;
    size_t start = 0;
    while (start <= completed.size()) {
        size_t sep = completed.find_first_of("/\\", start);
        if (sep == std::string::npos) sep = completed.size();
        if (sep > start) {
            std::string whole = done;
            if (!whole.empty() || absolute) whole.push_back('/');
            whole.append(completed, start, sep - start);
            done = resolve_name(whole);
        }
        start = sep + 1;
    }
    if (done.empty() && absolute) done.push_back('/');
    return done;
}

bool wants_file_palette(const PCXHEADER& h) { return h.planes >= 2 || h.bits_per_pixel >= 2; }
