// pkunzip and pkzip: their command lines, and the real programs on real
// archives beside Info-ZIP's own unzip.
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>
#include "archiver.h"
#include "zip_builder.h"
#include "zip_directory.h"

using namespace arc;

namespace {

// ---------------------------------------------------------------- helpers

std::string scratch() {
    // Each call makes a new empty directory named from the process id and a counter, so no two
    // calls share files. A failing shell command aborts the whole run.
    static int n = 0;
    std::string d = "/tmp/arctest-" + std::to_string(getpid()) + "-" + std::to_string(n++);
    std::string cmd = "rm -rf '" + d + "' && mkdir -p '" + d + "'";
    if (system(cmd.c_str()) != 0) abort();
    return d;
}

void put(const std::string& path, const std::string& bytes) {
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // next line reads it.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string get(const std::string& path) {
    // A missing file reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool exists(const std::string& path) {
    struct stat st;
    // lstat is used, so a symbolic link counts as existing even when it points nowhere.
    return lstat(path.c_str(), &st) == 0;
}

struct RESULT {
    // The status stays -1 when the child ended by a signal rather than by exiting.
    int status = -1;
    std::string out; // standard output and error together
};

// Runs a program (along PATH) with its output collected, in cwd.
RESULT run(const std::vector<std::string>& argv, const std::string& cwd = "",
           const std::map<std::string, std::string>& env = {}, bool errors_too = true) {
    // Unlike run_tool, this uses fork and execvp, keeps the child in this session and lets it
    // inherit standard input. The environment changes happen only in the child.
    int p[2];
    if (pipe(p) != 0) abort();
    pid_t pid = fork();
    if (pid == 0) {
        // 120 marks a failed chdir and 127 a failed exec, so a failing status shows which step
        // went wrong.
        if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(120);
        for (auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
        dup2(p[1], 1);
        if (errors_too) dup2(p[1], 2);
        close(p[0]);
        close(p[1]);
        std::vector<char*> a;
        std::vector<std::string> store = argv;
        for (std::string& s : store) a.push_back(s.data());
        a.push_back(nullptr);
        execvp(a[0], a.data());
        _exit(127);
    }
    close(p[1]);
    RESULT r;
    char buf[4096];
    ssize_t n;
    while ((n = read(p[0], buf, sizeof buf)) > 0) r.out.append(buf, size_t(n));
    close(p[0]);
    int ws;
    waitpid(pid, &ws, 0);
    r.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : -1;
    return r;
}

// The programs under test come from ZR_BIN_DIR, while unzip and zip are found along PATH.
std::string bin(const std::string& name) { return std::string(ZR_BIN_DIR) + "/" + name; }

RESULT pkunzip(const std::vector<std::string>& args, const std::string& cwd = "") {
    std::vector<std::string> v{bin("pkunzip")};
    v.insert(v.end(), args.begin(), args.end());
    // Standard output and error arrive together in out, in the order the program wrote them.
    return run(v, cwd);
}

RESULT pkzip(const std::vector<std::string>& args, const std::string& cwd = "") {
    std::vector<std::string> v{bin("pkzip")};
    v.insert(v.end(), args.begin(), args.end());
    return run(v, cwd);
}

// Files of a directory tree, by relative path, with their bytes.
void collect(const std::string& root, const std::string& rel,
             std::map<std::string, std::string>& out) {
    // Files are keyed by their path relative to root: rel starts empty and gains "/name" at each
    // level, and substr(1) drops the leading '/', so out/DOCS/DEEP/B.TXT gets the key
    // "DOCS/DEEP/B.TXT". Directories add no key, so an empty one leaves no trace.
    DIR* d = opendir((root + rel).c_str());
    if (!d) return;
    while (dirent* e = readdir(d)) {
        std::string n = e->d_name;
        if (n == "." || n == "..") continue;
        std::string path = root + rel + "/" + n;
        struct stat st;
        // lstat keeps a link to a directory from being followed.
        lstat(path.c_str(), &st);
        if (S_ISDIR(st.st_mode))
            collect(root, rel + "/" + n, out);
        else
            out[(rel + "/" + n).substr(1)] = get(path);
    }
    closedir(d);
}

std::map<std::string, std::string> tree(const std::string& root) {
    std::map<std::string, std::string> out;
    collect(root, "", out);
    return out;
}

std::vector<std::string> names_in(const std::string& archive) {
    std::vector<std::string> v;
    // unzip -Z1 prints one stored name per line. Its standard error is left out, so warnings never
    // show up as names.
    std::istringstream in(run({"unzip", "-Z1", archive}, "", {}, false).out);
    for (std::string l; std::getline(in, l);) v.push_back(l);
    return v;
}

// A small archive made by Info-ZIP zip from files under dir.
std::string make_zip(const std::string& dir, const std::map<std::string, std::string>& files,
                     const std::string& name = "T.ZIP") {
    // -q silences zip, -X leaves out extra file attributes, and "--" makes every later word a file
    // name, so a member called "-x" is stored as such. zip runs inside src, so the stored names
    // are the map's relative paths, in the map's order.
    std::vector<std::string> argv{"zip", "-q", "-X", name, "--"};
    std::string src = dir + "/src";
    for (auto& [path, bytes] : files) {
        std::string full = src + "/" + path;
        // full always holds a '/', since it starts with src followed by "/", so this creates the
        // member's parent directory.
        run({"mkdir", "-p", full.substr(0, full.rfind('/'))});
        put(full, bytes);
        argv.push_back(path);
    }
    RESULT r = run(argv, src);
    if (r.status != 0) ADD_FAILURE() << r.out;
    std::string zip = dir + "/" + name;
    // The archive is moved out of src before src is removed.
    rename((src + "/" + name).c_str(), zip.c_str());
    run({"rm", "-rf", src});
    return zip;
}

// Stored members written byte by byte, for names zip would never store.
std::string stored_zip(const std::vector<std::pair<std::string, std::string>>& members) {
    return ziptest::stored_archive(members);
}

std::string corpus(const std::string& name) {
    // Tests that use it skip when the shared corpus file is not there.
    std::string path = std::string(ZR_CORPUS_DIR) + "/" + name;
    return exists(path) ? path : "";
}

// ---------------------------------------------------------------- command lines

TEST(ArchiversCommandLine, PkunzipWords) {
    // error is a substring the message must contain. o is compared only for the cases that parse.
    struct CASE {
        std::vector<std::string> args;
        bool ok;
        UNZIP_OPTIONS o;
        const char* error; // part of the message
    };
    UNZIP_OPTIONS none, o, od, nd, all;
    o.overwrite = true;
    od.overwrite = od.keep_dirs = true;
    nd.newer = nd.keep_dirs = true;
    all.overwrite = all.newer = all.freshen = all.keep_dirs = all.test = true;
    // Worked cases: " -onfdt " sets all five flags. "" as the middle word is an empty options
    // argument. With three words, "" becomes the target directory and is refused. "-" is too short
    // to be an option.
    const CASE cases[] = {
        {{"A.ZIP", "DIR", "*.*"}, true, none, ""},
        {{"A.ZIP", "-o", "DIR", "*.*"}, true, o, ""},
        {{"A.ZIP", "-o -d", "DIR", "X"}, true, od, ""},
        {{"A.ZIP", "-od", "DIR", "X"}, true, od, ""},
        {{"A.ZIP", "-N", "-D", "DIR", "X"}, true, nd, ""},
        {{"A.ZIP", " -onfdt ", "DIR", "X"}, true, all, ""},
        {{"A.ZIP", "-x", "DIR", "X"}, false, none, "unknown option -x"},
        {{"A.ZIP", "-o -q", "DIR", "X"}, false, none, "unknown option -q"},
        {{"A.ZIP", "now", "DIR", "X"}, false, none, "unexpected argument \"now\""},
        {{"A.ZIP", "-", "DIR", "X"}, false, none, "unexpected argument"},
        {{"A.ZIP", "", "DIR", "X"}, false, none, "empty options"},
        {{"A.ZIP", "DIR"}, false, none, "usage: pkunzip"},
        {{"A.ZIP", "", "X"}, false, none, "no target directory"},
    };
    for (const CASE& c : cases) {
        UNZIP_REQUEST r;
        std::string error;
        bool ok = parse_pkunzip(c.args, r, error);
        // args[1] labels each failure; every case has at least two words.
        std::string what = c.args[1];
        EXPECT_EQ(ok, c.ok) << what;
        if (ok) {
            EXPECT_EQ(r.archive, "A.ZIP");
            EXPECT_EQ(r.target_dir, "DIR");
            EXPECT_EQ(r.options.overwrite, c.o.overwrite) << what;
            EXPECT_EQ(r.options.newer, c.o.newer) << what;
            EXPECT_EQ(r.options.freshen, c.o.freshen) << what;
            EXPECT_EQ(r.options.keep_dirs, c.o.keep_dirs) << what;
            EXPECT_EQ(r.options.test, c.o.test) << what;
        } else {
            EXPECT_NE(error.find(c.error), std::string::npos) << what << ": " << error;
        }
    }
}

TEST(ArchiversCommandLine, PkzipWords) {
    std::string archive, file_spec, error;
    // Only the three-word deleting form parses. "-a" fails with the deleting-only usage message,
    // and so do two words.
    EXPECT_TRUE(parse_pkzip({"A.ZIP", "-d", "DOCS/NOTES.TXT"}, archive, file_spec, error));
    EXPECT_EQ(archive, "A.ZIP");
    EXPECT_EQ(file_spec, "DOCS/NOTES.TXT");
    EXPECT_FALSE(parse_pkzip({"A.ZIP", "-a", "X"}, archive, file_spec, error));
    EXPECT_NE(error.find("only deleting"), std::string::npos);
    EXPECT_FALSE(parse_pkzip({"A.ZIP", "-d"}, archive, file_spec, error));
}

TEST(ArchiversCommandLine, ListFileAndFileSpec) {
    // CR LF and LF both end a line, the empty line is skipped, and the last line needs no line
    // end.
    EXPECT_EQ(list_file_names("A.TXT\r\nDOCS/B.TXT\r\n\r\nC D.TXT"),
              (std::vector<std::string>{"A.TXT", "DOCS/B.TXT", "C D.TXT"}));
    EXPECT_EQ(list_file_names("A\nB\n"), (std::vector<std::string>{"A", "B"}));
    FILE_SPEC f;
    std::string error;
    EXPECT_TRUE(parse_file_spec("*.*", f, error));
    EXPECT_TRUE(f.all);
    EXPECT_TRUE(parse_file_spec("*.TXT", f, error)); // a stored name like any other
    EXPECT_EQ(f.names, std::vector<std::string>{"*.TXT"});
    EXPECT_FALSE(parse_file_spec("@/nonexistent/list", f, error));
    EXPECT_NE(error.find("cannot read the list file"), std::string::npos);
    // A device or a directory is no list file (/dev/zero would never end).
    for (const char* path : {"@/dev/zero", "@/tmp"}) {
        EXPECT_FALSE(parse_file_spec(path, f, error)) << path;
        EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    }
    // In the list0 form the text is the path itself, without an '@'.
    EXPECT_FALSE(parse_file_spec("/dev/zero", f, error, SPEC_FORM::list0));
    std::string empty = scratch() + "/empty";
    put(empty, "\r\n");
    // A list holding only a line end names nothing, and that is a failure.
    EXPECT_FALSE(parse_file_spec("@" + empty, f, error));
}

TEST(ArchiversCommandLine, LiteralFormsTakeNamesAsTheyAre) {
    std::string dir = scratch();
    std::string list0 = dir + "/list0";
    // The array contains NUL bytes, so its length comes from sizeof less the final NUL. The pieces
    // are "x\nB.TXT", "*.*", an empty one that is dropped, "@/etc/passwd", and "last", which needs
    // no NUL after it.
    static const char bytes[] = "x\nB.TXT\0*.*\0\0@/etc/passwd\0last";
    put(list0, std::string(bytes, sizeof bytes - 1));
    struct CASE {
        const char* spec;
        SPEC_FORM form;
        std::vector<std::string> names;
    };
    // Each text comes back as exactly one name, never read as every member or as a list file.
    const CASE cases[] = {
        {"*.*", SPEC_FORM::literal, {"*.*"}},
        {"@/etc/passwd", SPEC_FORM::literal, {"@/etc/passwd"}},
        {"x\nB.TXT", SPEC_FORM::literal, {"x\nB.TXT"}},
        {"@\x1b]0;TITLE\x07", SPEC_FORM::literal, {"@\x1b]0;TITLE\x07"}},
    };
    for (const CASE& c : cases) {
        FILE_SPEC f;
        std::string error;
        EXPECT_TRUE(parse_file_spec(c.spec, f, error, c.form)) << c.spec;
        EXPECT_FALSE(f.all) << c.spec;
        EXPECT_EQ(f.names, c.names) << c.spec;
    }
    FILE_SPEC f;
    std::string error;
    ASSERT_TRUE(parse_file_spec(list0, f, error, SPEC_FORM::list0)) << error;
    EXPECT_EQ(f.names, (std::vector<std::string>{"x\nB.TXT", "*.*", "@/etc/passwd", "last"}));
    // An empty literal name is refused, and a list of only NULs names nothing.
    EXPECT_FALSE(parse_file_spec("", f, error, SPEC_FORM::literal));
    put(list0, std::string("\0\0", 2));
    EXPECT_FALSE(parse_file_spec(list0, f, error, SPEC_FORM::list0));
    EXPECT_NE(error.find("names no members"), std::string::npos);

    // The words that ask for them, on both command lines.
    UNZIP_REQUEST r;
    // The form word may sit among the options; here it follows "-o", which still sets overwrite.
    ASSERT_TRUE(parse_pkunzip({"A.ZIP", "-o", "--literal", "DIR", "*.*"}, r, error)) << error;
    EXPECT_EQ(r.form, SPEC_FORM::literal);
    EXPECT_TRUE(r.options.overwrite);
    ASSERT_TRUE(parse_pkunzip({"A.ZIP", "--list0", "DIR", "L"}, r, error)) << error;
    EXPECT_EQ(r.form, SPEC_FORM::list0);
    ASSERT_TRUE(parse_pkunzip({"A.ZIP", "DIR", "*.*"}, r, error));
    EXPECT_EQ(r.form, SPEC_FORM::usual);
    std::string archive, spec;
    SPEC_FORM form = SPEC_FORM::usual;
    ASSERT_TRUE(parse_pkzip({"A.ZIP", "-d", "--literal", "*.*"}, archive, spec, error, &form));
    EXPECT_EQ(form, SPEC_FORM::literal);
    EXPECT_EQ(spec, "*.*");
    ASSERT_TRUE(parse_pkzip({"A.ZIP", "-d", "--list0", "L"}, archive, spec, error, &form));
    EXPECT_EQ(form, SPEC_FORM::list0);
    // An unknown word in the third place breaks the four-word shape and fails.
    EXPECT_FALSE(parse_pkzip({"A.ZIP", "-d", "--other", "L"}, archive, spec, error, &form));
}

TEST(ArchiversCommandLine, PrintableNames) {
    // ESC and BEL each become '?' and the rest stays, so the escape sequences become plain visible
    // text.
    EXPECT_EQ(printable("@\x1b]0;TITLE\x07\x1b[2J"), "@?]0;TITLE??[2J");
    EXPECT_EQ(printable("x\nB.TXT\r\x7f"), "x?B.TXT??");
    EXPECT_EQ(printable("a\xc2\x9b"
                        "1m"),
              "a?1m");                                                    // C1 CSI in UTF-8
    // Bytes from C3 up are not C1 controls, so they and the tab stay.
    EXPECT_EQ(printable("\xc3\xa9t\xc3\xa9\tA"), "\xc3\xa9t\xc3\xa9\tA"); // letters and tabs stay
}

TEST(ArchiversCommandLine, PatternsAndUnzipArguments) {
    EXPECT_EQ(unzip_pattern("DOCS/NOTES.TXT"), "DOCS/NOTES.TXT");
    EXPECT_EQ(unzip_pattern("a*b?[1]\\c"), "a\\*b\\?\\[1\\]\\\\c");
    EXPECT_EQ(unzip_pattern("-x"), "\\-x");
    EXPECT_EQ(unzip_pattern("a-x"), "a-x");
    EXPECT_TRUE(needs_plain_path("a[1].zip"));
    EXPECT_TRUE(needs_plain_path("-x.zip"));
    EXPECT_FALSE(needs_plain_path("/tmp/a.zip"));

    UNZIP_REQUEST r;
    r.target_dir = "OUT";
    using V = std::vector<std::string>;
    // A default request gives -n and -j: existing files are kept and stored directories dropped.
    EXPECT_EQ(unzip_argv(r, "A.ZIP", {}), (V{"unzip", "-n", "-j", "-d", "OUT", "A.ZIP"}));
    r.options.overwrite = true;
    EXPECT_EQ(unzip_argv(r, "A.ZIP", {"X"}), (V{"unzip", "-o", "-j", "-d", "OUT", "A.ZIP", "X"}));
    r.options = {};
    r.options.newer = r.options.keep_dirs = true;
    // newer together with keep_dirs gives -u with -o, and no -j.
    EXPECT_EQ(unzip_argv(r, "A.ZIP", {}), (V{"unzip", "-u", "-o", "-d", "OUT", "A.ZIP"}));
    r.options = {};
    r.options.freshen = true;
    r.target_dir = "-odd";
    // freshen gives -f with -o, and "./" guards a target that starts with a dash.
    EXPECT_EQ(unzip_argv(r, "A.ZIP", {}), (V{"unzip", "-f", "-o", "-j", "-d", "./-odd", "A.ZIP"}));
    r.options = {};
    r.options.test = true;
    // Test mode leaves out every extraction option and the target.
    EXPECT_EQ(unzip_argv(r, "A.ZIP", {}), (V{"unzip", "-t", "A.ZIP"}));
}

TEST(ArchiversCommandLine, OutputNamesStayInside) {
    EXPECT_EQ(output_name("DOCS/NOTES.TXT", false), "NOTES.TXT");
    EXPECT_EQ(output_name("DOCS/NOTES.TXT", true), "DOCS/NOTES.TXT");
    // ".." components are dropped, so the path stays under the target, and "/abs/./x" loses both
    // its root and the ".".
    EXPECT_EQ(output_name("../../etc/x", true), "etc/x");
    EXPECT_EQ(output_name("/abs/./x", true), "abs/x");
    EXPECT_EQ(output_name("DOCS/", false), "");
    EXPECT_EQ(output_name("DOCS/..", false), "");
}

// ---------------------------------------------------------------- directory names

TEST(ArchiversDirectory, NamesAsStoredOnRealArchives) {
    // The archive zip makes here must list exactly what unzip lists. For the corpus archives only
    // the counts are compared, and missing files are skipped.
    std::string dir = scratch();
    std::string zip = make_zip(dir, {{"A.TXT", "a"}, {"DOCS/NOTES.TXT", "notes"}});
    std::vector<std::string> names;
    ASSERT_TRUE(directory_names(zip, names));
    EXPECT_EQ(names, names_in(zip));
    for (const char* f : {"compat_zip_implode.zip", "zip_zip64a.zip", "zip_sfx.exe",
                          "zip_comment_stored_2.zip", "zip_filename_cp866.zip"}) {
        std::string path = corpus(f);
        if (path.empty()) continue;
        ASSERT_TRUE(directory_names(path, names)) << f;
        EXPECT_EQ(names.size(), names_in(path).size()) << f;
    }
}

// The directory search zrzip shares: zip64 end records moved by bytes in
// front, a count of 0xFFFF with no zip64 record, a 64 KB comment.
TEST(ArchiversDirectory, FoundAsZrzipFindsIt) {
    using namespace ziptest;
    std::vector<MEMBER_SPEC> three = numbered(3);
    END unknown_count, long_comment;
    unknown_count.count = 0xFFFF;
    long_comment.comment = std::string(65535, 'c');
    // All three byte strings must give the names F0.TXT to F2.TXT, in that order.
    for (const std::string& bytes : {std::string(500, 'x') + archive64(three),
                                     archive(three, unknown_count), archive(three, long_comment)}) {
        std::vector<std::string> names;
        ASSERT_TRUE(
            directory_names(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), names));
        EXPECT_EQ(names, (std::vector<std::string>{"F0.TXT", "F1.TXT", "F2.TXT"}));
    }
}

TEST(ArchiversDirectory, DamagedDirectoriesNeverReadOutside) {
    // Two stored members, first checked whole.
    std::string bytes = stored_zip({{"A.TXT", "hello"}, {"B.TXT", "there"}});
    std::vector<std::string> names;
    ASSERT_TRUE(
        directory_names(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), names));
    EXPECT_EQ(names, (std::vector<std::string>{"A.TXT", "B.TXT"}));
    // Every shorter file, and every byte of the directory and end record spoilt.
    for (size_t n = 0; n < bytes.size(); n++)
        directory_names(reinterpret_cast<const uint8_t*>(bytes.data()), n, names);
    for (size_t i = bytes.size() - 120; i < bytes.size(); i++) {
        std::string bad = bytes;
        bad[i] = char(0xFF);
        directory_names(reinterpret_cast<const uint8_t*>(bad.data()), bad.size(), names);
    }
    // No members: an empty directory, nothing to read into.
    std::string empty = stored_zip({});
    EXPECT_TRUE(
        directory_names(reinterpret_cast<const uint8_t*>(empty.data()), empty.size(), names));
    EXPECT_TRUE(names.empty());
}

// ---------------------------------------------------------------- pkunzip

class Pkunzip : public ::testing::Test {
protected:
    std::string dir, zip, out;
    // Each test gets a fresh directory and archive. "a*b.txt" sits beside "axb.txt", which a '*'
    // taken as a wildcard would also match, and all contents end in CR LF.
    void SetUp() override {
        dir = scratch();
        zip = make_zip(dir, {{"A.TXT", "alpha\r\n"},
                             {"DOCS/NOTES.TXT", "notes\r\n"},
                             {"DOCS/DEEP/B.TXT", "beta\r\n"},
                             {"a*b.txt", "star\r\n"},
                             {"axb.txt", "plain\r\n"}});
        out = dir + "/out";
        mkdir(out.c_str(), 0755);
    }
};

TEST_F(Pkunzip, StoredNameUnderItsBaseName) {
    // Without -d the stored directory is dropped and only the base name is written.
    RESULT r = pkunzip({zip, out, "DOCS/NOTES.TXT"});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(tree(out), (std::map<std::string, std::string>{{"NOTES.TXT", "notes\r\n"}}));
}

TEST_F(Pkunzip, AllMembersFlatAndWithDirectories) {
    EXPECT_EQ(pkunzip({zip, out, "*.*"}).status, 0);
    EXPECT_EQ(tree(out), (std::map<std::string, std::string>{{"A.TXT", "alpha\r\n"},
                                                             {"NOTES.TXT", "notes\r\n"},
                                                             {"B.TXT", "beta\r\n"},
                                                             {"a*b.txt", "star\r\n"},
                                                             {"axb.txt", "plain\r\n"}}));
    std::string kept = dir + "/kept";
    // kept is not created beforehand; with -d the stored DOCS/DEEP tree comes back under it.
    EXPECT_EQ(pkunzip({zip, "-d", kept, "*.*"}).status, 0);
    EXPECT_EQ(tree(kept).count("DOCS/DEEP/B.TXT"), 1u);
}

TEST_F(Pkunzip, ListFileNamesAreTakenLiterally) {
    std::string list = dir + "/$ZRZW$.$$$";
    // One name per line, ended by CR LF, and one of the names holds a '*'.
    put(list, "a*b.txt\r\nDOCS/DEEP/B.TXT\r\n");
    RESULT r = pkunzip({zip, out, "@" + list});
    EXPECT_EQ(r.status, 0) << r.out;
    // The '*' matched only itself: axb.txt stayed in the archive.
    EXPECT_EQ(tree(out),
              (std::map<std::string, std::string>{{"a*b.txt", "star\r\n"}, {"B.TXT", "beta\r\n"}}));
}

TEST_F(Pkunzip, ExistingFilesKeptUnlessOverwriting) {
    put(out + "/A.TXT", "mine");
    // Without -o an existing file stays, and the message says how to replace it.
    RESULT r = pkunzip({zip, out, "A.TXT"});
    EXPECT_EQ(get(out + "/A.TXT"), "mine");
    EXPECT_NE(r.out.find("A.TXT exists, not replaced (-o replaces it)"), std::string::npos)
        << r.out;
    r = pkunzip({zip, "-o", out, "A.TXT"});
    EXPECT_EQ(get(out + "/A.TXT"), "alpha\r\n");
    EXPECT_EQ(r.out.find("not replaced"), std::string::npos);
}

TEST_F(Pkunzip, NewerOnlyAndFreshen) {
    put(out + "/A.TXT", "mine"); // newer than the member: kept
    EXPECT_EQ(pkunzip({zip, "-n", out, "*.*"}).status, 0);
    EXPECT_EQ(get(out + "/A.TXT"), "mine");
    EXPECT_TRUE(exists(out + "/NOTES.TXT")); // new files come too
    std::string fresh = dir + "/fresh";
    mkdir(fresh.c_str(), 0755);
    put(fresh + "/A.TXT", "old");
    struct timespec old_times[2] = {{0, 0}, {0, 0}}; // 1970: older than the member
    utimensat(AT_FDCWD, (fresh + "/A.TXT").c_str(), old_times, 0);
    // fresh holds only A.TXT, so -f replaces that file and adds none of the other members.
    EXPECT_EQ(pkunzip({zip, "-f", fresh, "*.*"}).status, 0);
    EXPECT_EQ(tree(fresh), (std::map<std::string, std::string>{{"A.TXT", "alpha\r\n"}}));
}

TEST_F(Pkunzip, ClearMessagesForBadCommandLines) {
    RESULT r = pkunzip({zip, "-x", out, "*.*"});
    // The checks expect status 2 for a bad command line and 9 for an archive that cannot be
    // opened.
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("pkunzip: unknown option -x"), std::string::npos) << r.out;
    r = pkunzip({zip, out});
    EXPECT_NE(r.out.find("usage: pkunzip ARCHIVE [OPTIONS] TARGET_DIR FILE_SPEC"),
              std::string::npos);
    r = pkunzip({dir + "/NONE.ZIP", out, "*.*"});
    EXPECT_EQ(r.status, 9);
    EXPECT_NE(r.out.find("cannot open " + dir + "/NONE.ZIP"), std::string::npos) << r.out;
    // A member that is not in the archive fails, is named in the output, and writes nothing.
    r = pkunzip({zip, out, "NOPE.TXT"});
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.out.find("NOPE.TXT"), std::string::npos) << r.out;
    EXPECT_TRUE(tree(out).empty());
}

TEST_F(Pkunzip, ArchiveNamesThatLookLikePatternsOrOptions) {
    // unzip alone would open a1.zip for "a[1].zip".
    std::string other = make_zip(dir, {{"OTHER.TXT", "other"}}, "a1.zip");
    std::string odd = dir + "/a[1].zip";
    rename(zip.c_str(), odd.c_str());
    // The run happens in dir with relative paths, so "out" is dir/out.
    RESULT r = pkunzip({"a[1].zip", "out", "A.TXT"}, dir);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(get(out + "/A.TXT"), "alpha\r\n");
    EXPECT_NE(r.out.find("a[1].zip"), std::string::npos) << r.out; // its messages name the archive
    EXPECT_EQ(r.out.find("/dev/fd"), std::string::npos) << r.out;
    // A leading dash must also be taken as the archive, with "-o" after it still read as an
    // option.
    rename(odd.c_str(), (dir + "/-x.zip").c_str());
    EXPECT_EQ(pkunzip({"-x.zip", "-o", "out", "DOCS/NOTES.TXT"}, dir).status, 0);
    EXPECT_TRUE(exists(out + "/NOTES.TXT"));
}

TEST(PkunzipSafety, MemberNamesNeverLeaveTheTarget) {
    std::string dir = scratch();
    std::string zip = dir + "/EVIL.ZIP";
    // The names climb out with "..", are absolute, look like an option, or climb out through a
    // directory.
    put(zip, stored_zip({{"../UP.TXT", "up"},
                         {"/tmp/arctest-abs.txt", "abs"},
                         {"-d", "dash"},
                         {"OK/../../X.TXT", "x"}}));
    // out is two levels below dir, so two ".." steps would still land inside dir, where the checks
    // look.
    std::string out = dir + "/a/b";
    run({"mkdir", "-p", out});
    for (const char* opts : {"-o", "-od"}) {
        RESULT r = pkunzip({zip, opts, out, "*.*"});
        EXPECT_FALSE(exists(dir + "/a/UP.TXT")) << r.out;
        EXPECT_FALSE(exists(dir + "/a/X.TXT")) << r.out;
        EXPECT_FALSE(exists(dir + "/X.TXT")) << r.out;
    }
    EXPECT_FALSE(exists("/tmp/arctest-abs.txt"));
    // After both runs, "../UP.TXT" has landed in out itself, and "-d" is a file there.
    EXPECT_EQ(get(out + "/UP.TXT"), "up");
    EXPECT_EQ(get(out + "/-d"), "dash");
    // A member named like an option is still a name.
    run({"rm", "-rf", out});
    run({"mkdir", "-p", out});
    // "-d" in the file spec position is the member, not the keep-directories option.
    EXPECT_EQ(pkunzip({zip, out, "-d"}).status, 0);
    EXPECT_EQ(tree(out), (std::map<std::string, std::string>{{"-d", "dash"}}));
}

TEST(PkunzipSafety, EncryptedMembersNeverWaitForAPassword) {
    std::string zip = corpus("zip_traditional_encryption_data.zip");
    if (zip.empty()) GTEST_SKIP() << "no shared corpus (../shared/corpus beside the checkout)";
    std::string out = scratch();
    RESULT r = pkunzip({zip, out, "*.*"}); // returns instead of asking
    EXPECT_NE(r.status, 0) << r.out;
}

TEST(PkunzipSafety, MessagesGoWhereZrzipReadsThem) {
    std::string dir = scratch();
    std::string zip = make_zip(dir, {{"A.TXT", "a"}});
    std::string log = dir + "/messages";
    // "-q" is an unknown option, so pkunzip fails; its message must land in the log and nothing
    // must reach the pipe.
    RESULT r = run({bin("pkunzip"), zip, "-q", dir, "*.*"}, "", {{"ZR_MESSAGES", log}});
    EXPECT_EQ(r.out, "");
    EXPECT_NE(get(log).find("unknown option -q"), std::string::npos);
}

TEST(PkunzipLegacy, ImplodedMembersMatchUnzip) {
    std::string zip = corpus("compat_zip_implode.zip");
    if (zip.empty()) GTEST_SKIP() << "no shared corpus (../shared/corpus beside the checkout)";
    // theirs comes straight from unzip -j and ours from pkunzip; the two trees of five files must
    // be equal.
    std::string dir = scratch(), ours = dir + "/ours", theirs = dir + "/theirs";
    mkdir(ours.c_str(), 0755);
    EXPECT_EQ(pkunzip({zip, ours, "*.*"}).status, 0);
    EXPECT_EQ(run({"unzip", "-q", "-j", zip, "-d", theirs}).status, 0);
    auto a = tree(ours), b = tree(theirs);
    EXPECT_EQ(a.size(), 5u);
    EXPECT_TRUE(a == b);
    std::string one = dir + "/one";
    mkdir(one.c_str(), 0755);
    // One member named alone must give the same 16100 bytes that unzip wrote.
    EXPECT_EQ(pkunzip({zip, one, "4MAP.DOC"}).status, 0);
    EXPECT_EQ(get(one + "/4MAP.DOC"), b["4MAP.DOC"]);
    EXPECT_EQ(b["4MAP.DOC"].size(), 16100u);
}

TEST(PkunzipLegacy, ShrunkReducedImplodedMembersDecodedHere) {
    std::string dir = scratch();
    // The three samples hold the same 2,048 bytes; unzip reads the Shrunk one.
    if (corpus("shrink_example.zip").empty())
        GTEST_SKIP() << "no shared corpus (../shared/corpus beside the checkout)";
    // unzip -p writes the member to standard output; standard error is left out, so the bytes are
    // only the data.
    std::string expected = run({"unzip", "-p", corpus("shrink_example.zip")}, "", {}, false).out;
    ASSERT_EQ(expected.size(), 2048u);
    // Each archive gets its own output directory named after its member, so tree(out) sees only
    // that member. The verb strings, padded as the messages are, must come right before the
    // written path.
    for (auto [archive, member, verb] :
         {std::tuple{"shrink_example.zip", "S.BIN", "unshrinking: "},
          std::tuple{"reduce_example.zip", "R.BIN", " unreducing: "},
          std::tuple{"implode_example.zip", "I.BIN", "  exploding: "}}) {
        std::string out = dir + "/" + member;
        RESULT r = pkunzip({corpus(archive), out, "*.*"});
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(get(out + "/" + member), expected) << archive;
        EXPECT_NE(r.out.find(std::string(verb) + out + "/" + member), std::string::npos) << r.out;
        // -t tests the member by name and writes nothing new.
        r = pkunzip({corpus(archive), "-t", out, member});
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_NE(r.out.find(std::string("    testing: ") + member), std::string::npos) << r.out;
        // Kept unless told to replace, as for every other method.
        put(out + "/" + member, "mine");
        r = pkunzip({corpus(archive), out, member});
        EXPECT_EQ(get(out + "/" + member), "mine");
        EXPECT_NE(r.out.find("exists, not replaced"), std::string::npos) << r.out;
        EXPECT_EQ(pkunzip({corpus(archive), "-o", out, member}).status, 0);
        EXPECT_EQ(get(out + "/" + member), expected) << archive;
        EXPECT_EQ(tree(out).size(), 1u);
    }
}

TEST(PkunzipLegacy, BadCrcNamesTheMemberAndLeavesNothing) {
    std::string zip = corpus("implode_example.zip");
    if (zip.empty()) GTEST_SKIP() << "no shared corpus (../shared/corpus beside the checkout)";
    std::string dir = scratch(), bad = dir + "/BAD.ZIP", out = dir + "/out";
    std::string bytes = get(zip);
    // Each occurrence has only its first byte zeroed. The search restarts at the same place, where
    // the changed bytes no longer match, and then moves on.
    for (size_t at = bytes.find("\xd9\xdd\x14\x83"); at != std::string::npos;
         at = bytes.find("\xd9\xdd\x14\x83", at))
        bytes[at] = '\0'; // the CRC, in the local header and the directory
    put(bad, bytes);
    // Both extracting with -o and testing must fail, name the member, and leave out empty or
    // absent.
    for (const char* opt : {"-o", "-t"}) {
        RESULT r = pkunzip({bad, opt, out, "*.*"});
        EXPECT_NE(r.status, 0) << r.out;
        EXPECT_NE(r.out.find("I.BIN: bad CRC 8314ddd9 (should be 8314dd00)"), std::string::npos)
            << r.out;
        EXPECT_TRUE(tree(out).empty());
    }
}

TEST(PkunzipLegacy, MixedArchivesSplitBetweenUsAndUnzip) {
    std::string zip = corpus("reduce_example.zip");
    if (zip.empty()) GTEST_SKIP() << "no shared corpus (../shared/corpus beside the checkout)";
    std::string dir = scratch(), mixed = dir + "/MIXED.ZIP";
    // The copy gets a second member added by Info-ZIP zip, so one archive holds the sample's
    // member and a new one.
    put(mixed, get(zip));
    put(dir + "/NEW.TXT", "new\r\n");
    ASSERT_EQ(run({"zip", "-q", mixed, "NEW.TXT"}, dir).status, 0);
    RESULT r = pkunzip({mixed, dir + "/all", "*.*"});
    EXPECT_EQ(r.status, 0) << r.out;
    auto all = tree(dir + "/all");
    EXPECT_EQ(all.size(), 2u) << r.out;
    EXPECT_EQ(all["NEW.TXT"], "new\r\n");
    EXPECT_EQ(all["R.BIN"].size(), 2048u);
    // Each member named alone must give exactly that one file.
    for (const char* name : {"R.BIN", "NEW.TXT"}) {
        std::string one = dir + "/one-" + name;
        r = pkunzip({mixed, one, name});
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(tree(one).size(), 1u) << r.out;
        EXPECT_EQ(tree(one).count(name), 1u) << r.out;
    }
}

TEST(PkunzipLegacy, DosNamesWithCharactersUnzipConverts) {
    // Names of a DOS archive in code page 437: unzip matches its own
    // conversion of them, pkunzip is given them as stored.
    std::string zip = corpus("zip_7075_utf8_paths.zip");
    if (zip.empty()) GTEST_SKIP() << "no shared corpus (../shared/corpus beside the checkout)";
    std::string dir = scratch(), ours = dir + "/ours", theirs = dir + "/theirs";
    mkdir(ours.c_str(), 0755);
    // The name is passed as its stored bytes. pkunzip's single file must have the same name and
    // bytes as a file unzip writes.
    RESULT r = pkunzip({zip, ours, "File 2 - \x94.txt"});
    EXPECT_LE(r.status, 1) << r.out; // unzip warns of the name's damaged Unicode field
    run({"unzip", "-q", "-j", zip, "-d", theirs});
    auto a = tree(ours), b = tree(theirs);
    ASSERT_EQ(a.size(), 1u) << r.out;
    EXPECT_EQ(b.count(a.begin()->first), 1u);
    EXPECT_EQ(b[a.begin()->first], a.begin()->second);
}

// ---------------------------------------------------------------- pkzip

class Pkzip : public ::testing::Test {
protected:
    std::string dir, zip, original;
    // Five members, one of them named "-x". original keeps the bytes for comparison after
    // failures.
    void SetUp() override {
        dir = scratch();
        zip = make_zip(dir, {{"A.TXT", "alpha"},
                             {"DOCS/NOTES.TXT", "notes"},
                             {"a*b.txt", "star"},
                             {"axb.txt", "plain"},
                             {"-x", "dash"}});
        original = get(zip);
    }
    // Nothing of pkzip's work copies is left beside the archive.
    void TearDown() override {
        // Every file under dir is checked, at any depth.
        for (auto& [name, bytes] : tree(dir))
            EXPECT_EQ(name.find(".pkzip-"), std::string::npos) << name;
    }
};

TEST_F(Pkzip, DeletesExactlyTheNamedMembers) {
    RESULT r = pkzip({zip, "-d", "DOCS/NOTES.TXT"});
    EXPECT_EQ(r.status, 0) << r.out;
    // "-x" comes first because make_zip adds files in map order, and '-' sorts before 'A' and 'a'.
    EXPECT_EQ(names_in(zip), (std::vector<std::string>{"-x", "A.TXT", "a*b.txt", "axb.txt"}));
    EXPECT_NE(r.out.find("deleting: DOCS/NOTES.TXT"), std::string::npos) << r.out;
    std::string list = dir + "/$ZRZW$.$$$";
    // The list file removes a name holding '*' and a name that looks like an option, leaving
    // axb.txt.
    put(list, "a*b.txt\r\n-x\r\n");
    r = pkzip({zip, "-d", "@" + list});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(names_in(zip), (std::vector<std::string>{"A.TXT", "axb.txt"}));
    EXPECT_EQ(r.out.find(".pkzip-"), std::string::npos) << r.out; // messages name the archive
}

TEST_F(Pkzip, DeletingEveryMemberLeavesAnEmptyArchive) {
    EXPECT_EQ(pkzip({zip, "-d", "*.*"}).status, 0);
    // 22 bytes is an end-of-central-directory record with no comment; its signature is "PK\5\6".
    EXPECT_EQ(get(zip).size(), 22u);
    EXPECT_EQ(get(zip).substr(0, 4), "PK\5\6");
}

TEST_F(Pkzip, FailuresLeaveTheArchiveAsItWas) {
    RESULT r = pkzip({zip, "-d", "NOPE.TXT"});
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.out.find("is unchanged"), std::string::npos) << r.out;
    // A name not in the archive fails, and the archive's bytes stay identical.
    EXPECT_EQ(get(zip), original);
    // A damaged archive: zip gives up part way.
    std::string damaged =
        original.substr(0, original.size() / 2) + original.substr(original.size() - 22);
    put(zip, damaged);
    EXPECT_NE(pkzip({zip, "-d", "A.TXT"}).status, 0);
    EXPECT_EQ(get(zip), damaged);
    // Read-only: refused, although the directory would let a copy replace it.
    put(zip, original);
    chmod(zip.c_str(), 0444);
    if (access(zip.c_str(), W_OK) != 0) { // root may write anyway
        r = pkzip({zip, "-d", "A.TXT"});
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.out.find("cannot change"), std::string::npos) << r.out;
        EXPECT_EQ(get(zip), original);
    }
    // Any option except -d after the archive gives the usage message and status 2.
    r = pkzip({zip, "-x", "A.TXT"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("usage: pkzip ARCHIVE -d FILE_SPEC"), std::string::npos) << r.out;
}

TEST_F(Pkzip, KeepsPermissionsAndFollowsLinks) {
    // The target has mode 0640 and is changed through a symlink. Afterwards the link is still a
    // link, the target keeps its mode, and it has lost one member.
    chmod(zip.c_str(), 0640);
    std::string link = dir + "/LINK.ZIP";
    ASSERT_EQ(symlink(zip.c_str(), link.c_str()), 0);
    EXPECT_EQ(pkzip({link, "-d", "A.TXT"}).status, 0);
    struct stat st;
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(stat(zip.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(names_in(zip).size(), 4u);
}

// ---------------------------------------------------------------- names that look like commands

// Members named like a wildcard, a list file, with a line end and with
// terminal escapes, beside the plain members they could be taken for.
const std::vector<std::pair<std::string, std::string>> SPECIAL = {
    {"A.TXT", "a\r\n"},
    {"*.*", "star\r\n"},
    {"x\nB.TXT", "x line b\r\n"},
    {"B.TXT", "b\r\n"},
    {"@/etc/passwd", "not the passwords\r\n"},
    {"@\x1b]0;TITLE\x07\x1b[2J", "escapes\r\n"},
};

bool has_control_bytes(const std::string& s) {
    // Newline and tab are allowed because output spans many lines. Any other control byte means a
    // name reached the output raw.
    for (unsigned char c : s)
        if ((c < 0x20 && c != '\n' && c != '\t') || c == 0x7F) return true;
    return false;
}

TEST(ArchiversLiteral, EachNameExtractsOnlyItsMember) {
    std::string dir = scratch(), zip = dir + "/S.ZIP";
    put(zip, stored_zip(SPECIAL));
    // unzip writes the names without their control bytes.
    const std::map<std::string, std::map<std::string, std::string>> expected = {
        {"*.*", {{"*.*", "star\r\n"}}},
        {"x\nB.TXT", {{"xB.TXT", "x line b\r\n"}}},
        {"@/etc/passwd", {{"passwd", "not the passwords\r\n"}}},
        {"@\x1b]0;TITLE\x07\x1b[2J", {{"@]0;TITLE[2J", "escapes\r\n"}}},
    };
    int n = 0;
    // Each special name, given with --literal, extracts only its own member, so A.TXT and B.TXT
    // never appear. Without -d, "@/etc/passwd" is written under its base name, passwd.
    for (auto& [name, files] : expected) {
        std::string out = dir + "/out" + std::to_string(n++);
        mkdir(out.c_str(), 0755);
        RESULT r = pkunzip({zip, "--literal", out, name});
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(tree(out), files) << r.out;
        EXPECT_FALSE(has_control_bytes(r.out)) << r.out;
    }
    // A NUL-separated list: the line end splits nothing.
    std::string list = dir + "/list0", out = dir + "/list";
    // The newline belongs to the first name, so B.TXT is not extracted.
    static const char bytes[] = "x\nB.TXT\0@/etc/passwd\0";
    put(list, std::string(bytes, sizeof bytes - 1));
    mkdir(out.c_str(), 0755);
    RESULT r = pkunzip({zip, "--list0", out, list});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(tree(out), (std::map<std::string, std::string>{{"xB.TXT", "x line b\r\n"},
                                                             {"passwd", "not the passwords\r\n"}}));
    // Without the option "*.*" still means every member.
    std::string all = dir + "/all";
    mkdir(all.c_str(), 0755);
    EXPECT_EQ(pkunzip({zip, all, "*.*"}).status, 0);
    // All six members come out.
    EXPECT_EQ(tree(all).size(), SPECIAL.size());
}

TEST(ArchiversLiteral, EachNameDeletesOnlyItsMember) {
    std::string dir = scratch(), zip = dir + "/S.ZIP";
    std::string original = stored_zip(SPECIAL);
    put(zip, original);
    // The listing order must match SPECIAL's order, because left is built by removing index i from
    // it.
    std::vector<std::string> all = names_in(zip);
    ASSERT_EQ(all.size(), SPECIAL.size());
    // The loop starts at 1, so A.TXT is never deleted, and the archive is restored before each
    // run.
    for (size_t i = 1; i < SPECIAL.size(); i++) {
        put(zip, original);
        RESULT r = pkzip({zip, "-d", "--literal", SPECIAL[i].first});
        EXPECT_EQ(r.status, 0) << r.out;
        std::vector<std::string> left = all;
        left.erase(left.begin() + long(i));
        EXPECT_EQ(names_in(zip), left) << r.out;
        EXPECT_FALSE(has_control_bytes(r.out)) << r.out;
        // "@/etc/passwd" taken literally must never be read as a list file, so text such as
        // "root:" from the system's password file must not show up in the messages.
        EXPECT_EQ(r.out.find("root:"), std::string::npos) << r.out;
    }
    put(zip, original);
    std::string list = dir + "/list0";
    // This deletes "x\nB.TXT" and "*.*", leaving indexes 0, 3, 4 and 5 of the listing.
    static const char bytes[] = "x\nB.TXT\0*.*\0";
    put(list, std::string(bytes, sizeof bytes - 1));
    RESULT r = pkzip({zip, "-d", "--list0", list});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(names_in(zip), (std::vector<std::string>{all[0], all[3], all[4], all[5]})) << r.out;
    // The members left keep their bytes.
    std::string out = dir + "/out";
    mkdir(out.c_str(), 0755);
    // After the deletion, each remaining member keeps its contents, and the escape name is written
    // without its control bytes.
    EXPECT_EQ(pkunzip({zip, out, "*.*"}).status, 0);
    EXPECT_EQ(tree(out), (std::map<std::string, std::string>{{"A.TXT", "a\r\n"},
                                                             {"B.TXT", "b\r\n"},
                                                             {"passwd", "not the passwords\r\n"},
                                                             {"@]0;TITLE[2J", "escapes\r\n"}}));
}

TEST(ArchiversLiteral, MessagesCarryNoControlBytes) {
    std::string dir = scratch(), zip = dir + "/S.ZIP";
    put(zip, stored_zip(SPECIAL));
    // Names that match nothing, in the usual form too: the messages name
    // them with '?' for each control byte.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{zip, dir, "@\x1b]0;NOPE\x07"},
          {zip, "--literal", dir, "NO\x1b[2J\n"}}) {
        RESULT r = pkunzip(args);
        EXPECT_NE(r.status, 0);
        EXPECT_FALSE(has_control_bytes(r.out)) << r.out;
    }
    // Deleting an unknown literal name fails the same way, with no raw control byte in the output.
    RESULT r = pkzip({zip, "-d", "--literal", "NO\x1b]0;T\x07"});
    EXPECT_NE(r.status, 0);
    EXPECT_FALSE(has_control_bytes(r.out)) << r.out;
}

} // namespace
