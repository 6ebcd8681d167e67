// The printer: ZR_PRINTER is a path (appended to) or "|command".
#pragma once
#include <cstddef>

bool printer_ready();
bool printer_open();
void printer_write(const void* data, size_t n);
void printer_close();
