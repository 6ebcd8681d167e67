// pkunzip ARCHIVE [OPTIONS] TARGET_DIR FILE_SPEC
// Extracts the named members (a stored name, "@" and a list file, or "*.*";
// with --literal one stored name as it is, with --list0 a NUL-separated list)
// into TARGET_DIR under their base names.  Shrunk, Reduced and Imploded
// members it decodes itself; the others go through Info-ZIP's unzip.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <set>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include "archiver.h"
#include "legacy_member.h"
#include "zip_directory.h"

using namespace arc;

namespace {

// The search below passes this array's length minus its terminator, so the terminating NUL is
// never counted as one of the bytes looked for.
const char CONTROL_BYTES[] = "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f"
                             "\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1a\x1b\x1c\x1d\x1e\x1f\x7f";

// unzip's own names for the members, in directory order: unzip may have
// turned a DOS name's characters into others, and matches on those.
std::vector<std::string> unzip_names(const std::string& archive_arg) {
    // Any failure of the listing leaves the list empty, which makes the caller's aligned test
    // false.
    std::vector<std::string> names;
    LINE_SINK collect = [&](const std::string& line) { names.push_back(line); };
    std::string error;
    if (run_tool({"unzip", "-Z1", archive_arg}, &collect, false, error) != 0) names.clear();
    return names;
}

// A member's DOS date and time as the local time it stands for.
time_t dos_time(const DIRECTORY_ENTRY& e) {
    struct tm t = {};
    t.tm_year = 80 + (e.dos_date >> 9);
    t.tm_mon = ((e.dos_date >> 5) & 15) - 1;
    t.tm_mday = e.dos_date & 31;
    t.tm_hour = e.dos_time >> 11;
    t.tm_min = (e.dos_time >> 5) & 63;
    t.tm_sec = (e.dos_time & 31) * 2;
    // A negative tm_isdst lets mktime decide for itself whether daylight saving applies.
    t.tm_isdst = -1;
    return mktime(&t);
}

// Pads with spaces on the right to width, so "a.txt" at 22 gains 17 spaces; longer text comes back
// unchanged.
std::string padded(const std::string& text, size_t width) {
    return text.size() < width ? text + std::string(width - text.size(), ' ') : text;
}

// The archive's bytes, mapped for the decoders.
struct MAPPED {
    const uint8_t* data = nullptr;
    size_t size = 0;
    explicit MAPPED(int fd, size_t n) {
        // A zero length never reaches mmap, so an empty archive leaves data null, and main reports
        // that as a read failure.
        void* p = n ? mmap(nullptr, n, PROT_READ, MAP_PRIVATE, fd, 0) : MAP_FAILED;
        if (p != MAP_FAILED) {
            data = static_cast<const uint8_t*>(p);
            size = n;
        }
    }
    // Unmaps only what the constructor mapped.
    ~MAPPED() {
        if (data) munmap(const_cast<uint8_t*>(data), size);
    }
};

// The work file being written, removed if a signal ends the program.
char g_work[4096];

// Runs as the signal handler: it removes the work file named in g_work, if any, then restores the
// default action and raises the signal again so that the process ends with that signal's status.
void remove_work_and_end(int sig) {
    if (g_work[0]) unlink(g_work);
    signal(sig, SIG_DFL);
    raise(sig);
}

// One member decoded here: tested, or written to a work file beside its
// place and renamed into it, so that a failure leaves no partial file.
// False after saying why.
bool extract_legacy(const MAPPED& archive, const DIRECTORY_ENTRY& e, const std::string& shown,
                    const UNZIP_REQUEST& req) {
    const UNZIP_OPTIONS& o = req.options;
    auto fail = [&](const std::string& why) {
        say(stderr, "pkunzip: " + shown + ": " + why);
        return false;
    };
    // With testing on, the member is decoded into a sink that keeps nothing, so only decoding
    // errors count.
    if (o.test) {
        std::string error = decode_member(archive.data, archive.size, e,
                                          [](const uint8_t*, size_t) { return true; });
        if (!error.empty()) return fail(error);
        say(stdout, "    testing: " + padded(shown, 22) + "   OK");
        return true;
    }
    std::string out = output_name(shown, o.keep_dirs);
    // A member with no output name is skipped without failing.
    if (out.empty()) return true;
    std::string path = req.target_dir + "/" + out;
    struct stat st;
    bool there = lstat(path.c_str(), &st) == 0;
    // main has already printed the "exists, not replaced" line for this path.
    if (there && !o.overwrite && !o.newer && !o.freshen) return true; // told before
    if (!there && o.freshen) return true;
    // For newer or freshen, a file on disk at least as new as the member's DOS time is kept.
    if (there && (o.newer || o.freshen) && st.st_mtime >= dos_time(e)) return true;
    // Creates each directory between the target directory and the file; the search starts past
    // target_dir plus its slash, so the target itself is left to main, and failures show up later
    // when mkstemp fails.
    for (size_t slash = path.find('/', req.target_dir.size() + 1); slash != std::string::npos;
         slash = path.find('/', slash + 1))
        mkdir(path.substr(0, slash).c_str(), 0777);

    // Methods 2 to 5 are Reduced, so every method other than 1 (Shrink) and 6 (Implode) prints
    // "unreducing".
    const char* verb = e.method == 1   ? "unshrinking"
                       : e.method == 6 ? "  exploding"
                                       : " unreducing";
    say(stdout, std::string(verb) + ": " + padded(path, 22) + "  ");
    // The work file sits in the same directory as its final path, so the later rename stays within
    // one filesystem.
    std::string work = path + ".pkunzip-XXXXXX";
    // The name, with its NUL, must fit in g_work.
    if (work.size() >= sizeof g_work) return fail("cannot write " + path + ": name too long");
    // These signals stay blocked from mkstemp until g_work is filled, so the handler never runs
    // while a created file is not yet recorded or its name is only half copied.
    sigset_t block, old;
    sigemptyset(&block);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&block, sig);
    sigprocmask(SIG_BLOCK, &block, &old);
    int fd = mkstemp(work.data());
    if (fd >= 0) memcpy(g_work, work.c_str(), work.size() + 1);
    sigprocmask(SIG_SETMASK, &old, nullptr);
    if (fd < 0) return fail("cannot write " + path + ": " + strerror(errno));
    std::string write_error;
    // The sink writes every byte, retrying after EINTR and short writes; on any other error it
    // records the reason and returns false.
    std::string error =
        decode_member(archive.data, archive.size, e, [&](const uint8_t* p, size_t n) {
            while (n > 0) {
                ssize_t k = write(fd, p, n);
                if (k < 0 && errno == EINTR) continue;
                if (k < 0) {
                    write_error = strerror(errno);
                    return false;
                }
                p += k;
                n -= size_t(k);
            }
            return true;
        });
    // A write failure takes the place of whatever message the decoder returned.
    if (!write_error.empty()) error = "cannot write " + path + ": " + write_error;
    // umask can only be read by setting it, so it is restored at once; mkstemp created the file as
    // 0600, and this gives it the usual 0666 less the umask.
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    // Access and modification times both take the member's DOS time, so a later newer or freshen
    // run compares against it.
    struct timespec times[2] = {{dos_time(e), 0}, {dos_time(e), 0}};
    futimens(fd, times);
    // A close error is reported only when nothing has failed before it.
    if (close(fd) != 0 && error.empty()) error = "cannot write " + path + ": " + strerror(errno);
    if (error.empty() && rename(work.c_str(), path.c_str()) != 0)
        error = "cannot write " + path + ": " + strerror(errno);
    // On any failure the work file goes and the old file at path is left as it was.
    if (!error.empty()) unlink(work.c_str());
    // Cleared before returning, so the handler no longer removes a file that has been renamed or
    // unlinked.
    g_work[0] = '\0';
    // fail always returns false, so this yields true on success and otherwise prints the reason
    // and gives false.
    return error.empty() || fail(error + "; nothing written");
}

} // namespace

int main(int argc, char** argv) {
    messages_to_file();
    std::vector<std::string> args(argv + 1, argv + argc);
    UNZIP_REQUEST req;
    FILE_SPEC wanted;
    std::string error;
    if (!parse_pkunzip(args, req, error) ||
        !parse_file_spec(req.file_spec, wanted, error, req.form)) {
        say(stderr, "pkunzip: " + error);
        return 2;
    }
    int fd = open(req.archive.c_str(), O_RDONLY);
    struct stat st;
    // Exit code 9 covers an archive that cannot be opened or is not a regular file.
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        say(stderr, "pkunzip: cannot open " + req.archive + ": " +
                        (fd < 0 ? strerror(errno) : "not a file"));
        return 9;
    }
    // unzip would take such a name as a pattern or an option: it gets the
    // open file instead, and its messages the name as given.
    std::string archive_arg = req.archive;
    // fd is opened without close-on-exec, so unzip inherits it and can read the archive through
    // this path.
    if (needs_plain_path(req.archive)) archive_arg = "/dev/fd/" + std::to_string(fd);

    std::vector<std::string> listed = unzip_names(archive_arg);
    std::vector<DIRECTORY_ENTRY> entries;
    std::vector<std::string> stored;
    // whole is true only when the central directory was parsed to its end.
    bool whole = directory_entries(fd, entries);
    for (const DIRECTORY_ENTRY& e : entries) stored.push_back(e.name);
    // With equal counts, listed[i] is taken as unzip's name for stored[i], since both are in
    // directory order.
    bool aligned = whole && stored.size() == listed.size();
    std::set<std::string> listed_set(listed.begin(), listed.end());

    std::vector<std::string> patterns, selected;
    if (wanted.all) {
        selected = listed;
    } else {
        for (const std::string& name : wanted.names) {
            std::string unzip_name = name;
            // unzip lists control bytes as "^J" but matches them as they are.
            bool raw =
                name.find_first_of(CONTROL_BYTES, 0, sizeof CONTROL_BYTES - 1) != std::string::npos;
            // A stored name that unzip lists differently is translated by position; a name holding
            // control bytes is passed through as it is, since unzip matches it raw.
            if (!raw && !listed_set.count(name) && aligned)
                for (size_t i = 0; i < stored.size(); i++)
                    if (stored[i] == name) {
                        unzip_name = listed[i];
                        break;
                    }
            // patterns gets exactly one entry per wanted name, so patterns[k] stays paired with
            // wanted.names[k] below.
            patterns.push_back(unzip_pattern(unzip_name));
            // Only names that unzip lists reach selected, which feeds the "exists" warnings.
            if (listed_set.count(unzip_name)) selected.push_back(unzip_name);
        }
    }

    // The members decoded here, under the names unzip would give them;
    // unzip is told to leave them.
    std::vector<size_t> own;
    std::vector<std::string> own_patterns;
    std::set<std::string> own_names;
    // Without a whole directory, nothing is decoded here and everything goes to unzip.
    if (whole) {
        std::set<std::string> wanted_names(selected.begin(), selected.end());
        // A legacy member is wanted when either its unzip name or its stored name was asked for.
        wanted_names.insert(wanted.names.begin(), wanted.names.end());
        for (size_t i = 0; i < entries.size(); i++) {
            const std::string& shown = aligned ? listed[i] : stored[i];
            if (!is_legacy_member(entries[i]) ||
                (!wanted.all && !wanted_names.count(shown) && !wanted_names.count(stored[i])))
                continue;
            own.push_back(i);
            // Duplicate shown names give a single exclusion pattern.
            if (own_names.insert(shown).second) own_patterns.push_back(unzip_pattern(shown));
        }
    }
    // A name that only such members answer to needs unzip no more.
    bool unzip_needed = wanted.all ? own.size() < entries.size() || !whole : false;
    if (!wanted.all) {
        std::vector<std::string> rest;
        for (size_t k = 0; k < wanted.names.size(); k++) {
            bool others = false, ours = false;
            for (size_t i = 0; i < entries.size(); i++) {
                const std::string& shown = aligned ? listed[i] : stored[i];
                if (stored[i] != wanted.names[k] && shown != wanted.names[k]) continue;
                (own_names.count(shown) && is_legacy_member(entries[i]) ? ours : others) = true;
            }
            // A pattern stays when it also matches a member that unzip handles, or matches nothing
            // decoded here, so that unzip reports a name that is not in the archive.
            if (others || !ours) rest.push_back(patterns[k]);
        }
        patterns = rest;
        unzip_needed = !patterns.empty();
    }

    const UNZIP_OPTIONS& o = req.options;
    // Without test, overwrite, newer or freshen, each existing output path is reported once, and
    // extract_legacy relies on this when it skips such a path silently.
    if (!o.test && !o.overwrite && !o.newer && !o.freshen) {
        std::set<std::string> told;
        for (const std::string& name : selected) {
            std::string out = output_name(name, o.keep_dirs);
            if (out.empty() || told.count(out)) continue;
            std::string path = req.target_dir + "/" + out;
            struct stat ost;
            if (lstat(path.c_str(), &ost) == 0) {
                say(stdout, "pkunzip: " + path + " exists, not replaced (-o replaces it)");
                told.insert(out);
            }
        }
    }

    int rc = 0;
    if (unzip_needed) {
        // unzip's messages show the archive's name, not the /dev/fd path.
        LINE_SINK pass = [&](const std::string& line) {
            say(stdout,
                archive_arg == req.archive ? line : replace_all(line, archive_arg, req.archive));
        };
        std::vector<std::string> argv = unzip_argv(req, archive_arg, patterns);
        // -x makes unzip leave the members that are decoded here.
        if (!own_patterns.empty()) {
            argv.push_back("-x");
            argv.insert(argv.end(), own_patterns.begin(), own_patterns.end());
        }
        rc = run_tool(argv, &pass, true, error);
        // A negative result means unzip could not be run at all, which gives exit code 127.
        if (rc < 0) {
            say(stderr, "pkunzip: " + error);
            close(fd);
            return 127;
        }
    } else {
        // With unzip not run, the header line it would have printed is printed here.
        say(stdout, "Archive:  " + req.archive);
    }
    if (!own.empty()) {
        // When testing, nothing is written, so the target directory is not needed.
        if (!o.test && mkdir(req.target_dir.c_str(), 0777) != 0 && errno != EEXIST) {
            say(stderr, "pkunzip: cannot create " + req.target_dir + ": " + strerror(errno));
            close(fd);
            return 3;
        }
        // The handlers are installed only now, while work files can exist.
        for (int sig : {SIGINT, SIGTERM, SIGHUP}) signal(sig, remove_work_and_end);
        MAPPED archive(fd, size_t(st.st_size));
        bool ok = archive.data != nullptr;
        if (!ok) say(stderr, "pkunzip: cannot read " + req.archive + ": " + strerror(errno));
        // If mapping failed, no member is tried.
        for (size_t i = 0; i < own.size() && ok; i++) {
            bool member_ok = extract_legacy(archive, entries[own[i]],
                                            aligned ? listed[own[i]] : stored[own[i]], req);
            // A failed member raises the exit code to at least 2 and keeps a larger code from
            // unzip.
            if (!member_ok) rc = std::max(rc, 2);
        }
        if (!ok) rc = std::max(rc, 2);
        // unzip prints its own summary when it ran, so this one is printed only when it did not.
        if (o.test && !unzip_needed && rc == 0)
            say(stdout, "No errors detected in compressed data of " + req.archive + ".");
    }
    close(fd);
    return rc;
}
