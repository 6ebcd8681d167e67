// zrzip ARCHIVE [HEADING TEXT ROWS HOT SELECT [WORKDIR]]
#include "viewer.h"
#include "zrzip.h"

int main(int argc, char** argv) {
    zr_init(Program::zrzip, argc, argv);
    zrzip_start(argc, argv);
    main_loop();
    viewer_exit(0);
}
