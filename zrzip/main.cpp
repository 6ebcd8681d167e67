// zrzip ARCHIVE [HEADING TEXT ROWS HOT SELECT [WORKDIR]]
#include "viewer.h"
#include "zrzip.h"

int main(int argc, char** argv) {
    zr_options(argc, argv, zip_program);
    zr_init(zip_program, argc, argv);
    ZRZIP zz; // the one archive of this run
    zrzip_start(zz, argc, argv);
    main_loop(zz);
    viewer_exit(0);
}
