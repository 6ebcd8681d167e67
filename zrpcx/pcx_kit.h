// The picture kit: display types and their graphics modes, the adapter
// palette, and drawing PCX files on the graphics screen.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>
#include "framebuf.h"
#include "pcx_format.h"

enum {
    PCX_OK = 0,
    PCX_ERR_TYPE = -1,    // display type unknown or none selected
    PCX_ERR_OPEN = -2,    // file cannot be opened
    PCX_ERR_NOT_PCX = -3, // header short or its first byte is not 10
    PCX_ERR_FORMAT = -4,  // a depth or plane count the kit cannot draw
    PCX_ERR_PALETTE = -5, // 256-colour palette missing
    PCX_ERR_DISPLAY = -6, // graphics mode cannot be shown
    PCX_ERR_MODE = -7,    // video mode in force is not the display type's
    PCX_ERR_BUFFER = -8,  // no work buffer
};

enum { DISPLAY_TYPES = 22, TEXT_MODE = 3 };

struct DISPLAYTYPE {
    const char* name;
    int mode; // BIOS video mode, -1 when the kit cannot show it here
    int width, height;
    int colours;
};

extern const DISPLAYTYPE display_types[DISPLAY_TYPES];

struct PCXKIT {
    uint8_t* work = nullptr; // reads go through it
    size_t work_size = 0;
    int display_type = -1; // selected
    int video_mode = TEXT_MODE;
    PCXPALETTE palette{}; // adapter palette
    FRAMEBUF screen;      // the graphics screen while a mode is on
    std::vector<uint8_t> line;
};

void pcx_set_buffer(PCXKIT& kit, uint8_t* buffer, size_t size);
// 0 when the type is one of the kit's (0 to 21).
int pcx_select_display(PCXKIT& kit, int type);
// 1: the selected type's graphics mode on; 0: back to text mode.
int pcx_set_display(PCXKIT& kit, int on);
// The file's header into h (all zero when the file is not a readable PCX file).
int pcx_read_header(const char* name, PCXHEADER* h);
// The file's colours into p: the header's 16 (the adapter's own when the
// header has none), the 256 at the end of the file, nothing for direct colour.
int pcx_file_palette(PCXKIT& kit, int type, const char* name, PCXPALETTE* p);
int pcx_set_palette(PCXKIT& kit, const PCXPALETTE* p);
// Draws the file on the graphics screen at (x, y) and shows it.
int pcx_display_file(PCXKIT& kit, const char* name, int page, int x, int y);
