// zrconfig: sets up the suite's programs by editing their configuration block.
#include "viewer.h"
#include "zrconfig.h"

int main(int argc, char** argv) {
    zr_init(Program::zrconfig, argc, argv);
    run_config();
}
