// A small program on the toolkit that shows what it reads, so that the
// headless console's contract can be checked without any viewer.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include "child.h"
#include "conio.h"
#include "keys.h"
#include "mouse.h"
#include "video.h"
#include "viewer.h"

int main(int argc, char** argv) {
    // The toolkit's defaults: repeat on the top row, pointer placed at 0,0.
    static PROGRAM_DESC probe{};
    probe.name = "probe";
    probe.help = "";
    zr_init(probe, argc, argv);
    std::string mode = argc > 1 ? argv[1] : "keys";
    int line = 1;
    auto show = [&](const std::string& s) {
        video.attribute = 7;
        std::string cells = s;
        cells.resize(80, ' ');
        put_st(1, line, cells.data(), 80);
        line = line % video.screenheight + 1;
    };
    if (mode == "mouse") got_mouse();
    for (;;) {
        if (mode == "mouse" && mouse_installed) {
            int b, x, y;
            get_status(&b, &x, &y);
            if (b)
                show("button " + std::to_string(b) + " at " + std::to_string(x) + "," +
                     std::to_string(y));
            if (!kb_hit()) continue;
        }
        unsigned char scan = 0;
        int k = bgetch(&scan);
        show("key " + std::to_string(k) + " scan " + std::to_string(scan) + " ticks " +
             std::to_string(bios_ticks()));
        if (k == 27) zr_exit(0);
        if (k == 'c') {
            const char* child = getenv("PROBE_CHILD"); // a wrapper around this probe
            show("child " + std::to_string(run_child({child ? child : argv[0], "keys"})));
        }
        if (k == 'd') con::delay(1000);
        if (k == 'b') zr_bell();
        if (k == 'w') {
            wait_any();
            show("waited");
        }
    }
}
