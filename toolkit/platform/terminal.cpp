#include "platform/backend.h"
Backend* make_terminal_backend(const char*) { return nullptr; }
