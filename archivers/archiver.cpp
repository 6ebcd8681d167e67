/*
 * Parses the pkunzip and pkzip command lines into requests, turns a file spec into stored member
 * names (one name, every member, or names read from a list file), and builds the unzip argument
 * vector with wildcards and a leading dash escaped so each name matches only itself. run_tool then
 * starts unzip or zip without a shell, hands their output lines to a caller's sink, and passes an
 * interrupt on to the child. printable and say keep control bytes in names off the terminal. The
 * intended order is parse_pkunzip or parse_pkzip, then parse_file_spec on the spec and form they
 * return, then unzip_argv and run_tool with the resulting names.
 */
#include "archiver.h"
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// environ goes to posix_spawnp, so the child inherits this process's environment, without
// ZR_MESSAGES once messages_to_file has removed it.
extern char** environ;

namespace arc {

namespace {

// The non-empty pieces of bytes between `end` bytes; with `line` a CR
// before the end goes too.
std::vector<std::string> split_names(const std::string& bytes, char end_byte, bool line) {
    std::vector<std::string> names;
    size_t start = 0;
    // start = end + 1 steps past the end byte. After the last piece, end is bytes.size(), so start
    // passes the size and the loop stops. Example with '\n' and line set: "A\r\nB\n\nC" gives "A",
    // "B" and "C", and the empty piece is dropped.
    while (start < bytes.size()) {
        size_t end = bytes.find(end_byte, start);
        if (end == std::string::npos) end = bytes.size();
        std::string name = bytes.substr(start, end - start);
        // Only one CR is removed, and only when line is set, so list0 names keep every byte except
        // NUL.
        if (line && !name.empty() && name.back() == '\r') name.pop_back();
        if (!name.empty()) names.push_back(name);
        start = end + 1;
    }
    return names;
}

} // namespace

std::vector<std::string> list_file_names(const std::string& bytes) {
    // Example: "A\nB\n" gives A and B; the trailing newline adds no empty name.
    return split_names(bytes, '\n', true);
}

std::vector<std::string> list0_names(const std::string& bytes) {
    // A NUL-separated name may hold newlines, CRs or blanks, so "x\nB.TXT" stays one name.
    return split_names(bytes, '\0', false);
}

bool parse_file_spec(const std::string& text, FILE_SPEC& out, std::string& error, SPEC_FORM form) {
    // out is reset first, so a failure never leaves names from an earlier call. The literal form
    // is tested before the list forms and "*.*", so with --literal even "*.*" or "@LIST" is a
    // plain stored name.
    out = FILE_SPEC{};
    if (form == SPEC_FORM::literal) {
        if (text.empty()) {
            error = "no member named";
            return false;
        }
        out.names.push_back(text);
        return true;
    }
    if (form == SPEC_FORM::list0 || (!text.empty() && text[0] == '@')) {
        // In the list0 form the whole text is the path. In the usual form the leading '@' is
        // dropped, so "@LIST" reads the file LIST.
        std::string path = form == SPEC_FORM::list0 ? text : text.substr(1);
        // Only a plain file: a pipe or a device could block or never end.
        int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        struct stat st;
        if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            error = "cannot read the list file " + path + ": " +
                    (fd < 0 ? strerror(errno) : "not a regular file");
            if (fd >= 0) close(fd);
            return false;
        }
        std::string bytes;
        char buf[65536];
        // read returns 0 at end of file. An EINTR is retried, so a signal does not cut the list
        // short.
        for (ssize_t n; (n = read(fd, buf, sizeof buf)) != 0;) {
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) break;
            bytes.append(buf, size_t(n));
        }
        close(fd);
        out.names = form == SPEC_FORM::list0 ? list0_names(bytes) : list_file_names(bytes);
        // A list of only line ends or NULs, such as "\r\n", gives no names and fails rather than
        // meaning there is nothing to do.
        if (out.names.empty()) {
            error = "the list file " + path + " names no members";
            return false;
        }
        return true;
    }
    // Only the exact text "*.*" means every member. "*.TXT" falls through and becomes one stored
    // name.
    if (text == "*.*") {
        out.all = true;
        return true;
    }
    if (text.empty()) {
        error = "no member named";
        return false;
    }
    out.names.push_back(text);
    return true;
}

namespace {

// One option word: "-o", "-od", or several of them separated by blanks.
bool take_options(const std::string& word, UNZIP_OPTIONS& o, std::string& error) {
    // The stream splits the word on blanks, so " -onfdt " and "-o -d" both work. Each letter of a
    // token sets one flag, in either case, and a repeated letter changes nothing.
    std::istringstream in(word);
    std::string tok;
    bool any = false;
    while (in >> tok) {
        any = true;
        // A lone "-", or a word such as "now" that lacks the dash, is refused with the
        // unexpected-argument message.
        if (tok.size() < 2 || tok[0] != '-') {
            error = "unexpected argument \"" + tok + "\": options start with '-'";
            return false;
        }
        for (size_t i = 1; i < tok.size(); i++) {
            switch (tok[i]) {
            case 'o':
            case 'O': o.overwrite = true; break;
            case 'n':
            case 'N': o.newer = true; break;
            case 'f':
            case 'F': o.freshen = true; break;
            case 'd':
            case 'D': o.keep_dirs = true; break;
            case 't':
            case 'T': o.test = true; break;
            default:
                error =
                    std::string("unknown option -") + tok[i] +
                    " (known: -o overwrite, -n newer only, -f freshen, -d keep directories, -t test)";
                return false;
            }
        }
    }
    // An empty word, or one made only of blanks, yields no token and is an error rather than no
    // options at all.
    if (!any) {
        error = "empty options argument";
        return false;
    }
    return true;
}

} // namespace

bool parse_pkunzip(const std::vector<std::string>& args, UNZIP_REQUEST& out, std::string& error) {
    // Resetting out keeps flags and the form from an earlier call from carrying over.
    out = UNZIP_REQUEST{};
    if (args.size() < 3) {
        error = "usage: pkunzip ARCHIVE [OPTIONS] TARGET_DIR FILE_SPEC";
        return false;
    }
    out.archive = args[0];
    // The words strictly between the archive and the last two are options or form words; with
    // exactly three words there are none. If both form words appear, the later one wins. Example:
    // {"A.ZIP","-o","--literal","DIR","*.*"} visits i = 1 and 2, setting overwrite and then the
    // literal form.
    for (size_t i = 1; i + 2 < args.size(); i++) {
        if (args[i] == LITERAL_WORD)
            out.form = SPEC_FORM::literal;
        else if (args[i] == LIST0_WORD)
            out.form = SPEC_FORM::list0;
        else if (!take_options(args[i], out.options, error))
            return false;
    }
    // The target and the file spec are always the last two words, so no option can follow them. An
    // empty file spec is not refused here; parse_file_spec refuses it in the usual and literal
    // forms.
    out.target_dir = args[args.size() - 2];
    out.file_spec = args.back();
    if (out.archive.empty()) {
        error = "no archive named";
        return false;
    }
    if (out.target_dir.empty()) {
        error = "no target directory given";
        return false;
    }
    return true;
}

bool parse_pkzip(const std::vector<std::string>& args, std::string& archive, std::string& file_spec,
                 std::string& error, SPEC_FORM* form) {
    SPEC_FORM f = SPEC_FORM::usual;
    // Four words are accepted only with a form word third. Any other third word leaves f usual and
    // then fails the size test: {"A.ZIP","-d","--other","L"} gets the usage message.
    if (args.size() == 4 && args[2] == LITERAL_WORD)
        f = SPEC_FORM::literal;
    else if (args.size() == 4 && args[2] == LIST0_WORD)
        f = SPEC_FORM::list0;
    // The size test is evaluated first, so args[1] is read only when there are three or four
    // words.
    if ((args.size() != 3 && f == SPEC_FORM::usual) || (args[1] != "-d" && args[1] != "-D")) {
        error =
            "usage: pkzip ARCHIVE -d FILE_SPEC, or pkzip ARCHIVE -d --literal NAME | --list0 LIST_FILE "
            "(only deleting members is supported)";
        return false;
    }
    // form may be null when the caller does not need it.
    if (form) *form = f;
    archive = args[0];
    // The file spec is the last word in both shapes, so with a form word it skips args[2].
    file_spec = args.back();
    if (archive.empty()) {
        error = "no archive named";
        return false;
    }
    return true;
}

std::string unzip_pattern(const std::string& name) {
    // Example: a*b?[1]\c becomes a\*b\?\[1\]\\c. The '-' is escaped only at index 0, so "a-x" is
    // unchanged and "-x" becomes \-x.
    std::string p;
    for (size_t i = 0; i < name.size(); i++) {
        char c = name[i];
        if (c == '*' || c == '?' || c == '[' || c == ']' || c == '\\' || (i == 0 && c == '-'))
            p += '\\';
        p += c;
    }
    return p;
}

bool needs_plain_path(const std::string& archive) {
    // Returns true for an empty name, a leading '-' or any of * ? [ ]. "/tmp/a.zip" gives false,
    // while "a[1].zip" and "-x.zip" give true.
    return archive.empty() || archive[0] == '-' ||
           archive.find_first_of("*?[]") != std::string::npos;
}

std::vector<std::string> unzip_argv(const UNZIP_REQUEST& r, const std::string& archive_arg,
                                    const std::vector<std::string>& patterns) {
    const UNZIP_OPTIONS& o = r.options;
    std::vector<std::string> v{"unzip"};
    // Test mode passes no extraction flags and no target, so the target directory is ignored.
    if (o.test) {
        v.push_back("-t");
    } else {
        // freshen wins over newer: with both set, only -f is passed.
        if (o.freshen)
            v.push_back("-f");
        else if (o.newer)
            v.push_back("-u");
        // Without -o, -n or -f an existing file is kept, never replaced unasked.
        v.push_back(o.overwrite || o.newer || o.freshen ? "-o" : "-n");
        if (!o.keep_dirs) v.push_back("-j");
        v.push_back("-d");
        // r.target_dir must be non-empty, which parse_pkunzip ensures. A leading dash gets "./" in
        // front, so unzip reads "-odd" as a directory rather than as options.
        v.push_back(r.target_dir[0] == '-' ? "./" + r.target_dir : r.target_dir);
    }
    // The archive comes after all options and before the patterns, because unzip takes the first
    // non-option word as the archive and the rest as members.
    v.push_back(archive_arg);
    v.insert(v.end(), patterns.begin(), patterns.end());
    return v;
}

std::string output_name(const std::string& internal_name, bool keep_dirs) {
    // Examples without keep_dirs: "DOCS/NOTES.TXT" gives "NOTES.TXT", while "DOCS/" and "DOCS/.."
    // give "".
    if (internal_name.empty() || internal_name.back() == '/') return "";
    if (!keep_dirs) {
        size_t s = internal_name.rfind('/');
        std::string base = s == std::string::npos ? internal_name : internal_name.substr(s + 1);
        return base == "." || base == ".." ? "" : base;
    }
    // unzip drops a leading '/' and every "." and ".." component.
    std::string out, part;
    std::istringstream in(internal_name);
    // Components are dropped, not resolved: "../../etc/x" gives "etc/x" and "a/../b" gives "a/b".
    while (std::getline(in, part, '/')) {
        if (part.empty() || part == "." || part == "..") continue;
        if (!out.empty()) out += '/';
        out += part;
    }
    return out;
}

void messages_to_file() {
    const char* path = getenv("ZR_MESSAGES");
    // If the variable is unset or empty, the streams stay as they are.
    if (!path || !*path) return;
    int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    // The variable is removed even when open fails, so programs started afterwards with environ do
    // not see it.
    unsetenv("ZR_MESSAGES");
    if (fd < 0) return;
    // Flushing first sends text that is already buffered to the old destinations rather than into
    // the file.
    fflush(stdout);
    fflush(stderr);
    dup2(fd, 1);
    dup2(fd, 2);
    // Descriptors 1 and 2 now refer to the file, so the opened descriptor is no longer needed.
    close(fd);
}

std::string printable(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    // Bytes are checked one at a time, except that the two bytes of a C1 control become a single
    // '?': "a", C2 9B, "1m" gives "a?1m". Tab stays, and so does every other byte from 0x80 up, so
    // UTF-8 letters pass unchanged.
    for (size_t i = 0; i < text.size(); i++) {
        unsigned char c = uint8_t(text[i]);
        if (c == 0xC2 && i + 1 < text.size() && uint8_t(text[i + 1]) >= 0x80 &&
            uint8_t(text[i + 1]) < 0xA0) {
            out += '?'; // U+0080 to U+009F: CSI and the other C1 controls
            i++;
        } else if ((c < 0x20 && c != '\t') || c == 0x7F) {
            out += '?';
        } else {
            out += char(c);
        }
    }
    return out;
}

void say(FILE* f, const std::string& line) {
    // The line always passes through printable, so the only control byte say writes is its own
    // newline.
    fprintf(f, "%s\n", printable(line).c_str());
    fflush(f);
}

namespace {

// Only on_stop sets it, and run_tool clears it before each wait. volatile sig_atomic_t is the type
// a handler may write and the main flow may read.
volatile sig_atomic_t g_stop = 0;
void on_stop(int) { g_stop = 1; }

} // namespace

std::string replace_all(std::string line, const std::string& from, const std::string& to) {
    // An empty from returns the line unchanged; with it the loop would never end. The search
    // resumes after the inserted text, so to is never rescanned: replace_all("aaa", "a", "aa")
    // gives "aaaaaa".
    if (from.empty()) return line;
    for (size_t at = line.find(from); at != std::string::npos; at = line.find(from, at + to.size()))
        line.replace(at, from.size(), to);
    return line;
}

int run_tool(const std::vector<std::string>& argv, const LINE_SINK* sink, bool errors_too,
             std::string& error) {
    int pipe_fd[2] = {-1, -1};
    // Both pipe ends are close-on-exec. The dup2 file actions give the child copies on 1 and 2
    // without that flag, so only those copies survive the exec.
    if (sink && pipe2(pipe_fd, O_CLOEXEC) != 0) {
        error = strerror(errno);
        return -1;
    }
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // With /dev/null on descriptor 0, a prompt in the child reads end of file instead of waiting
    // for input.
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    if (sink) {
        posix_spawn_file_actions_adddup2(&fa, pipe_fd[1], 1);
        if (errors_too) posix_spawn_file_actions_adddup2(&fa, pipe_fd[1], 2);
    }
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // A new session has no controlling terminal, and signals typed at the terminal, such as
    // Ctrl-C, do not reach the child. The handlers below forward a stop instead.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);

    // posix_spawnp takes non-const char*, so the strings are copied and their data pointers
    // collected, ending with the null pointer that argv requires.
    std::vector<std::string> store = argv;
    std::vector<char*> args;
    for (std::string& s : store) args.push_back(s.data());
    args.push_back(nullptr);
    pid_t pid;
    int rc = posix_spawnp(&pid, args[0], &fa, &attr, args.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    posix_spawnattr_destroy(&attr);
    // The parent's copy of the write end must be closed here, or read would never see end of file
    // after the child exits.
    if (sink) close(pipe_fd[1]);
    // posix_spawnp returns its error number instead of setting errno, which is why strerror takes
    // rc.
    if (rc != 0) {
        if (sink) close(pipe_fd[0]);
        error = "cannot start " + argv[0] + ": " + strerror(rc);
        return -1;
    }

    // Interrupted ourselves, the child (in a session of its own) is told too.
    g_stop = 0;
    // sa_flags is zero, so there is no SA_RESTART: a signal makes read and waitpid fail with
    // EINTR, and the loops then see g_stop and send SIGTERM. The old handlers are saved so they
    // can be put back.
    struct sigaction sa = {}, old_int, old_term, old_hup;
    sa.sa_handler = on_stop;
    sigaction(SIGINT, &sa, &old_int);
    sigaction(SIGTERM, &sa, &old_term);
    sigaction(SIGHUP, &sa, &old_hup);
    if (sink) {
        std::string pending;
        char buf[4096];
        // Output is cut at each '\n' and passed to the sink without it, while a partial line waits
        // in pending. Example: reads of "ab\nc" and then "d\n" deliver "ab" and then "cd".
        for (;;) {
            ssize_t n = read(pipe_fd[0], buf, sizeof buf);
            if (n > 0) {
                pending.append(buf, size_t(n));
                size_t nl;
                while ((nl = pending.find('\n')) != std::string::npos) {
                    (*sink)(pending.substr(0, nl));
                    pending.erase(0, nl + 1);
                }
            } else if (n == 0 || errno != EINTR) {
                break;
            }
            // While g_stop stays set, SIGTERM is sent again on every later pass.
            if (g_stop) kill(pid, SIGTERM);
        }
        // A last line without a newline is still delivered.
        if (!pending.empty()) (*sink)(pending);
        close(pipe_fd[0]);
    }
    int ws = 0;
    // waitpid is retried after EINTR, and a pending stop is forwarded on each retry.
    while (waitpid(pid, &ws, 0) < 0) {
        if (errno != EINTR) break;
        if (g_stop) kill(pid, SIGTERM);
    }
    sigaction(SIGINT, &old_int, nullptr);
    sigaction(SIGTERM, &old_term, nullptr);
    sigaction(SIGHUP, &old_hup, nullptr);
    // An interrupt reports -1 even if the child then exited with status 0.
    if (g_stop) {
        error = "interrupted";
        return -1;
    }
    if (WIFEXITED(ws)) return WEXITSTATUS(ws);
    // Otherwise the child ended by a signal, which the message gives by number.
    error = argv[0] + " ended by signal " + std::to_string(WTERMSIG(ws));
    return -1;
}

} // namespace arc
