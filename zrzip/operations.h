// What the member commands share: names and places, the list file, and
// starting an archiver with its messages kept for the screen.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct ZRZIP;

// The name handed to the archivers: the member's name exactly as the
// central directory stores it, however long.
std::string stored_name(const ZRZIP& zz, int index);
// Its uncompressed size as the central directory gives it (the Zip64
// field when there is one).
uint64_t member_size(const ZRZIP& zz, int index);
// The part after its last '/': the name the member is extracted under.
std::string stored_base(const std::string& stored);

// The private directory where members are extracted to be viewed or run
// (mode 0700, removed when zrzip ends); made on first use, "" when it
// cannot be made.
const std::string& work_area(ZRZIP& zz);
// Where archivers run: word 7 when given, else the directory that was
// current when zrzip started (so that names given relative to it work).
std::string work_directory(ZRZIP& zz);
void make_current(const std::string& dir);

// Writes the stored names of the marked members, each followed by a NUL
// byte (a name may hold any other), into "$ZRZW$.$$$" of the work area for
// the archivers' --list0 and remembers its path.  False when the file
// cannot be created.
bool write_list_file(ZRZIP& zz);
bool any_marked(const ZRZIP& zz);

// Where zrzip's helper NAME (zrview, pkunzip, pkzip) is: beside zrzip, in
// ../libexec/zr/ from zrzip's directory (an installed tree), then along
// PATH; "" when it is nowhere.
std::string helper_path(const ZRZIP& zz, const std::string& name);
// The line shown when NAME is nowhere.
std::string cannot_start(const std::string& name);

// The whole screen kept while an archiver runs on it, and put back.
void save_screen(ZRZIP& zz);
void restore_screen(const ZRZIP& zz);
// The whole screen is already saved and cleared: starts the archiver with
// its messages collected, shows them with "Press any key to continue." and
// waits for a key.
void run_archiver(ZRZIP& zz, const std::vector<std::string>& argv);
// Lines on the cleared screen in attribute 7, the last ones when they do
// not fit, with "Press any key to continue." after a blank line; then a key.
void show_and_wait(const ZRZIP& zz, const std::vector<std::string>& lines);
