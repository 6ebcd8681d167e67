// zrconfig: sets up the suite's programs by editing their configuration block.
#include "viewer.h"
#include "zrconfig.h"

int main(int argc, char** argv) {
    zr_options(argc, argv, config_program);
    zr_init(config_program, argc, argv);
    CONFIG cfg; // the run's state, handed to every routine that needs it
    run_config(cfg);
}
