// zrstar: WordStar documents (128-byte header, extended sequences) as
// plain lines.
#pragma once
#include "frame.h"

constexpr int STAR_CELLS = 499;   // a built line
constexpr int STAR_COLUMNS = 200; // a line without a return breaks here
constexpr int STAR_TEXT = 128;
constexpr int STAR_TAB = 8;

extern const DOCFILTER star_filter;

void star_find_text(DOCVIEW& dv);
void star_build_line(DOCVIEW& dv, uint8_t* cells);
void star_scan_forward(DOCVIEW& dv, int n);
void star_scan_back(DOCVIEW& dv, int n);
