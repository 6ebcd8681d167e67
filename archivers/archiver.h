// What pkunzip and pkzip share: their command lines, the names they are
// given, and starting Info-ZIP's unzip and zip with argument vectors.
#pragma once
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace arc {

// How the members to work on are named on the command line.
struct FILE_SPEC {
    bool all = false;               // "*.*"
    std::vector<std::string> names; // stored names, exactly as in the archive
};

// How a file spec is read.  zrzip names members it took from the archive
// with the literal forms, so that a name can only ever mean that member.
enum class SPEC_FORM {
    usual,   // "*.*", "@" and a list file, or one stored name
    literal, // one stored name, whatever it looks like ("--literal")
    list0,   // a list file of stored names each ended by a NUL byte ("--list0")
};
constexpr const char* LITERAL_WORD = "--literal";
constexpr const char* LIST0_WORD = "--list0";

// "*.*", "@" and a list file (one stored name a line, CR LF or LF), or one
// stored name; in the literal forms as SPEC_FORM says.  False with a message
// when the list file cannot be read or names nothing.
bool parse_file_spec(const std::string& text, FILE_SPEC& out, std::string& error,
                     SPEC_FORM form = SPEC_FORM::usual);
// The stored names of a list file's bytes: lines without their CR LF,
// empty lines skipped.
std::vector<std::string> list_file_names(const std::string& bytes);
// The stored names of a NUL-separated list: any bytes but NUL, empty ones
// skipped.
std::vector<std::string> list0_names(const std::string& bytes);

// pkunzip's options, as typed in zrzip's arguments box.
struct UNZIP_OPTIONS {
    bool overwrite = false; // -o: replace existing files without asking
    bool newer = false;     // -n: only members newer than the files on disk
    bool freshen = false;   // -f: only replace files that exist
    bool keep_dirs = false; // -d: recreate the stored directories
    bool test = false;      // -t: test the members, extract nothing
};

struct UNZIP_REQUEST {
    std::string archive;
    UNZIP_OPTIONS options;
    std::string target_dir;
    std::string file_spec;
    SPEC_FORM form = SPEC_FORM::usual;
};

// pkunzip ARCHIVE [OPTIONS] TARGET_DIR FILE_SPEC.  An options word may hold
// several options separated by blanks ("-o -d"), and one option several
// letters ("-od"); a word "--literal" or "--list0" among them says how
// FILE_SPEC is read.  False with a message for anything else.
bool parse_pkunzip(const std::vector<std::string>& args, UNZIP_REQUEST& out, std::string& error);

// pkzip ARCHIVE -d [--literal | --list0] FILE_SPEC.
bool parse_pkzip(const std::vector<std::string>& args, std::string& archive, std::string& file_spec,
                 std::string& error, SPEC_FORM* form = nullptr);

// A stored name as a pattern unzip matches literally: its wildcard
// characters and a leading '-' escaped with a backslash.
std::string unzip_pattern(const std::string& name);

// The unzip command line for a request: options, target directory, the
// archive as given (archive_arg), then the patterns.
std::vector<std::string> unzip_argv(const UNZIP_REQUEST& r, const std::string& archive_arg,
                                    const std::vector<std::string>& patterns);

// A path that unzip opens as it is (it expands wildcards in archive names
// and takes a leading '-' as an option).
bool needs_plain_path(const std::string& archive);

// Where the file a member is written to would be, relative to the target
// directory; "" for a directory entry.
std::string output_name(const std::string& internal_name, bool keep_dirs);

// When ZR_MESSAGES names a file, standard output and error go there (zrzip
// shows it on its screen afterwards).  Quietly does nothing otherwise.
void messages_to_file();

// Starts argv[0] along PATH, never through a shell, and waits.  Standard
// input comes from /dev/null and the child gets a session of its own (so it
// can never stop to ask at the terminal).  With a sink, every line the child
// writes to standard output (and with `errors_too` to standard error) goes
// to it instead, without its newline.  Returns the exit status, or -1 with
// `error` set when it could not be started or was interrupted.
using LINE_SINK = std::function<void(const std::string& line)>;
int run_tool(const std::vector<std::string>& argv, const LINE_SINK* sink, bool errors_too,
             std::string& error);

// Every occurrence of `from` in `line` replaced by `to`.
std::string replace_all(std::string line, const std::string& from, const std::string& to);

// A name or message as it may reach a terminal: control bytes (C0, DEL and
// C1 in UTF-8) become '?', so that no name can move the cursor, retitle the
// window or split a line.
std::string printable(const std::string& text);

// One line of a message (made printable), flushed at once so that it keeps its place among
// the lines unzip and zip write.
void say(FILE* f, const std::string& line);

} // namespace arc
