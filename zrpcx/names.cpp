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
    // The upper-cased name must still find lower-case directories, which
    // resolve_name does part by part; a leading '\\' is the root, as '/' is.
    std::string n = completed;
    if (!n.empty() && n[0] == '\\') n[0] = '/';
    return resolve_name(n);
}

bool wants_file_palette(const PCXHEADER& h) { return h.planes >= 2 || h.bits_per_pixel >= 2; }
