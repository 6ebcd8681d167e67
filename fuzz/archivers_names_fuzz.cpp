// The archivers' name handling: file specs in every form, list files of
// any bytes, the command-line words, unzip's escaped patterns and the
// printable form of names.  A name zrzip passes literally must come back
// as exactly that name, and nothing printed may carry a control byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>
#include "archiver.h"

namespace {

const std::string& list_path() {
    static std::string path = [] {
        const char* tmp = getenv("TMPDIR");
        std::string p = std::string(tmp && *tmp ? tmp : "/tmp") + "/arcnames-XXXXXX";
        int fd = mkstemp(p.data());
        if (fd < 0) abort();
        close(fd);
        static std::string remove = p;
        atexit([] { unlink(remove.c_str()); });
        return p;
    }();
    return path;
}

void write_list(const std::string& bytes) {
    FILE* f = fopen(list_path().c_str(), "wb");
    if (!f) abort();
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

// unzip's reading of a pattern: a backslash takes the next byte as it is.
std::string unescape(const std::string& pattern, bool& bare_wildcard) {
    std::string out;
    bare_wildcard = false;
    for (size_t i = 0; i < pattern.size(); i++) {
        char c = pattern[i];
        if (c == '\\' && i + 1 < pattern.size()) {
            out += pattern[++i];
            continue;
        }
        if (c == '*' || c == '?' || c == '[' || c == ']' || c == '\\') bare_wildcard = true;
        out += c;
    }
    return out;
}

bool printable_ok(const std::string& s) {
    for (size_t i = 0; i < s.size(); i++) {
        unsigned char c = uint8_t(s[i]);
        if ((c < 0x20 && c != '\t') || c == 0x7F) return false;
        if (c == 0xC2 && i + 1 < s.size() && uint8_t(s[i + 1]) >= 0x80 && uint8_t(s[i + 1]) < 0xA0)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // First byte: the form; then the file spec, 0xFF, the list file's bytes.
    std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    size_t cut = rest.find('\xFF');
    std::string text = rest.substr(0, cut);
    std::string list = cut == std::string::npos ? "" : rest.substr(cut + 1);
    arc::SPEC_FORM form = arc::SPEC_FORM(data[0] % 3);

    write_list(list);
    arc::FILE_SPEC spec;
    std::string error;
    // A list file is always ours: "@" with any other path would read
    // whatever it names (a device could block the run).
    std::string given = text;
    if (form == arc::SPEC_FORM::list0)
        given = list_path();
    else if (form == arc::SPEC_FORM::usual && !text.empty() && text[0] == '@')
        given = "@" + list_path();
    bool ok = arc::parse_file_spec(given, spec, error, form);
    if (form == arc::SPEC_FORM::literal) {
        // One name, exactly as given: never every member, never a list.
        if (ok != !text.empty() || spec.all) __builtin_trap();
        if (ok && (spec.names.size() != 1 || spec.names[0] != text)) __builtin_trap();
    }
    if (form == arc::SPEC_FORM::list0 && ok) {
        std::string joined;
        for (const std::string& n : spec.names) {
            if (n.empty() || n.find('\0') != std::string::npos) __builtin_trap();
            joined += n;
        }
        std::string without_nul;
        for (char c : list)
            if (c) without_nul += c;
        if (joined != without_nul || spec.all) __builtin_trap();
    }
    if (form == arc::SPEC_FORM::usual && ok && text == "*.*" && !spec.all) __builtin_trap();
    if (!printable_ok(arc::printable(error))) __builtin_trap();

    for (const std::string& n : spec.names) {
        // The escaped pattern means that name and nothing else.
        bool bare = false;
        std::string p = arc::unzip_pattern(n);
        if (unescape(p, bare) != n || bare || (!p.empty() && p[0] == '-')) __builtin_trap();
        if (!printable_ok(arc::printable(n))) __builtin_trap();
    }

    // The command lines: words split at NUL, the literal word wherever it is.
    std::vector<std::string> words;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); i++)
        if (i == text.size() || text[i] == '\0') {
            words.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    arc::UNZIP_REQUEST req;
    if (arc::parse_pkunzip(words, req, error)) {
        if (req.archive.empty() || req.target_dir.empty()) __builtin_trap();
        if (req.file_spec != words.back()) __builtin_trap();
        std::vector<std::string> argv =
            arc::unzip_argv(req, req.archive, {arc::unzip_pattern(req.file_spec)});
        if (argv.empty() || argv[0] != "unzip") __builtin_trap();
    }
    std::string archive, file_spec;
    arc::SPEC_FORM pkzip_form;
    if (arc::parse_pkzip(words, archive, file_spec, error, &pkzip_form)) {
        if (file_spec != words.back()) __builtin_trap();
        if (pkzip_form != arc::SPEC_FORM::usual && words.size() != 4) __builtin_trap();
    }
    return 0;
}
