// Work on members through the archivers: not yet wired, the keys do nothing.
#include "zrzip.h"

void view_member() {}
void run_member() {}
void extract_menu() {}
void delete_members() {}
