#include "dbf.h"

int main(int argc, char** argv)
{
    return zrdbf_main(argc, argv);
}
