// zrwp: the document area of WordPerfect 5.x documents as plain lines.
#pragma once
#include "frame.h"

constexpr int WP_CELLS = 150;   // a built line
constexpr int WP_COLUMNS = 129; // a line without a return breaks here
constexpr int WP_TAB = 5;

extern const DOCFILTER wp_filter;

void wp_find_text(DOCVIEW& dv);
void wp_build_line(DOCVIEW& dv, uint8_t* cells);
void wp_scan_forward(DOCVIEW& dv, int n);
void wp_scan_back(DOCVIEW& dv, int n);
