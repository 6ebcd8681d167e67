// Cell formatting: every case writes into a line of dots, so the expected
// text shows exactly which positions the cell wrote.
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include "calc.h"
#include "wks_writer.h"

namespace {

// The kind of record a case writes: an integer, a number or a label.
enum CELL { INT, NUM, LBL };

struct CASE {
    const char* what;
    CELL cell;
    // The format byte, built with F from a type and a low nibble.
    uint8_t fmt;
    double value; // INT and NUM
    int width;
    std::string expect; // from x = 2 on; the line is dots elsewhere
    // Picks the writer's format and, for labels, which layout format_label uses.
    VARIANT variant = V_LOTUS;
    const char* text = ""; // LBL
    // The label's alignment character, stored before its text.
    char prefix = '\'';
};

// The NaN and infinity values that stand in for stored error cells.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// Puts the type in the high nibble and the low code in the low nibble. For example, F(7, 9) = 0x79
// and F(2, 2) = 0x22.
uint8_t F(int type, int low) { return uint8_t(type << 4 | low); }

std::string format_case(const CASE& c) {
    // Only the cell record is written, with no beginning or end records, so w.bytes is that single
    // record.
    wks::WRITER w(c.variant == V_WQ1 ? wks::WQ1 : wks::WK1);
    if (c.cell == INT)
        w.integer(0, 0, int(c.value), c.fmt);
    else if (c.cell == NUM)
        w.number(0, 0, c.value, c.fmt);
    else
        w.label(0, 0, c.text, c.prefix, c.fmt);
    const std::string& rec = w.bytes;
    // Skips the four bytes before the body.
    const uint8_t* body = reinterpret_cast<const uint8_t*>(rec.data()) + 4;
    int len = int(rec.size()) - 4;
    char line[LINE_SIZE];
    // Dots mark every position the formatter leaves alone.
    memset(line, '.', sizeof line);
    if (c.cell == INT)
        format_integer(line, 2, c.width, body, len);
    else if (c.cell == NUM)
        format_number(line, 2, c.width, body, len);
    else
        format_label(line, 2, c.width, body, len, c.variant);
    // Positions 0 and 1 lie left of the column and must still be dots.
    EXPECT_EQ(std::string(line, 2), "..") << c.what << ": wrote left of its column";
    // Returns as many characters as expect holds. Each expect runs one position past the width, so
    // a dot there shows the cell stopped at its edge.
    return std::string(line + 2, c.expect.size());
}

// Each expect starts at the column and includes one character past it. A label that runs on, such
// as "Subtotal" at width 5, shows its text past the width instead of the dot.
const CASE cases[] = {
    // Number cells by format type.
    {"fixed 2, width 9", NUM, F(0, 2), 1234.5, 9, " 1234.50 ."},
    {"fixed 2, width 7", NUM, F(0, 2), 1234.5, 7, "*******."},
    {"fixed 0 rounds", NUM, F(0, 0), 2.5, 9, "       2 ."},
    {"type 5 as fixed", NUM, F(5, 1), -3.25, 9, "    -3.2 ."},
    {"type 6 as fixed", NUM, F(6, 0), 7, 9, "       7 ."},
    {"scientific 2", NUM, F(1, 2), 12345, 9, "1.23E+04 ."},
    {"currency zero", NUM, F(2, 2), 0, 9, "  ($0.00)."},
    {"currency negative", NUM, F(2, 2), -1234.5, 12, " ($1,234.50)."},
    {"currency positive", NUM, F(2, 2), 1234.5, 12, "  $1,234.50 ."},
    {"percent 1", NUM, F(3, 1), 0.125, 9, "    12.5%."},
    {"comma 0 negative", NUM, F(4, 0), -1234567, 12, " -1,234,567 ."},
    {"comma 0 small", NUM, F(4, 0), -123, 9, "    -123 ."},
    {"comma 2", NUM, F(4, 2), 1234567.891, 14, " 1,234,567.89 ."},
    // Special codes.
    {"bar plus", NUM, F(7, 0), 3.7, 9, "+++      ."},
    {"bar minus", NUM, F(7, 0), -2, 9, "--       ."},
    {"bar too wide", NUM, F(7, 0), 12, 9, "*********."},
    {"bar small negative", NUM, F(7, 0), -0.5, 4, "    ."},
    {"general fits", NUM, F(7, 1), 1234.5, 9, "  1234.5 ."},
    {"general shortened", NUM, F(7, 1), 1.0 / 3, 9, "0.333333 ."},
    {"general as exponent", NUM, F(7, 1), 123456789, 8, "1.2e+08 ."},
    {"general no digit fits", NUM, F(7, 1), 123456789, 3, "***."},
    {"text code like general", NUM, F(7, 5), 0.00449152, 9, "0.004492 ."},
    {"hidden blanks its column", NUM, F(7, 6), 5, 9, "         ."},
    {"code 13 blank", NUM, F(7, 13), 5, 4, "    ."},
    {"default %g", NUM, F(7, 15), 0.1, 9, "     0.1 ."},
    {"date 15-Mar-91", NUM, F(7, 2), 33312, 10, "15-Mar-91 ."},
    {"date 31-Jan-00", NUM, F(7, 2), 31, 10, "31-Jan-00 ."},
    {"date 29-Feb-00", NUM, F(7, 2), 60, 10, "29-Feb-00 ."},
    {"date 01-Mar-00", NUM, F(7, 2), 61, 10, "01-Mar-00 ."},
    {"date 31-Dec-00", NUM, F(7, 2), 366, 10, "31-Dec-00 ."},
    {"date 01-Jan-100", NUM, F(7, 2), 36526, 11, "01-Jan-100 ."},
    {"date after 2079", NUM, F(7, 2), 65537, 11, "06-Jun-179 ."},
    {"date 2091", NUM, F(7, 9), 70000, 10, "08/25/191 ."},
    {"date with time", NUM, F(7, 2), 33312.75, 10, "15-Mar-91 ."},
    {"date serial 0", NUM, F(7, 2), 0, 10, "00-Jan-00 ."},
    {"day-month", NUM, F(7, 3), 33312, 9, "  15-Mar ."},
    {"month-year", NUM, F(7, 4), 33312, 9, "  Mar-91 ."},
    {"m/d/y", NUM, F(7, 9), 35249, 9, "07/03/96 ."},
    {"m/d", NUM, F(7, 10), 35249, 9, "   07/03 ."},
    {"date too narrow", NUM, F(7, 2), 33312, 9, "*********."},
    {"time 12h noon", NUM, F(7, 7), 0.5, 12, "12:00:00 PM ."},
    {"time 12h midnight", NUM, F(7, 7), 33312, 12, "12:00:00 AM ."},
    {"time 12h evening", NUM, F(7, 8), 0.75 + 1.0 / 1440, 9, "06:01 PM ."},
    {"time 24h", NUM, F(7, 11), 0.75 + 30.0 / 86400, 9, "18:00:30 ."},
    {"time 24h short", NUM, F(7, 12), 0.25, 9, "   06:00 ."},
    {"time rounds to the next day", NUM, F(7, 11), 0.9999999, 9, "00:00:00 ."},
    // Values some spreadsheets store for errors; a huge fixed value.
    {"nan fixed", NUM, F(0, 2), NaN, 9, "     nan ."},
    {"inf fixed", NUM, F(0, 2), Inf, 9, "     inf ."},
    {"-inf currency", NUM, F(2, 2), -Inf, 9, "   ($inf)."},
    {"nan date", NUM, F(7, 2), NaN, 9, "     nan ."},
    {"inf bar", NUM, F(7, 0), Inf, 4, "****."},
    {"1e308 fixed 15", NUM, F(0, 15), 1e308, 9, "*********."},
    {"1e308 currency 15", NUM, F(2, 15), -1e308, 255, std::string(255, '*')},
    {"1e308 comma 15", NUM, F(4, 15), 1e308, 9, "*********."},
    {"1e308 percent overflows", NUM, F(3, 15), 1e308, 9, "     inf%."},
    {"huge date", NUM, F(7, 2), 1e300, 9, "*********."},
    // Integer cells.
    {"integer fixed", INT, F(0, 0), -5, 9, "      -5 ."},
    {"integer fixed 2", INT, F(0, 2), 42, 9, "   42.00 ."},
    {"integer fixed 15", INT, F(0, 15), 1, 9, "*********."},
    {"integer scientific", INT, F(1, 1), 1500, 9, " 1.5E+03 ."},
    {"integer currency", INT, F(2, 0), 1234, 9, "  $1,234 ."},
    {"integer currency zero", INT, F(2, 2), 0, 9, "  ($0.00)."},
    {"integer currency negative", INT, F(2, 0), -32768, 10, " ($32,768)."},
    {"integer percent", INT, F(3, 0), 1, 9, "     100%."},
    {"integer comma", INT, F(4, 0), -12345, 9, " -12,345 ."},
    {"integer comma 2", INT, F(4, 2), 1234, 10, " 1,234.00 ."},
    {"integer bar", INT, F(7, 0), 3, 9, "+++      ."},
    {"integer bar too wide", INT, F(7, 0), -10, 9, "*********."},
    {"integer general", INT, F(7, 1), 4001, 5, "4001 ."},
    {"integer text code", INT, F(7, 5), -7, 5, "  -7 ."},
    {"integer default", INT, F(7, 15), 30, 5, "  30 ."},
    {"integer never a date", INT, F(7, 2), 33, 5, "     ."},
    {"integer never a time", INT, F(7, 11), 1, 5, "     ."},
    // Labels, Lotus layout.
    {"left runs on", LBL, 0, 0, 5, "Subtotal..", V_LOTUS, "Subtotal", '\''},
    {"double quote as left", LBL, 0, 0, 9, "Sales....", V_LOTUS, "Sales", '"'},
    {"centred", LBL, 0, 0, 9, "...ab....", V_LOTUS, "ab", '^'},
    {"centred too long", LBL, 0, 0, 3, "abcd.", V_LOTUS, "abcd", '^'},
    {"repeat", LBL, 0, 0, 9, "---------.", V_LOTUS, "-", '\\'},
    {"repeat first character", LBL, 0, 0, 4, "====.", V_LOTUS, "=+", '\\'},
    {"unknown prefix", LBL, 0, 0, 4, ".....", V_LOTUS, "abc", '|'},
    // Labels, Quattro layout.
    {"wq1 left", LBL, 0, 0, 5, "Subtotal..", V_WQ1, "Subtotal", '\''},
    {"wq1 double quote", LBL, 0, 0, 9, "Sales    .", V_WQ1, "Sales", '"'},
    {"wq1 double quote long", LBL, 0, 0, 4, "(cm ..", V_WQ1, "(cm)", '"'},
    {"wq1 double quote longer", LBL, 0, 0, 4, "(cm x.", V_WQ1, "(cm)x", '"'},
    {"wq1 centred", LBL, 0, 0, 9, "...ab... .", V_WQ1, "ab", '^'},
    {"wq1 repeat", LBL, 0, 0, 9, "*********.", V_WQ1, "*", '\\'},
};

TEST(Format, Table) {
    // Each failure names its case by the what field.
    for (const CASE& c : cases) EXPECT_EQ(format_case(c), c.expect) << c.what;
}

// Commas go into the integer part only. nan and inf strings come back unchanged.
TEST(Format, InsertCommas) {
    struct {
        const char* in;
        int decimals;
        const char* out;
    } t[] = {{"1234567", 0, "1,234,567"}, {"-123456.00", 2, "-123,456.00"},
             {"-123", 0, "-123"},         {"123", 0, "123"},
             {"1000", 0, "1,000"},        {"nan", 2, "nan"},
             {"-inf", 0, "-inf"},         {"12.5", 3, "12.5"}};
    for (auto& c : t) {
        char buf[64];
        strcpy(buf, c.in);
        // sizeof buf is passed as the limit, so the text with its commas must fit in 64 bytes.
        insert_commas(buf, c.decimals, sizeof buf);
        EXPECT_STREQ(buf, c.out) << c.in;
    }
    // The 6 bytes hold "12345" and its NUL. "12,345" would need 7, so the text is left alone.
    char tight[6] = "12345"; // no room for a comma: left as it is
    insert_commas(tight, 0, sizeof tight);
    EXPECT_STREQ(tight, "12345");
}

// Serial 65536 gives 5 June of year 179, so serials above 65535 do not wrap. 1461 is four years of
// days (3 × 365 + 366), which lands on 31 December of year 3. One day later is 1 January of year
// 4.
TEST(Format, SerialToDateUsesTheWholeSerial) {
    DATE d = serial_to_date(65536);
    EXPECT_EQ(d.year, 179);
    EXPECT_EQ(d.month, 6);
    EXPECT_EQ(d.day, 5);
    d = serial_to_date(1461); // the last day of a four-year cycle
    EXPECT_EQ(d.year, 3);
    EXPECT_EQ(d.month, 12);
    EXPECT_EQ(d.day, 31);
    d = serial_to_date(1462);
    EXPECT_EQ(d.year, 4);
    EXPECT_STREQ(d.name, "Jan");
    EXPECT_EQ(d.day, 1);
}

TEST(Format, ShortBodiesReadAsZero) {
    // A record cut short: the value's missing bytes read as 0, nothing past the body.
    char line[LINE_SIZE];
    memset(line, '.', sizeof line);
    // Format 0x02 is fixed with 2 decimals. The five bytes after it hold the column and row, and a
    // single byte 0x40 follows. Read as the low byte of a little-endian double with zeros above
    // it, it is a tiny positive value, so the cell shows "0.00".
    const uint8_t body[] = {0x02, 0, 0, 0, 0, 0x40};
    format_number(line, 0, 9, body, sizeof body);
    EXPECT_EQ(std::string(line, 9), "    0.00 ");
    memset(line, '.', sizeof line);
    // The text ends with the body, at "ab", with no NUL. Position 2 must stay a dot.
    const uint8_t label[] = {0xFF, 0, 0, 0, 0, '\'', 'a', 'b'}; // no NUL
    format_label(line, 0, 9, label, sizeof label, V_LOTUS);
    EXPECT_EQ(std::string(line, 3), "ab.");
    memset(line, '.', sizeof line);
    // The WQ1 length byte says 200, but only 'x' is left in the body, so only 'x' is written.
    const uint8_t wq1[] = {0xFF, 0, 0, 0, 0, '\'', 200, 'x'}; // length past the body
    format_label(line, 0, 9, wq1, sizeof wq1, V_WQ1);
    EXPECT_EQ(std::string(line, 2), "x.");
}

TEST(Format, WideCellsStayInsideTheLine) {
    // The widest column at the far right of a line: clipped to the line,
    // nothing written past it.
    char buf[LINE_SIZE + 16];
    memset(buf, '#', sizeof buf);
    char* line = buf;
    // Format 0x0F is fixed with 15 decimals. Bytes 5 to 12 form the little-endian double
    // 0x3FF0000000000000, which is 1.0.
    const uint8_t body[] = {0x0F, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F};
    // A 255-wide column that starts 10 positions before the end of the line, and below 1 and then
    // 5 before the end.
    format_number(line, LINE_SIZE - 10, 255, body, sizeof body);
    format_integer(line, LINE_SIZE - 1, 255, body, sizeof body);
    std::string text(300, 'x');
    wks::WRITER w;
    w.label(0, 0, text, '\\');
    format_label(line, LINE_SIZE - 5, 255, reinterpret_cast<const uint8_t*>(w.bytes.data()) + 4,
                 int(w.bytes.size()) - 4, V_LOTUS);
    // The repeated label writes its 'x' up to the last position of the line.
    EXPECT_EQ(std::string(line + LINE_SIZE - 5, 5), "xxxxx"); // the repeated label fills to the end
    // No cell wrote into the guard bytes.
    EXPECT_EQ(std::string(buf + LINE_SIZE, 16), std::string(16, '#'));
}

} // namespace
