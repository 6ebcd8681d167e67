#include "wp.h"

static DOCVIEW doc;

int main(int argc, char** argv) { docview_main(doc, wp_filter, argc, argv); }
