// Real worksheets (Lotus 1-2-3 and Quattro Pro files of 1996): every cell the
// grid shows in full agrees with libwps's wks2csv, an independent reader.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include "files.h"
#include "headless.h"
#include "sheet_loader.h"

namespace {

using TABLE = std::vector<std::vector<std::string>>;

// Parses the CSV text into rows of fields. A doubled quote inside quotes gives one quote, and only
// '\n' ends a row, so any '\r' stays in the field. For example, a,"b""c" followed by a newline
// gives one row, {"a", "b\"c"}.
TABLE parse_csv(const std::string& text) {
    TABLE rows(1);
    std::string field;
    bool quoted = false, in_field = false;
    for (size_t i = 0; i < text.size(); i++) {
        char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
                field += text[++i];
            else if (c == '"')
                quoted = false;
            else
                field += c;
        } else if (c == '"') {
            // An opening quote marks the field as present even if nothing follows it, so "" still
            // counts as one empty field at the end of the text.
            quoted = in_field = true;
        } else if (c == ',') {
            // A comma always pushes a field, so "a," followed by a newline gives two fields: "a"
            // and "".
            rows.back().push_back(field);
            field.clear();
        } else if (c == '\n') {
            rows.back().push_back(field);
            field.clear();
            // Each newline opens a fresh row. If the text ends in a newline, that row stays empty
            // and is dropped below.
            rows.emplace_back();
            in_field = false;
        } else {
            field += c;
            in_field = true;
        }
    }
    // The last line may have no newline. Its final field is kept if it held text or was quoted.
    if (in_field || !field.empty()) rows.back().push_back(field);
    // Drops the empty row left by a trailing newline. Empty text therefore gives no rows at all.
    if (rows.back().empty()) rows.pop_back();
    return rows;
}

// Only spaces are trimmed. An all-space string becomes empty, because erase(0, npos) clears it and
// npos + 1 wraps to 0.
std::string trim(std::string s) {
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// The number a shown text stands for, and half a unit of its last digit.
double shown_value(const std::string& text, double* half_unit) {
    // Keeps the digits, sign, point and exponent. "(" makes the value negative, "%" scales it, and
    // "$", "," and ")" are dropped.
    std::string digits;
    bool negative = false, percent = false;
    for (char c : text) {
        if (c == '(')
            negative = true;
        else if (c == '%')
            percent = true;
        else if (c != '$' && c != ',' && c != ')')
            digits += c;
    }
    // Splits off the exponent so the rounding unit counts decimals in the mantissa only. For
    // "1.23E+04" the mantissa is "1.23" and the exponent is 4.
    size_t e = digits.find_first_of("eE");
    std::string mantissa = digits.substr(0, e);
    int exponent = e == std::string::npos ? 0 : atoi(digits.c_str() + e + 1);
    size_t dot = mantissa.find('.');
    // Counts the mantissa's decimals. "1.23E+04" has 2, so half_unit = 0.5 * 10^(4-2) = 50.
    int decimals = dot == std::string::npos ? 0 : int(mantissa.size() - dot - 1);
    // strtod reads the whole digit string, exponent included. "(1,234.50)" becomes "1234.50", so v
    // = -1234.5 and half_unit = 0.005.
    double v = strtod(digits.c_str(), nullptr) * (negative ? -1 : 1);
    *half_unit = 0.5 * pow(10.0, exponent - decimals);
    // A percent is read as a fraction. "12.5%" gives v = 0.125 and half_unit = 0.0005.
    if (percent) {
        v /= 100;
        *half_unit /= 100;
    }
    return v;
}

// One worksheet in the corpus: the file name, and the variant load_file is told to read it as.
struct CORPUS_SHEET {
    const char* name;
    VARIANT variant;
};

class Corpus : public ::testing::TestWithParam<CORPUS_SHEET> {};

TEST_P(Corpus, ShownCellsAgreeWithWks2csv) {
    HELD_CALC calc;
    if (find_on_path("wks2csv").empty()) GTEST_SKIP() << "wks2csv (libwps-tools) is not installed";
    std::string path = corpus_file(GetParam().name);
    if (path.empty()) GTEST_SKIP() << GetParam().name << " is not there";
    // Line r + 1 of wks2csv's output is compared with sheet row r, so its first line never meets a
    // cell. At least one more line is needed for anything to be compared.
    TABLE csv = parse_csv(capture({"wks2csv", path}));
    ASSERT_GT(csv.size(), 1u);
    ASSERT_EQ(load_file(calc, path, GetParam().variant), HEADER_OK);

    int numbers = 0, labels = 0, cut = 0;
    // last_row is inclusive.
    for (int r = 0; r <= calc.last_row; r++) {
        int last = -1;
        each_cell(calc, r, [&](int col, int64_t offset) {
            // each_cell can report one column more than once. Only the first record is compared.
            if (col == last) return true; // the contents line and wks2csv take the first
            last = col;
            // A cell that wks2csv leaves out is compared as an empty string.
            std::string theirs = size_t(r + 1) < csv.size() && size_t(col) < csv[r + 1].size()
                                     ? csv[r + 1][col]
                                     : "";
            RECORD rec = fetch_record(calc, offset, FETCH_GRID);
            int width = col_w(calc, col);
            char line[LINE_SIZE];
            // The line is filled with spaces, so after trimming only what the formatter wrote is
            // left.
            memset(line, ' ', sizeof line);
            std::string where = std::string(GetParam().name) + " row " + std::to_string(r + 1) +
                                " column " + std::to_string(col);
            if (rec.opcode == OP_LABEL) {
                // The label text starts at body byte 6 for Lotus. For WQ1, byte 6 holds a length
                // and the text starts at byte 7. Reading stops at a NUL or at the end of the body.
                int from = calc.variant == V_WQ1 ? 7 : 6;
                std::string text;
                for (int k = from; k < rec.len && rec.body[k]; k++) text += char(rec.body[k]);
                // The WQ1 length byte limits the text.
                if (calc.variant == V_WQ1) text.resize(std::min<size_t>(text.size(), rec.body[6]));
                EXPECT_EQ(text, theirs) << where;
                labels++;
                return true;
            }
            // Records other than integers, numbers, formulas and labels are skipped and not
            // counted.
            if (rec.opcode == OP_INTEGER)
                format_integer(line, 0, width, rec.body, rec.len);
            else if (rec.opcode == OP_NUMBER || rec.opcode == OP_FORMULA)
                format_number(line, 0, width, rec.body, rec.len);
            else
                return true;
            // Only the column's own width is taken from the line.
            std::string shown = trim(std::string(line, size_t(width)));
            // A blank result or asterisks means the grid cannot show the value in full. Such cells
            // are counted as cut and not compared.
            if (shown.empty() || shown.find('*') != std::string::npos) {
                cut++;
                return true;
            }
            numbers++;
            // Format bytes 0xF9 and 0x79 both have 0x79 in their low seven bits, which is the
            // m/d/y code. These cells are compared as text because wks2csv writes dates as the
            // sheet shows them.
            if (rec.body[0] == 0xF9 || rec.body[0] == 0x79) { // month/day/year
                EXPECT_EQ(shown, theirs) << where;
                return true;
            }
            // Text with no digit at all stands for NA or ERR.
            if (shown.find_first_of("0123456789") == std::string::npos) {
                // Lotus's NA and ERR values; wks2csv calls them all nan.
                EXPECT_TRUE(theirs == "nan" || theirs == "inf" || theirs == "-inf") << where;
                return true;
            }
            // The tolerance is half a unit of the shown last digit plus wks2csv's own six-digit
            // rounding. 1e-12 covers a value of zero. For "1,234.50" against "1234.5", that is
            // about 0.005 + 0.0062.
            double half = 0, ours = shown_value(shown, &half);
            double value = strtod(theirs.c_str(), nullptr);
            // wks2csv prints six significant digits.
            EXPECT_NEAR(ours, value, half * 1.000001 + fabs(value) * 5e-6 + 1e-12)
                << where << ": shown " << shown << ", wks2csv " << theirs;
            return true;
        });
    }
    // Nothing wks2csv sees is missing from the index.
    for (size_t r = 1; r < csv.size(); r++)
        for (size_t c = 0; c < csv[r].size(); c++) {
            // Blank wks2csv cells need no record.
            if (csv[r][c].empty()) continue;
            bool found = false;
            // csv row r is sheet row r - 1. Any record in column c counts as found.
            each_cell(calc, int(r - 1), [&](int col, int64_t) {
                found = found || col == int(c);
                return true;
            });
            EXPECT_TRUE(found) << GetParam().name << " row " << r << " column " << c << ": "
                               << csv[r][c];
        }
    // Fails a sheet that compared nothing, for example one where every cell was cut.
    EXPECT_GT(numbers + labels, 0);
    // These counts go into gtest's XML report with the test.
    RecordProperty("numbers", numbers);
    RecordProperty("too_wide", cut);
}

// --csv=raw against wks2csv on every cell: labels and dates (wks2csv shows
// those as the sheet does) as text, numbers to wks2csv's six digits.
TEST_P(Corpus, CsvAgreesWithWks2csvAndTheGrid) {
    HELD_CALC calc;
    if (find_on_path("wks2csv").empty()) GTEST_SKIP() << "wks2csv (libwps-tools) is not installed";
    std::string path = corpus_file(GetParam().name);
    if (path.empty()) GTEST_SKIP() << GetParam().name << " is not there";
    // Runs zrcalc in the sheet's own directory on the file's base name. Its status must be 0, and
    // its output must use CRLF line ends.
    auto ours = [&](const char* word) {
        int status = -1;
        // The kind of sheet comes from the name's first ".": the bare name, then.
        std::string out =
            capture({zrtest::bin("zrcalc"), word, base_name(path)}, &status, dir_name(path));
        EXPECT_EQ(status, 0) << word;
        EXPECT_NE(out.find("\r\n"), std::string::npos) << word;
        // The '\r' characters are removed before parsing, because parse_csv splits on '\n' only
        // and would leave them in the last field.
        std::erase(out, '\r');
        return parse_csv(out);
    };
    // raw holds the values and shown holds the cells as the grid formats them. Both must have the
    // same number of rows.
    TABLE raw = ours("--csv=raw"), shown = ours("--csv");
    TABLE csv = parse_csv(capture({"wks2csv", path}));
    ASSERT_GT(csv.size(), 1u);
    ASSERT_EQ(raw.size(), shown.size());
    // A cell outside the table reads as empty.
    auto cell = [](const TABLE& t, size_t r, size_t c) {
        return r < t.size() && c < t[r].size() ? t[r][c] : std::string();
    };
    ASSERT_EQ(load_file(calc, path, GetParam().variant), HEADER_OK);
    // Gives the opcode of the first record in column c of row r, or -1 if there is none. The walk
    // stops once it has passed column c.
    auto opcode_at = [&calc](int r, int c) {
        int op = -1;
        each_cell(calc, r, [&](int col, int64_t offset) {
            if (col == c && op < 0) op = fetch_record(calc, offset, FETCH_GRID).opcode;
            return col <= c;
        });
        return op;
    };
    int compared = 0;
    // zrcalc's CSV has no line before sheet row 0, so csv row r pairs with raw row r - 1.
    for (size_t r = 1; r < csv.size(); r++)
        for (size_t c = 0; c < csv[r].size(); c++) {
            std::string theirs = csv[r][c], mine = cell(raw, r - 1, c);
            std::string where = std::string(GetParam().name) + " row " + std::to_string(r) +
                                " column " + std::to_string(c) + ": " + theirs;
            char* end = nullptr;
            // If end stops short of the string's end, the text is not a number, and it is checked
            // as text below.
            double value = strtod(theirs.c_str(), &end);
            if (theirs == "nan") {
                // Lotus's NA and ERR values; wks2csv calls them all nan.
                EXPECT_TRUE(mine == "nan" || mine == "inf" || mine == "-inf") << where;
            } else if (theirs.empty() && opcode_at(int(r - 1), int(c)) == OP_FORMULA) {
                // libwps leaves some formulas it cannot read without a value.
            } else if (theirs.empty() || *end) {
                // Labels and dates may match either the raw output or the shown output.
                EXPECT_TRUE(mine == theirs || cell(shown, r - 1, c) == theirs)
                    << where << ", ours " << mine;
            } else {
                // Numbers get only the six-digit relative tolerance. There is no half unit here,
                // because raw output is not rounded to a display format.
                EXPECT_NEAR(strtod(mine.c_str(), nullptr), value, fabs(value) * 5e-6 + 1e-12)
                    << where << ", ours " << mine;
            }
            // Blank formula cells that wks2csv left without a value are counted too.
            compared++;
        }
    EXPECT_GT(compared, 0);

    // --csv against the grid of the first screen, page by page down the sheet.
    calc.rows = 25;
    // Works out right_col after rows is set. The loop below compares columns 0 through right_col.
    compute_right_col(calc);
    // Steps down the sheet 21 rows at a time and compares up to 21 grid lines per page, as long as
    // shown has rows for them.
    for (calc.top_row = 0; size_t(calc.top_row) < shown.size(); calc.top_row += 21)
        for (int i = 0; i < 21 && size_t(calc.top_row + i) < shown.size(); i++) {
            char line[LINE_SIZE];
            build_grid_line(calc, i, line);
            int x = 0;
            // x is where column c starts on the line. Each slice is cut short so it stops at
            // position 76.
            for (int c = 0; c <= calc.right_col; x += col_w(calc, c), c++) {
                std::string grid =
                    trim(std::string(line + x, size_t(std::min(col_w(calc, c), 76 - x))));
                std::string csv_cell = cell(shown, size_t(calc.top_row + i), size_t(c));
                std::string where = std::string(GetParam().name) + " row " +
                                    std::to_string(calc.top_row + i + 1) + " column " +
                                    std::to_string(c) + ": grid " + grid + ", csv " + csv_cell;
                // A label runs on and a number too wide shows asterisks on the
                // grid; the CSV has the whole of either.
                if (csv_cell.empty() || grid.find('*') != std::string::npos) continue;
                // A label of the column to the left may run on into this one.
                EXPECT_TRUE(csv_cell.find(grid) != std::string::npos ||
                            grid.find(csv_cell) != std::string::npos)
                    << where;
            }
        }
}

// Each of the six files runs both tests. gtest parameter names allow no '.', so each '.' becomes
// '_'; for example, KSBASE.WK1 becomes KSBASE_WK1.
INSTANTIATE_TEST_SUITE_P(
    Worksheets, Corpus,
    ::testing::Values(CORPUS_SHEET{"KSBASE.WK1", V_LOTUS}, CORPUS_SHEET{"KSBASE.WQ1", V_WQ1},
                      CORPUS_SHEET{"PEYNEVAL.WK1", V_LOTUS}, CORPUS_SHEET{"PF.WK1", V_LOTUS},
                      CORPUS_SHEET{"PFVALUES.WK1", V_LOTUS}, CORPUS_SHEET{"TESTLOTU.WKS", V_LOTUS}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& c : n)
            if (c == '.') c = '_';
        return n;
    });

} // namespace
