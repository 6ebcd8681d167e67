// Changing an archive without ever losing it: the change is made on a copy
// beside it, which replaces it only once the change has succeeded.
#pragma once
#include <string>

namespace arc {

struct WORK_COPY {
    std::string archive; // the real file (links followed)
    std::string copy;    // the copy beside it, "" when none
    unsigned mode = 0;   // the archive's permission bits
};

// Makes the copy.  False with a message when the archive cannot be read or
// written, or the copy cannot be made (it is then removed again).
bool make_work_copy(const std::string& archive, WORK_COPY& w, std::string& error);
// Puts the changed copy in the archive's place, with the archive's permissions.
bool replace_with_copy(WORK_COPY& w, std::string& error);
// Removes the copy (the archive stays as it was).
void drop_work_copy(WORK_COPY& w);
// The copy's path for a signal handler to remove (async-signal-safe to use).
const char* work_copy_path();

} // namespace arc
