#include "dbf.h"

#include "viewer.h"

int main(int argc, char** argv) {
    zr_options(argc, argv, dbf_program);
    return zrdbf_main(argc, argv);
}
