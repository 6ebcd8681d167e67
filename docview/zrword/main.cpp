#include "word.h"

static DOCVIEW doc;

int main(int argc, char** argv) { docview_main(doc, word_filter, argc, argv); }
