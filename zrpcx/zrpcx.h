// The picture viewer: one PCX file full screen in the graphics mode that
// suits the display adapter, until Enter or Esc.
#pragma once
#include "viewer.h"
#include <cstdint>
#include <string>
#include "pcx_format.h"
#include "pcx_kit.h"

enum ADAPTER {
    ADAPTER_NONE,
    ADAPTER_CGA,
    ADAPTER_MCGA,
    ADAPTER_EGA,
    ADAPTER_EGA64,
    ADAPTER_EGAMONO,
    ADAPTER_8514,
    ADAPTER_HERCULES,
    ADAPTER_ATT400,
    ADAPTER_VGA,
};

enum { WORK_BUFFER = 20000 };

struct ZRPCX {
    int adapter = ADAPTER_VGA;
    int display_type = -1; // -1: none suits the adapter
    uint8_t* buffer = nullptr;
    std::string name; // as completed: shown in the messages
    std::string path; // the file that name stands for
    PCXHEADER header{};
    PCXPALETTE palette{};
    PCXKIT kit; // the picture kit's state
};

// The adapter ZR_ADAPTER names (VGA when unset or not one of the names).
int detect_adapter();
// Display type for an adapter, -1 for none.
int adapter_display_type(int adapter);
// Adapter class of a display type, for the monitor message.
const char* display_class(int type);
// ".PCX" added when the name has no '.', then all of it in upper case.
std::string complete_name(const std::string& typed);
// The existing file a completed name stands for, directories included,
// matched without regard to case.
std::string open_name(const std::string& completed);
// Whether the picture takes its palette from the file: every picture but
// one plane of 1 bit (that one is shown black and white).
bool wants_file_palette(const PCXHEADER& h);

void monitor_message(const ZRPCX& s);
// Opens the file, picks the display type for the adapter, shows the
// picture until a key and goes back to text mode, or shows why it cannot;
// returns the exit status.
int show_picture(ZRPCX& s, const char* typed);

// This program as the toolkit knows it.
extern const PROGRAM_DESC pcx_program;
