// zrview FILE [HEADING TEXT ROWS]: shows FILE as text or hex until Esc or Enter.
#include "zrview.h"

#include <cerrno>
#include <conio.h>
#include <export.h>
#include <cstring>
#include <fcntl.h>
#include <mouse.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <video.h>
#include <viewer.h>
#include <files.h>
#include <climits>

int main(int argc, char** argv) {
    zr_options(argc, argv, view_program);
    EXPORT_WORDS words;
    take_export_words(argc, argv, words);
    if (words.csv || words.deleted) {
        zr_error("zrview: --csv and --deleted are for zrcalc and zrdbf; here only --dump");
        zr_exit(1);
    }
    if (!words.dump) { // a dump needs no terminal
        zr_init(view_program, argc, argv);
        viewer_args();
    }
    if (argc < 2) {
        zr_error("zrview: no file named (zrview FILE [HEADING TEXT ROWS])");
        zr_exit(1);
    }
    // A file that cannot be shown ends the run at once, the screen untouched.
    // "-" is standard input (keys then come from the terminal).
    const char* name = argv[1];
    ZRVIEW zv;
    FILE_KIND kind = FILE_KIND::stream;
    int fd = strcmp(name, "-") == 0 ? dup(STDIN_FILENO) : open_readable(name, &kind);
    if (fd < 0) {
        zr_error(std::string("zrview: ") + name + ": " + strerror(errno));
        zr_exit(1);
    }

    if (words.dump && kind != FILE_KIND::regular) {
        zr_error(std::string("zrview: ") + name + ": --dump reads a regular file only");
        zr_exit(1);
    }
    if (words.dump) {
        view_open(zv, fd, name, dump_rows(argc, argv, 5), viewer.heading_color, viewer.text_color);
        dump_pages(zv);
        close(fd);
        std::string why;
        if (!out_finish(why)) {
            zr_error("zrview: " + why);
            zr_exit(1);
        }
        zr_exit(0);
    }
    con::setcursortype(con::NOCURSOR);
    if (kind != FILE_KIND::regular) {
        // Pipes are copied whole (as far as the disk allows); a device may
        // never end, so its copy stops at 64 MB.
        struct stat st {};
        bool device = fstat(fd, &st) == 0 && !S_ISFIFO(st.st_mode) && !S_ISSOCK(st.st_mode);
        int copy = copy_stream(fd, name, device ? int64_t(64) << 20 : INT64_MAX);
        int e = errno;
        close(fd);
        if (copy < 0) {
            zr_error(std::string("zrview: ") + name + ": cannot copy it to view: " + strerror(e));
            zr_exit(1);
        }
        fd = copy;
    }
    view_open(zv, fd, name, video.screenheight, viewer.heading_color, viewer.text_color);
    mouse_heading(zv);
    con::setcursortype(con::NOCURSOR);
    home(zv);
    pos_mouse(0, 0);
    show_cursor();
    display_more(zv);

    close(fd);
    viewer_exit(0);
}
