#include "platform/input_decoder.h"
#include "cp437.h"
#include "keytable.h"

namespace {

constexpr size_t kMouseQueue = 64;

// PC scan codes of the keys without a character.
struct SCANS {
    unsigned char plain, shift, ctrl, alt;
};

const SCANS kScan[TK_COUNT] = {
    {72, 72, 141, 152},   {80, 80, 145, 160},   {75, 75, 115, 155}, {77, 77, 116, 157},
    {71, 71, 119, 151},   {79, 79, 117, 159},   {73, 73, 132, 153}, {81, 81, 118, 161},
    {82, 82, 146, 162},   {83, 83, 147, 163},   {59, 84, 94, 104},  {60, 85, 95, 105},
    {61, 86, 96, 106},    {62, 87, 97, 107},    {63, 88, 98, 108},  {64, 89, 99, 109},
    {65, 90, 100, 110},   {66, 91, 101, 111},   {67, 92, 102, 112}, {68, 93, 103, 113},
    {133, 135, 137, 139}, {134, 136, 138, 140},
};

// "CSI n ~" numbers (vt220, xterm, rxvt, linux).
int tilde_key(int n) {
    switch (n) {
    case 1:
    case 7: return TK_HOME;
    case 2: return TK_INS;
    case 3: return TK_DEL;
    case 4:
    case 8: return TK_END;
    case 5: return TK_PGUP;
    case 6: return TK_PGDN;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: return TK_F1 + (n - 11);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21: return TK_F1 + 5 + (n - 17);
    case 23: return TK_F1 + 10;
    case 24: return TK_F1 + 11;
    }
    return -1;
}

// Final letter of "CSI 1;m X" and "SS3 X".
int letter_key(char c) {
    switch (c) {
    case 'A': return TK_UP;
    case 'B': return TK_DOWN;
    case 'C': return TK_RIGHT;
    case 'D': return TK_LEFT;
    case 'H': return TK_HOME;
    case 'F': return TK_END;
    case 'P':
    case 'Q':
    case 'R':
    case 'S': return TK_F1 + (c - 'P');
    }
    return -1;
}

} // namespace

KEY_EVENT term_key(int key, int mod) {
    int m = mod > 1 ? mod - 1 : 0;
    const SCANS& s = kScan[key];
    int scan = (m & 4) ? s.ctrl : (m & 2) ? s.alt : (m & 1) ? s.shift : s.plain;
    return {scan + 127, scan};
}

KEY_EVENT char_key(int c) { return {c, scan_of_char(c)}; }

void INPUT_DECODER::feed(const char* p, size_t n, uint64_t now_ms) {
    if (n == 0) return;
    in_.append(p, n);
    in_time_ = now_ms;
}

void INPUT_DECODER::decode(uint64_t now_ms) {
    decode_all(false);
    if (!in_.empty() && now_ms >= in_time_ + kEscDelayMs) decode_all(true);
}

int INPUT_DECODER::wait_ms(uint64_t now_ms) const {
    if (in_.empty()) return -1;
    uint64_t due = in_time_ + kEscDelayMs;
    return now_ms >= due ? 0 : int(due - now_ms);
}

KEY_EVENT INPUT_DECODER::pop_key() {
    KEY_EVENT k = keys_.front();
    keys_.pop_front();
    return k;
}

MOUSE_STATE INPUT_DECODER::pop_mouse() {
    if (!changes_.empty()) {
        mouse_ = changes_.front();
        changes_.pop_front();
    }
    return mouse_;
}

MOUSE_STATE INPUT_DECODER::settle_mouse() {
    if (!changes_.empty()) {
        mouse_ = changes_.back();
        changes_.clear();
    }
    return mouse_;
}

void INPUT_DECODER::decode_all(bool flush) {
    while (!in_.empty()) {
        int used = decode_one(flush);
        if (used == 0) break; // incomplete: wait for more
        in_.erase(0, size_t(used));
    }
}

// Decodes the event at the front of in_; returns the bytes used, 0 when the
// bytes so far start a sequence that is not complete yet.
int INPUT_DECODER::decode_one(bool flush) {
    unsigned char c = (unsigned char)in_[0];
    if (c == 0x1b) return decode_escape(0, flush);
    if (c >= 0x80) return decode_utf8(flush);
    if (c == 0x7f || c == 0x08)
        keys_.push_back({8, 14});
    else if (c != 0)
        keys_.push_back(char_key(c));
    return 1;
}

// Alt+key: the key's scan code, as the PC keyboard gives it.
void INPUT_DECODER::push_alt(unsigned char c) {
    int scan = 0;
    if (c >= '1' && c <= '9')
        scan = 120 + (c - '1');
    else if (c == '0')
        scan = 129;
    else if (c == '-')
        scan = 130;
    else if (c == '=')
        scan = 131;
    else if (c >= 0x20 && c < 0x7f)
        scan = scan_of_char(c >= 'A' && c <= 'Z' ? c + 32 : c);
    if (scan > 0) keys_.push_back({scan + 127, scan});
}

int INPUT_DECODER::decode_utf8(bool flush) {
    unsigned char c = (unsigned char)in_[0];
    int len = c >= 0xF8 ? 0 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
    // Not UTF-8: a terminal whose Meta key sets the top bit.
    auto meta = [&] {
        push_alt(c & 0x7F);
        return 1;
    };
    if (len == 0) return meta();
    if (int(in_.size()) < len) return flush ? meta() : 0;
    char32_t u = c & (0x3F >> (len - 1));
    for (int i = 1; i < len; i++) {
        unsigned char d = (unsigned char)in_[size_t(i)];
        if ((d & 0xC0) != 0x80) return meta();
        u = (u << 6) | (d & 0x3F);
    }
    // A typed character that code page 437 has reads as its byte, as the
    // numeric keypad would give it.
    for (int b = 128; b < 256; b++)
        if (cp437_unicode(uint8_t(b)) == u) {
            keys_.push_back({b, 0});
            break;
        }
    return len;
}

int INPUT_DECODER::decode_escape(size_t at, bool flush) {
    size_t n = in_.size() - at;
    if (n == 1) {
        if (!flush) return 0;
        keys_.push_back(char_key(27));
        return 1;
    }
    unsigned char c = (unsigned char)in_[at + 1];
    if (c == '[') return decode_csi(at, flush, false);
    if (c == 'O') return decode_ss3(at, flush);
    if (c == 0x1b && at == 0 && n >= 3 && (in_[2] == '[' || in_[2] == 'O')) {
        // Alt with a cursor or function key: the key itself.
        int used = in_[2] == '[' ? decode_csi(1, flush, true) : decode_ss3(1, flush);
        return used == 0 ? 0 : used + 1;
    }
    if (c >= 0x20 && c < 0x7f) {
        push_alt(c);
        return 2;
    }
    // ESC before a control key or another ESC: Esc, then that key.
    keys_.push_back(char_key(27));
    return 1;
}

// A key the terminal's own table names: pushed, and true.
bool INPUT_DECODER::own_sequence(size_t at, int used) {
    for (const SEQ_KEY& s : seqs_)
        if (s.seq.size() == size_t(used) && in_.compare(at, size_t(used), s.seq) == 0) {
            keys_.push_back(s.key);
            return true;
        }
    return false;
}

int INPUT_DECODER::decode_csi(size_t at, bool flush, bool alt) {
    // at: the ESC; at + 1: '['.
    size_t i = at + 2, n = in_.size();
    if (i >= n) return flush ? int(n - at) : 0;

    // Mouse, SGR form: CSI < b ; x ; y M/m
    if (in_[i] == '<') {
        size_t j = i + 1;
        int v[3] = {0, 0, 0}, k = 0;
        for (; j < n; j++) {
            char d = in_[j];
            if (d >= '0' && d <= '9') {
                if (v[k] < 100000) v[k] = v[k] * 10 + (d - '0');
            } else if (d == ';') {
                if (k < 2) k++;
            } else
                break;
        }
        if (j >= n) return flush ? int(n - at) : 0;
        if (in_[j] == 'M' || in_[j] == 'm')
            push_mouse(v[0], v[1] - 1, v[2] - 1, in_[j] == 'm', true);
        return int(j + 1 - at);
    }
    // Mouse, old form: CSI M b x y (bytes + 32)
    if (in_[i] == 'M' && old_mouse_) {
        if (n - i < 4) return flush ? int(n - at) : 0;
        int b = (unsigned char)in_[i + 1] - 32;
        int x = (unsigned char)in_[i + 2] - 33, y = (unsigned char)in_[i + 3] - 33;
        push_mouse(b, x, y, (b & 3) == 3 && !(b & 32), false);
        return int(i + 4 - at);
    }
    // linux console F1-F5: CSI [ A..E
    if (in_[i] == '[') {
        if (i + 1 >= n) return flush ? int(n - at) : 0;
        char f = in_[i + 1];
        if (f >= 'A' && f <= 'E') keys_.push_back(term_key(TK_F1 + (f - 'A'), 0));
        return int(i + 2 - at);
    }

    size_t j = i;
    while (j < n && (unsigned char)in_[j] >= 0x30 && (unsigned char)in_[j] <= 0x3F) j++;
    while (j < n && (unsigned char)in_[j] >= 0x20 && (unsigned char)in_[j] <= 0x2F) j++;
    if (j >= n) return flush ? int(n - at) : 0;
    unsigned char fin = (unsigned char)in_[j];
    int used = int(j + 1 - at);
    if (fin < 0x40 || fin > 0x7E) return int(j - at); // malformed: drop what came before
    if (own_sequence(at, used)) return used;

    int p[2] = {0, 0}, k = 0;
    for (size_t q = i; q < j; q++) {
        char d = in_[q];
        if (d >= '0' && d <= '9') {
            if (p[k] < 10000) p[k] = p[k] * 10 + (d - '0');
        } else if (d == ';') {
            if (++k > 1) break;
        } else {
            return used; // private or intermediate bytes: not a key
        }
    }
    int mod = p[1];
    if (alt && mod == 0) mod = 3;
    int key = -1;
    switch (fin) {
    case '~': key = tilde_key(p[0]); break;
    case '^':
        key = tilde_key(p[0]);
        mod = 5;
        break; // rxvt: Ctrl
    case '$':
        key = tilde_key(p[0]);
        mod = 2;
        break; // rxvt: Shift
    case '@':
        key = tilde_key(p[0]);
        mod = 6;
        break;
    case 'Z': keys_.push_back(kBackTab); return used;
    case 'a':
    case 'b':
    case 'c':
    case 'd': // rxvt Shift+arrows
        key = letter_key(char(fin - 32));
        mod = 2;
        break;
    default: key = letter_key(char(fin)); break;
    }
    if (key >= 0) keys_.push_back(term_key(key, mod));
    return used;
}

int INPUT_DECODER::decode_ss3(size_t at, bool flush) {
    size_t i = at + 2, n = in_.size();
    size_t j = i;
    int mod = 0;
    while (j < n && in_[j] >= '0' && in_[j] <= '9') {
        if (mod < 10000) mod = mod * 10 + (in_[j] - '0');
        j++;
    }
    if (j >= n) return flush ? int(n - at) : 0;
    char f = in_[j];
    int used = int(j + 1 - at);
    if (own_sequence(at, used)) return used;
    if (int key = letter_key(f); key >= 0) {
        keys_.push_back(term_key(key, mod));
    } else if (f >= 'a' && f <= 'd') { // rxvt Ctrl+arrows
        keys_.push_back(term_key(letter_key(char(f - 32)), 5));
    } else if (f == 'M') {
        keys_.push_back(char_key(13));
    } else if (f >= 'j' && f <= 'y') {
        // Application keypad: the characters its keys carry.
        static const char pad[] = "*+,-./0123456789";
        keys_.push_back(char_key(pad[f - 'j']));
    } else if (f == 'X') {
        keys_.push_back(char_key('='));
    }
    return used;
}

// One mouse report. b: button code with motion (32) and wheel (64) bits.
void INPUT_DECODER::push_mouse(int b, int x, int y, bool release, bool sgr) {
    MOUSE_STATE m = changes_.empty() ? mouse_ : changes_.back();
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    m.moves++; // every report is the user's pointer: it wins over a placed cursor
    reported_ = true;
    m.col = x;
    m.row = y;
    if (b & 64) {
        // A notch of the wheel (not a move with it held): lines up or down.
        if (!(b & 32) && !release && (b & 3) < 2)
            for (int i = 0; i < kWheelLines; i++)
                keys_.push_back(term_key((b & 1) ? TK_DOWN : TK_UP, 0));
    } else {
        int btn = b & 3;
        int bit = btn == 0 ? 1 : btn == 1 ? 4 : btn == 2 ? 2 : 0;
        if (b & 32) {
            // A move names one held button, or none.
            m.buttons = btn == 3 ? 0 : (m.buttons | bit);
        } else if (release) {
            // The old form does not say which button came up.
            m.buttons = sgr ? (m.buttons & ~bit) : 0;
        } else {
            m.buttons |= bit;
        }
    }
    // Each change of the buttons is kept until a status read has seen it;
    // moves only update.
    int before = changes_.empty() ? mouse_.buttons : changes_.back().buttons;
    if (m.buttons == before && !changes_.empty())
        changes_.back() = m;
    else if (m.buttons == before)
        mouse_ = m;
    else
        changes_.push_back(m);
    if (changes_.size() > kMouseQueue) changes_.pop_front();
}
