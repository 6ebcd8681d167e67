#include "zrpcx.h"
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include "boxes.h"
#include "conio.h"
#include "files.h"
#include "keys.h"
#include "mouse.h"
#include "pcx_kit.h"
#include "video.h"
#include "viewer.h"

namespace {

const char* const msg_graphics = "Unable to Enter Graphics Mode";
const char* const msg_palette = "Unable to Get File Pallete";
const char* const msg_bios_palette = "Unable to Set BIOS Palette";
const char* const msg_not_pcx = "File Is Not a PCX File";
const char* const msg_prompt = "[ Press Any Key To Continue ]";

// Why the file at path cannot be read, or "" when it can.
std::string unreadable(const std::string& path) {
    FILE_KIND kind;
    int fd = open_readable(path.c_str(), &kind);
    if (fd < 0) return strerror(errno);
    close(fd);
    return "";
}

// A message centred in the box in the middle of the screen.
void prompt_box(const char* message) {
    ANY_KEY_BOX box{};
    box.left = 17;
    box.top = 10;
    box.right = 63;
    box.bottom = 16;
    box.frame_attr = video.currmode == 7 ? 7 : 113;
    box.interior_attr = 112;
    box.prompt_attr = video.currmode <= 3 ? 79 : 7;
    box.message_col = (46 - int(strlen(message))) / 2;
    box.prompt_col = 8;
    box.prompt_row = 5;
    any_key_box(message, box);
}

// Back in text mode, the message in the prompt box.
int fail(PCXKIT& kit, const char* message) {
    pcx_set_display(kit, 0);
    prompt_box(message);
    return 0;
}

void centred(int row, const std::string& text) {
    int col = (79 - int(text.size())) / 2;
    con::gotoxy(col < 1 ? 1 : col, row); // a long name starts at the left
    con::cputs(text.c_str());
}

} // namespace

void monitor_message(const ZRPCX& s) {
    con::setcursortype(con::NOCURSOR);
    std::string line1 = "You do Not have the Correct Monitor to Dipslay " + s.name;
    std::string line2 =
        s.name + " Requires a " + display_class(s.display_type) + " Compatible Monitor";
    frame_box(1, 10, 80, 17, video.currmode == 7 ? 7 : 113, 112, false);
    centred(2, line1);
    centred(3, line2);
    con::textattr(video.currmode <= 3 ? 79 : 7);
    con::gotoxy(23, 5);
    con::cputs(msg_prompt);
    wait_any();
    con::setcursortype(con::NORMALCURSOR);
}

int show_picture(ZRPCX& s, const char* typed) {
    s.adapter = detect_adapter();
    s.display_type = adapter_display_type(s.adapter);

    s.buffer = static_cast<uint8_t*>(malloc(WORK_BUFFER));
    if (!s.buffer) {
        zr_error("zrpcx: no memory for the work buffer");
        return 255;
    }
    pcx_set_buffer(s.kit, s.buffer, WORK_BUFFER);

    s.name = complete_name(typed);
    s.path = open_name(s.name);
    // A file that cannot be read is no picture to show: the reason goes to
    // standard error; the box stays for a file that is read and is no PCX.
    if (std::string why = unreadable(s.path); !why.empty()) {
        std::string shown = s.name == typed ? s.name : std::string(typed) + " (" + s.name + ")";
        zr_error("zrpcx: " + shown + ": " + why);
        return 255;
    }

    if (pcx_select_display(s.kit, s.display_type) != 0) {
        monitor_message(s);
        return 0;
    }
    if (pcx_set_display(s.kit, 1) != 0) return fail(s.kit, msg_graphics);

    // One plane of 1 bit keeps black and bright white whatever the header says.
    pcx_bw_palette(&s.palette);
    pcx_read_header(s.path.c_str(), &s.header);
    if (wants_file_palette(s.header) &&
        pcx_file_palette(s.kit, s.display_type, s.path.c_str(), &s.palette) != 0)
        return fail(s.kit, msg_palette);
    if (pcx_set_palette(s.kit, &s.palette) != 0) return fail(s.kit, msg_bios_palette);

    int r = pcx_display_file(s.kit, s.path.c_str(), 0, 0, 0);
    if (r != 0) {
        pcx_set_display(s.kit, 0);
        if (r == PCX_ERR_MODE)
            monitor_message(s);
        else
            prompt_box(msg_not_pcx);
        return 0;
    }

    unsigned char scan;
    for (;;) {
        while (!kb_hit()) {}
        int key = bgetch(&scan);
        if (key == K_ENTER || key == K_ESC) break;
    }
    pcx_set_display(s.kit, 0);
    return 1;
}
