// zrword: the text stream of Word for DOS and Word for Windows 1.x/2.0
// documents, in lines of at most 79 columns.
#pragma once
#include "frame.h"

constexpr int WORD_COLUMNS = 79; // a line breaks when it reaches this
// Bytes of a built line: 80 cells of a character and three marks each in UTF-8.
constexpr int WORD_LINE_BYTES = 80 * 16;

extern const DOCFILTER word_filter;

void word_find_text(DOCVIEW& dv);
// Into WORD_LINE_BYTES blank bytes (80 are enough outside UTF-8).
void word_build_line(DOCVIEW& dv, uint8_t* cells);
// True when the position has reached the text end (or the end of the data).
bool word_at_end(const DOCVIEW& dv);
void word_draw(DOCVIEW& dv);
void word_key(DOCVIEW& dv, int key);
void word_rewind(DOCVIEW& dv, int rows);
