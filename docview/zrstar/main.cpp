#include "star.h"

static DOCVIEW doc;

int main(int argc, char** argv) { docview_main(doc, star_filter, argc, argv); }
