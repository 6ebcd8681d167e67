// How a cell of the display buffer looks on a terminal of each kind.
#include <gtest/gtest.h>
#include "platform/screen_writer.h"

namespace {

// Each case goes through cell_look and every field is compared; the case's name is printed with
// any mismatch.
TEST(ScreenWriter, CellLook) {
    // none has no colour; pairs16 names 16 foregrounds by pair; pairs64 has eight colours and only
    // 64 pairs.
    const COLOUR_MODEL none{}, pairs16{true, true, false}, pairs64{true, false, true};
    struct CASE {
        const char* name;
        uint8_t ch, at;
        bool mono;
        COLOUR_MODEL model;
        char32_t glyph;
        short pair;
        bool bold, reverse, underline, blink;
    };
    // Worked numbers: the box glyph on 0x07 is pair 1 + 7 = 8. 0x1F is pair 1 + 15 + 16 = 32 with
    // 16-colour pairs, but bold and pair 1 + 7 + 8 = 16 with eight colours. Under 64 pairs, 0x77
    // would be pair 64 and takes slot 8. On 0x88 the mono cell blanks yet keeps its blink.
    const CASE cases[] = {
        {"box glyph", 0xB3, 0x07, false, pairs16, U'\u2502', 8, false, false, false, false},
        {"16 colours by pair", 'A', 0x1F, false, pairs16, U'A', 32, false, false, false, false},
        {"blink bit", 'A', 0x9F, false, pairs16, U'A', 32, false, false, false, true},
        {"8 colours: bright by bold", 'A', 0x1F, false, pairs64, U'A', 16, true, false, false,
         false},
        {"64 pairs: grey on black is pair 0", 'A', 0x0F, false, pairs64, U'A', 0, true, false,
         false, false},
        {"64 pairs: the last pair takes grey's slot", 'A', 0x77, false, pairs64, U'A', 8, false,
         false, false, false},
        {"no colours: bright by bold", 'A', 0x1F, false, none, U'A', 0, true, false, false, false},
        {"mono: inverse", 'A', 0x70, true, pairs16, U'A', 0, false, true, false, false},
        {"mono: underline", 'A', 0x09, true, pairs16, U'A', 0, true, false, true, false},
        {"mono: black on black hides", 'A', 0x88, true, pairs16, U' ', 0, false, false, false,
         true},
    };
    for (const CASE& c : cases) {
        CELL_LOOK l = cell_look(c.ch, c.at, c.mono, c.model);
        EXPECT_EQ(uint32_t(l.glyph), uint32_t(c.glyph)) << c.name;
        EXPECT_EQ(l.pair, c.pair) << c.name;
        EXPECT_EQ(l.bold, c.bold) << c.name;
        EXPECT_EQ(l.reverse, c.reverse) << c.name;
        EXPECT_EQ(l.underline, c.underline) << c.name;
        EXPECT_EQ(l.blink, c.blink) << c.name;
    }
}

} // namespace
