// A small worksheet writer for tests and benchmarks: Lotus .WKS/.WK1,
// Symphony .WR1 and Quattro Pro .WQ1 records, little-endian.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>

namespace wks {

enum KIND { WKS, WK1, WR1, WQ1 };

inline void u16(std::string& s, unsigned v) {
    s += char(v & 0xFF);
    s += char(v >> 8 & 0xFF);
}

inline void f64(std::string& s, double v) {
    uint64_t b;
    memcpy(&b, &v, 8);
    for (int i = 0; i < 8; i++) s += char(b >> (8 * i) & 0xFF);
}

// Format bytes: type 0-7 in bits 4-6, decimals or special code in bits 0-3.
inline uint8_t fmt(int type, int low) { return uint8_t(0x80 | type << 4 | low); }
constexpr uint8_t FIXED2 = 0x82, GENERAL = 0xF1, DEFAULT = 0xFF, DMY = 0xF2;

struct WRITER {
    KIND kind;
    std::string bytes;

    explicit WRITER(KIND k = WK1) : kind(k) {}

    WRITER& record(unsigned op, const std::string& body) {
        u16(bytes, op);
        u16(bytes, unsigned(body.size()));
        bytes += body;
        return *this;
    }
    WRITER& bof() {
        std::string b;
        u16(b, kind == WKS ? 0x404 : kind == WQ1 ? 0x5120 : kind == WR1 ? 0x405 : 0x406);
        return record(0, b);
    }
    WRITER& dimensions(int last_col, int last_row) {
        std::string b;
        u16(b, 0);
        u16(b, 0);
        u16(b, unsigned(last_col));
        u16(b, unsigned(last_row));
        return record(6, b);
    }
    // Window settings with the global column width (a 31-byte body as Lotus writes).
    WRITER& window(int width) {
        std::string b(31, '\0');
        b[4] = char(0x71);
        b[6] = char(width);
        return record(7, b);
    }
    WRITER& colwidth(int col, int width) {
        std::string b;
        u16(b, unsigned(col));
        b += char(width);
        return record(8, b);
    }
    WRITER& password() { return record(75, std::string(4, '\x11')); }
    static std::string header(uint8_t f, int col, int row) {
        std::string b(1, char(f));
        u16(b, unsigned(col));
        u16(b, unsigned(row));
        return b;
    }
    WRITER& blank(int col, int row, uint8_t f = DEFAULT) { return record(12, header(f, col, row)); }
    WRITER& integer(int col, int row, int v, uint8_t f = DEFAULT) {
        std::string b = header(f, col, row);
        u16(b, unsigned(v) & 0xFFFF);
        return record(13, b);
    }
    WRITER& number(int col, int row, double v, uint8_t f = DEFAULT) {
        std::string b = header(f, col, row);
        f64(b, v);
        return record(14, b);
    }
    // A label in the file's own layout; prefix one of ' " ^ \.
    WRITER& label(int col, int row, const std::string& text, char prefix = '\'',
                  uint8_t f = DEFAULT) {
        std::string b = header(f, col, row);
        b += prefix;
        if (kind == WQ1) {
            b += char(text.size());
            b += text;
            b += '\0';
        } else {
            b += text;
            b += '\0';
        }
        return record(15, b);
    }
    // A formula cell: its value, then a formula of one constant (+value).
    WRITER& formula(int col, int row, double v, uint8_t f = DEFAULT) {
        std::string b = header(f, col, row);
        f64(b, v);
        std::string code;
        code += char(0); // constant
        f64(code, v);
        code += char(3); // end
        u16(b, unsigned(code.size()));
        b += code;
        return record(16, b);
    }
    WRITER& eof() { return record(1, ""); }
};

} // namespace wks
