/*
 * Chooses the display adapter from the ZR_ADAPTER environment variable, matched without regard to
 * case against the names in adapter_names. It falls back to VGA when the variable is unset or
 * unknown. Two small maps go on from there: adapter to display type number, and display type to
 * the class name shown.
 */
#include <cstdlib>
#include <strings.h>
#include "zrpcx.h"

namespace {

struct {
    const char* name;
    int adapter;
} const adapter_names[] = {
    {"CGA", ADAPTER_CGA},           {"MCGA", ADAPTER_MCGA},       {"EGA", ADAPTER_EGA},
    {"EGA64", ADAPTER_EGA64},       {"EGAMONO", ADAPTER_EGAMONO}, {"8514", ADAPTER_8514},
    {"HERCULES", ADAPTER_HERCULES}, {"ATT400", ADAPTER_ATT400},   {"VGA", ADAPTER_VGA},
    {"NONE", ADAPTER_NONE},
};

} // namespace

int detect_adapter() {
    const char* a = getenv("ZR_ADAPTER");
    if (a)
        for (const auto& n : adapter_names)
            if (strcasecmp(a, n.name) == 0) return n.adapter;
    return ADAPTER_VGA;
}

// Adapters not listed get -1, including MCGA, EGAMONO, 8514, HERCULES, ATT400 and NONE.
int adapter_display_type(int adapter) {
    switch (adapter) {
    case ADAPTER_CGA: return 0;
    case ADAPTER_EGA: return 5;
    case ADAPTER_EGA64: return 4;
    case ADAPTER_VGA: return 7;
    default: return -1;
    }
}

const char* display_class(int type) {
    if (type == 0 || type == 1) return "CGA";
    if (type >= 2 && type <= 5) return "EGA";
    if (type >= 6 && type <= 8) return "VGA";
    if (type == 9) return "Hercules";
    return "CGA, EGA or VGA"; // no type of ours: any of the adapters that show pictures
}
