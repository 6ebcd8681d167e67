// The key and mouse decoder from tables of what terminals send, with no
// terminal: bytes in pieces and the time they come.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "keytable.h"
#include "platform/input_decoder.h"

namespace {

struct KEY {
    int value, scan;
};

// Pieces come gap_ms apart; between them the decoder is polled as the
// terminal's idle wait does, so a long gap times a held Esc out.
std::vector<KEY> decode(const std::vector<std::string>& pieces, int gap_ms, INPUT_DECODER& d) {
    uint64_t t = 1000;
    for (size_t i = 0; i < pieces.size(); i++) {
        if (i > 0) {
            t += uint64_t(gap_ms);
            d.decode(t);
        }
        d.feed(pieces[i].data(), pieces[i].size(), t);
        d.decode(t);
    }
    d.decode(t + INPUT_DECODER::kEscDelayMs);
    std::vector<KEY> out;
    while (d.has_key()) {
        KEY_EVENT k = d.pop_key();
        out.push_back({k.value, k.scan});
    }
    return out;
}

std::string show(const std::vector<KEY>& keys) {
    std::string s;
    for (const KEY& k : keys) s += std::to_string(k.value) + "/" + std::to_string(k.scan) + " ";
    return s;
}

const KEY Up{K_UP, 72}, Down{K_DOWN, 80}, Home{K_HOME, 71}, END{K_END, 79}, Ins{K_INS, 82},
    Del{K_DEL, 83}, PgUp{K_PGUP, 73}, PgDn{K_PGDN, 81}, F1{K_F1, 59}, F5{K_F5, 63}, F12{261, 134},
    Esc{27, 1}, Enter{13, 28}, CtrlLeft{K_CTRL_LEFT, 115}, CtrlRight{K_CTRL_RIGHT, 116},
    AltX{45 + 127, 45}, Alt1{120 + 127, 120}, AltUp{152 + 127, 152}, ShiftF1{84 + 127, 84},
    CtrlPgUp{132 + 127, 132}, BackTab{15 + 127, 15};

TEST(InputDecoder, KeySequencesOfEachTerminal) {
    struct CASE {
        const char* name;
        std::vector<std::string> pieces;
        int gap_ms;
        std::vector<KEY> want;
    };
    const CASE cases[] = {
        {"xterm cursor keys", {"\033[A\033OA\033[H\033[F"}, 0, {Up, Up, Home, END}},
        {"xterm function keys", {"\033OP\033[15~\033[24~"}, 0, {F1, F5, F12}},
        {"xterm modifiers",
         {"\033[1;5D\033[1;2P\033[1;3A\033[5;5~"},
         0,
         {CtrlLeft, ShiftF1, AltUp, CtrlPgUp}},
        {"xterm back tab", {"\033[Z"}, 0, {BackTab}},
        {"vt220 editing keys",
         {"\033[1~\033[4~\033[2~\033[3~\033[5~\033[6~"},
         0,
         {Home, END, Ins, Del, PgUp, PgDn}},
        {"vt220 F1", {"\033[11~"}, 0, {F1}},
        {"linux console F1 F5", {"\033[[A\033[[E"}, 0, {F1, F5}},
        {"rxvt home end", {"\033[7~\033[8~"}, 0, {Home, END}},
        {"rxvt ctrl and shift", {"\033Od\033[a\033[5^"}, 0, {CtrlLeft, Up, CtrlPgUp}},
        {"application keypad", {"\033OM\033Ok\033Oq"}, 0, {Enter, {'+', 13}, {'1', 2}}},
        {"alt letters and digits", {"\033x\033X\0331"}, 0, {AltX, AltX, Alt1}},
        {"alt before a cursor key", {"\033\033[A"}, 0, {AltUp}},
        {"meta sets the top bit", {"\xf8"}, 0, {AltX}},
        {"plain and control bytes",
         {"a\r\t\x7f\x08\x01"},
         0,
         {{'a', 30}, Enter, {9, 15}, {8, 14}, {8, 14}, {1, 30}}},
        {"utf-8 to code page 437", {"\xc3\xa9\xc3\xbc"}, 0, {{130, 0}, {129, 0}}},
        {"utf-8 outside code page 437", {"\xe2\x82\xac"}, 0, {}},
        {"utf-8 split", {"\xc3", "\xa9"}, 5, {{130, 0}}},
        {"sequence in pieces", {"\033", "[1;", "5C"}, 10, {CtrlRight}},
        {"alt key in pieces", {"\033", "x"}, 10, {AltX}},
        {"lone esc times out", {"\033"}, 0, {Esc}},
        {"esc then late bytes", {"\033", "[A"}, 30, {Esc, {'[', 26}, {'A', 30}}},
        {"two escs", {"\033\033"}, 0, {Esc, Esc}},
        {"esc then enter", {"\033\r"}, 0, {Esc, Enter}},
        {"terminal replies are no keys", {"\033[?1;2c\033[>0;1;0c"}, 0, {}},
        {"cut sequence at the timeout", {"\033[1;5"}, 0, {}},
        {"mouse report is no key", {"\033[<0;5;7M\033[<0;5;7m"}, 0, {}},
        {"wheel gives three lines",
         {"\033[<64;1;1M\033[<65;1;1M"},
         0,
         {Up, Up, Up, Down, Down, Down}},
        {"wheel held while moving is no notch", {"\033[<96;1;1M"}, 0, {}},
    };
    for (const CASE& c : cases) {
        INPUT_DECODER d;
        std::vector<KEY> got = decode(c.pieces, c.gap_ms, d);
        EXPECT_EQ(show(got), show(c.want)) << c.name;
    }
}

TEST(InputDecoder, TerminalsOwnStringsComeFirst) {
    INPUT_DECODER d;
    d.add_sequence("\033[11^", term_key(TK_F1 + 1, 0)); // a terminal whose F2 looks like Ctrl+F1
    d.add_sequence("\033Oo", char_key('/'));
    EXPECT_EQ(show(decode({"\033[11^\033Oo\033[12^"}, 0, d)),
              show({{K_F2, 60}, {'/', 53}, {95 + 127, 95}}));
}

TEST(InputDecoder, HeldBytesFallDue) {
    INPUT_DECODER d;
    EXPECT_EQ(d.wait_ms(0), -1);
    d.feed("\033[", 2, 100);
    d.decode(110);
    EXPECT_FALSE(d.has_key());
    EXPECT_EQ(d.wait_ms(110), 15);
    EXPECT_EQ(d.wait_ms(200), 0);
}

TEST(InputDecoder, MouseReports) {
    INPUT_DECODER d;
    auto feed = [&](const std::string& s) {
        d.feed(s.data(), s.size(), 0);
        d.decode(0);
    };
    // A click that comes and goes between two status reads is still seen.
    feed("\033[<0;10;5M\033[<0;10;5m");
    MOUSE_STATE m = d.pop_mouse();
    EXPECT_EQ(m.buttons, 1);
    EXPECT_EQ(m.col, 9);
    EXPECT_EQ(m.row, 4);
    EXPECT_EQ(d.pop_mouse().buttons, 0);

    // Moves with the right button held, then without buttons: each counted.
    unsigned long before = d.pop_mouse().moves;
    feed("\033[<2;3;3M\033[<34;4;3M\033[<34;5;3M");
    m = d.pop_mouse();
    EXPECT_EQ(m.buttons, 2);
    EXPECT_EQ(m.col, 4);
    EXPECT_EQ(m.moves, before + 3);
    feed("\033[<2;5;3m\033[<35;6;3M");
    m = d.pop_mouse();
    EXPECT_EQ(m.buttons, 0);
    EXPECT_EQ(m.col, 5);

    // The wheel moves the pointer but presses nothing.
    feed("\033[<64;20;10M");
    m = d.pop_mouse();
    EXPECT_EQ(m.buttons, 0);
    EXPECT_EQ(m.col, 19);
    while (d.has_key()) d.pop_key();

    // The old form only while the terminal has been asked for it; its
    // release names no button.
    d.set_old_mouse(true);
    feed("\033[M\x21\x22\x23"); // middle down at 1,2
    m = d.pop_mouse();
    EXPECT_EQ(m.buttons, 4);
    EXPECT_EQ(m.col, 1);
    EXPECT_EQ(m.row, 2);
    feed("\033[M\x23\x22\x23");
    EXPECT_EQ(d.pop_mouse().buttons, 0);
    EXPECT_FALSE(d.has_key());

    // A reset keeps the latest state and drops changes not yet seen.
    feed("\033[<0;1;1M\033[<0;1;1m\033[<0;2;2M");
    m = d.settle_mouse();
    EXPECT_EQ(m.buttons, 1);
    EXPECT_EQ(m.col, 1);
    EXPECT_FALSE(d.has_mouse_change());

    // Coordinates before the window's corner are its corner.
    feed("\033[<0;0;0M");
    m = d.pop_mouse();
    EXPECT_EQ(m.col, 0);
    EXPECT_EQ(m.row, 0);
}

} // namespace
