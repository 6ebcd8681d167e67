// pkzip ARCHIVE -d [--literal | --list0] FILE_SPEC
// Deletes the named members (a stored name, "@" and a list file, or "*.*";
// with --literal one stored name as it is, with --list0 a NUL-separated list)
// through Info-ZIP's zip, working on a copy so that the archive is never
// lost when something fails part way.
#include <csignal>
#include <cstdio>
#include <unistd.h>
#include "archiver.h"
#include "work_copy.h"

using namespace arc;

namespace {

// Killed while copying: the half-made copy goes.
void on_signal(int sig) {
    const char* copy = work_copy_path();
    if (copy[0]) unlink(copy);
    signal(sig, SIG_DFL);
    raise(sig);
}

} // namespace

int main(int argc, char** argv) {
    messages_to_file();
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string archive, file_spec, error;
    FILE_SPEC wanted;
    SPEC_FORM form = SPEC_FORM::usual;
    if (!parse_pkzip(args, archive, file_spec, error, &form) ||
        !parse_file_spec(file_spec, wanted, error, form)) {
        say(stderr, "pkzip: " + error);
        return 2;
    }
    signal(SIGINT, on_signal);
    signal(SIGTERM, on_signal);
    signal(SIGHUP, on_signal);
    WORK_COPY w;
    if (!make_work_copy(archive, w, error)) {
        say(stderr, "pkzip: " + error);
        return 2;
    }

    std::vector<std::string> zip{"zip", "-d"};
    if (wanted.all) {
        zip.push_back(w.copy);
        zip.push_back("*");
    } else {
        // Names are matched as they stand: no wildcards, none taken for an option.
        zip.push_back("-nw");
        zip.push_back(w.copy);
        zip.push_back("--");
        zip.insert(zip.end(), wanted.names.begin(), wanted.names.end());
    }
    // zip's messages name the archive, not the copy.
    std::string copy_name = w.copy.substr(w.copy.rfind('/') + 1);
    LINE_SINK pass = [&](const std::string& line) {
        say(stdout, replace_all(replace_all(line, w.copy, archive), copy_name, archive));
    };
    int rc = run_tool(zip, &pass, true, error);
    if (rc != 0) {
        drop_work_copy(w);
        if (rc < 0) say(stderr, "pkzip: " + error);
        say(stderr, "pkzip: " + archive + " is unchanged");
        return rc < 0 ? 127 : rc;
    }
    if (!replace_with_copy(w, error)) {
        say(stderr, "pkzip: " + error);
        say(stderr, "pkzip: " + archive + " is unchanged");
        return 2;
    }
    return 0;
}
