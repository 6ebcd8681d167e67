// Console text library: window, cursor, output and rectangles over the
// display buffer.  Coordinates are 1-based; output ones are window-relative.
#pragma once
#include <cstdint>

namespace con {

enum { NOCURSOR = 0, SOLIDCURSOR = 1, NORMALCURSOR = 2 };

extern int& wscroll; // 0: writing the bottom-right cell does not scroll

void window(int left, int top, int right, int bottom);
void gotoxy(int x, int y);
int wherex();
int wherey();
void clrscr();
void clreol();
void textattr(int attr);
int putch(int c);
int cputs(const char* s);
int cprintf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Rectangle copies: 2 bytes (char, attr) per cell, row by row.
int gettext(int left, int top, int right, int bottom, void* dest);
int puttext(int left, int top, int right, int bottom, const void* src);
void insline();
void delline();
void setcursortype(int type);
void delay(unsigned ms);

} // namespace con
