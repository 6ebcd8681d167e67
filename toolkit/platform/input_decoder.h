// Bytes from a terminal, and the times they came, turned into key and mouse
// events: the xterm, vt220, rxvt and linux console key forms, SGR and old
// mouse reports, and a lone Esc told from the start of a sequence by a
// timeout.  It reads no file and knows no curses: it is fed bytes and the
// clock, so a table of sequences tests it whole.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>
#include "platform/backend.h"

// Keys without a character, as the terminal names them.
enum TERM_KEY {
    TK_UP,
    TK_DOWN,
    TK_LEFT,
    TK_RIGHT,
    TK_HOME,
    TK_END,
    TK_PGUP,
    TK_PGDN,
    TK_INS,
    TK_DEL,
    TK_F1,
    TK_F12 = TK_F1 + 11,
    TK_COUNT
};
// The PC key for a terminal key with an xterm modifier number
// (1 + shift 1, alt 2, ctrl 4; 0 for none).
KEY_EVENT term_key(int key, int mod);
// The PC key that types a character.
KEY_EVENT char_key(int c);
constexpr KEY_EVENT kBackTab = {15 + 127, 15};

class INPUT_DECODER {
public:
    // Bytes that start a sequence are a key of their own once nothing more
    // has come for this long.
    static constexpr int kEscDelayMs = 25;

    // The terminal's own string for a key, tried before the common forms.
    void add_sequence(const std::string& seq, KEY_EVENT key) { seqs_.push_back({seq, key}); }
    // Old-form mouse reports ("CSI M" and three bytes) are read only while
    // the terminal has been asked for them.
    void set_old_mouse(bool on) { old_mouse_ = on; }

    void feed(const char* p, size_t n, uint64_t now_ms);
    // Decodes the complete events.
    void decode_complete() { decode_all(false); }
    // The same, and bytes held past the timeout are taken as they stand.
    void decode(uint64_t now_ms);
    // Milliseconds until held bytes fall due (0: due now), -1 when none held.
    int wait_ms(uint64_t now_ms) const;

    bool has_key() const { return !keys_.empty(); }
    KEY_EVENT pop_key();
    // A change of the buttons not yet seen, else the pointer as it stands:
    // a quick click is never lost between two status reads.
    bool has_mouse_change() const { return !changes_.empty(); }
    MOUSE_STATE pop_mouse();
    // The mouse driver was reset: the latest state, older changes dropped.
    MOUSE_STATE settle_mouse();
    // A button is down as the latest report has it.
    bool button_down() const { return (changes_.empty() ? mouse_ : changes_.back()).buttons != 0; }
    // The terminal has reported the mouse at least once.
    bool mouse_reported() const { return reported_; }

private:
    struct SEQ_KEY {
        std::string seq;
        KEY_EVENT key;
    };

    void decode_all(bool flush);
    int decode_one(bool flush);
    int decode_escape(size_t at, bool flush);
    int decode_csi(size_t at, bool flush, bool alt);
    int decode_ss3(size_t at, bool flush);
    int decode_utf8(bool flush);
    bool own_sequence(size_t at, int used);
    void push_alt(unsigned char c);
    void push_mouse(int b, int x, int y, bool release, bool sgr);

    std::string in_;       // bytes not decoded yet
    uint64_t in_time_ = 0; // when the last of them came
    std::vector<SEQ_KEY> seqs_;
    bool old_mouse_ = false;
    std::deque<KEY_EVENT> keys_;
    std::deque<MOUSE_STATE> changes_;
    MOUSE_STATE mouse_{};
    bool reported_ = false;
};
