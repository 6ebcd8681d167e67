// The reader and the text of the screens, in-process.
#include "dbf.h"
#include "headless.h"
#include "test_tables.h"

#include <gtest/gtest.h>

#include <memory>

using namespace dbftest;

namespace {

// The destructor closes the table, so every opened test table releases its descriptor and buffers.
// result holds what open_table returned.
struct OPENED {
    std::unique_ptr<DBF_STATE> st = std::make_unique<DBF_STATE>();
    DBF_OPEN result = DBF_OK;
    ~OPENED() { close_table(*st); }
};

// Each table in a file of its own, all in one directory.
std::unique_ptr<OPENED> open_bytes(const std::string& bytes) {
    // The static counter gives each call a new file, T0.DBF, T1.DBF and so on, so tables opened
    // earlier keep their files. prepare_name upper-cases the whole path, so unless the scratch
    // directory is already upper-case, opening goes through open_table's retry that keeps the
    // directory's case.
    static const std::string dir = zrtest::scratch_dir();
    static int count = 0;
    std::string path = dir + "/T" + std::to_string(count++) + ".DBF";
    auto o = std::make_unique<OPENED>();
    zrtest::write_file(path, bytes);
    o->result = open_table(*o->st, path);
    return o;
}

// Each record is 1 + 6 + pad bytes, with "K" and the record's index in KEY. For example, pad 2993
// makes 3000-byte records.
TABLE keyed(int count, int pad) {
    TABLE t;
    t.fields = {{"KEY", 'C', 6}, {"PAD", 'C', pad}};
    for (int i = 0; i < count; i++)
        t.records.push_back(record(t.fields, {"K" + std::to_string(i)}));
    return t;
}

// This skips the deletion byte, takes the 6-byte KEY and cuts it at the first blank. "K12   "
// gives "K12".
std::string key_of(const uint8_t* rec) {
    std::string k(reinterpret_cast<const char*>(rec) + 1, 6);
    return k.substr(0, k.find(' '));
}

} // namespace

// The shown name is what follows the last '/' or '\\', and the case keeps any ".DBF" that was
// added.
TEST(ZrdbfName, DbfAddedWhenNoDotAndUpperCased) {
    struct {
        const char *arg, *prepared, *shown;
    } cases[] = {
        {"customer", "CUSTOMER.DBF", "CUSTOMER.DBF"},
        {"Sales.dbf", "SALES.DBF", "SALES.DBF"},
        {"data/orders", "DATA/ORDERS.DBF", "ORDERS.DBF"},
        {"C:\\DBASE\\parts", "C:\\DBASE\\PARTS.DBF", "PARTS.DBF"},
        {"./stock", "./STOCK", "STOCK"}, // the dot of "./" counts
        {"caf\xC3\xA9", "CAF\xC3\xA9.DBF", "CAF\xC3\xA9.DBF"},
    };
    for (auto& c : cases) {
        DBF_STATE st;
        prepare_name(st, c.arg);
        EXPECT_EQ(st.arg, c.prepared);
        EXPECT_EQ(st.shown_name, c.shown);
    }
}

// The numbers follow from the fields. The header is 32 × 3 + 33 = 129. The record is 1 + 20 + 10 +
// 1 = 32. The third field starts at 1 + 20 + 10 = 31.
TEST(ZrdbfHeader, FieldsAndNumbersAsStored) {
    TABLE t;
    t.fields = {{"NAME", 'C', 20}, {"AMOUNT", 'N', 10, 2}, {"TENCHARSXYZ", 'L', 1}};
    t.records = {record(t.fields, {"x"}), record(t.fields, {"y"})};
    t.year = 124;
    t.month = 12;
    t.day = 31;
    auto o = open_bytes(bytes(t));
    ASSERT_EQ(o->result, DBF_OK);
    DBF_STATE& st = *o->st;
    EXPECT_EQ(st.num_recs, 2u);
    EXPECT_EQ(st.header_len, 32 * 3 + 33);
    EXPECT_EQ(st.rec_len, 32);
    EXPECT_EQ(st.upd_year, 124);
    ASSERT_EQ(st.num_fields, 3);
    EXPECT_EQ(field_name_len(st, 0), 4);
    EXPECT_EQ(field_name_len(st, 2), 10); // eleven stored, ten shown
    EXPECT_EQ(field_type(st, 1), 'N');
    EXPECT_EQ(field_len(st, 1), 10);
    EXPECT_EQ(field_dec(st, 1), 2);
    EXPECT_EQ(st.field_pos[0], 1u);
    EXPECT_EQ(st.field_pos[2], 31u);
    EXPECT_EQ(st.recs_per_buf, 2u); // not more than the records
}

// bytes() cuts or pads the header to header_len, so short headers still open with fewer
// descriptors. 31 and 12 leave none.
TEST(ZrdbfHeader, DescriptorCountRoundsDown) {
    struct {
        int header_len, fields;
    } cases[] = {{32 * 3 + 33, 3}, {32 * 3 + 32, 3}, {32 * 3 + 31, 2},
                 {32 * 4 + 20, 3}, {31, 0},          {12, 0}};
    for (auto& c : cases) {
        TABLE t;
        t.fields = {{"A", 'C', 1}, {"B", 'C', 1}, {"C", 'C', 1}};
        t.header_len = c.header_len;
        auto o = open_bytes(bytes(t));
        ASSERT_EQ(o->result, DBF_OK);
        EXPECT_EQ(o->st->num_fields, c.fields) << c.header_len;
    }
}

// All 256 version bytes are tried. A 3-byte file and an empty file both fail the header read.
TEST(ZrdbfHeader, RefusedHeaders) {
    for (int v = 0; v < 256; v++) {
        TABLE t = keyed(1, 1);
        t.version = uint8_t(v);
        auto o = open_bytes(bytes(t));
        bool accepted = v == 0 || v == 3 || v == 127 || v == 245 || v == 139 || v == 131;
        EXPECT_EQ(o->result, accepted ? DBF_OK : DBF_BAD_VERSION) << v;
    }
    TABLE zero = keyed(3, 1);
    zero.rec_len = 0;
    EXPECT_EQ(open_bytes(bytes(zero))->result, DBF_BAD_RECLEN);
    EXPECT_EQ(open_bytes(std::string("\x03\x5f\x07", 3))->result, DBF_SHORT);
    EXPECT_EQ(open_bytes("")->result, DBF_SHORT);

    DBF_STATE st;
    std::string none = zrtest::scratch_dir() + "/none";
    EXPECT_EQ(open_table(st, none), DBF_NO_FILE);
    // The name as the user gave it, not the one tried.
    EXPECT_EQ(open_failure(st, DBF_NO_FILE), none + ": cannot open: No such file or directory");
}

// The view walks forward, then backward, then jumps about. After each fetch the window must
// contain the record asked for.
TEST(ZrdbfBuffer, RecordsComeInWhereverTheViewGoes) {
    // 3000-byte records: 21 to a buffer.
    auto o = open_bytes(bytes(keyed(100, 2993)));
    ASSERT_EQ(o->result, DBF_OK);
    DBF_STATE& st = *o->st;
    ASSERT_EQ(st.recs_per_buf, 21u);
    load_records(st);
    EXPECT_EQ(st.buf_count, 21u);
    std::vector<uint32_t> order;
    for (uint32_t n = 0; n < 100; n++) order.push_back(n);
    for (uint32_t n = 100; n-- > 0;) order.push_back(n);
    for (uint32_t n : {99u, 0u, 50u, 20u, 21u, 98u, 42u}) order.push_back(n);
    for (uint32_t n : order) {
        const uint8_t* rec = fetch_record(st, n);
        ASSERT_NE(rec, nullptr) << n;
        EXPECT_EQ(key_of(rec), "K" + std::to_string(n));
        EXPECT_LE(st.buf_first, n);
        EXPECT_LT(n, st.buf_first + st.buf_count);
    }
    // The last block holds fewer records.
    fetch_record(st, 99);
    EXPECT_LT(st.buf_count, 21u);
}

// The header claims a million records, but the file holds 30, and cutting 5 bytes removes the end
// byte and part of record 29. So only 29 are whole.
TEST(ZrdbfBuffer, RecordsPastTheEndOfTheFile) {
    TABLE t = keyed(30, 10);
    t.claimed = 1000000;
    std::string b = bytes(t);
    b.resize(b.size() - 5); // the last record is cut short too
    auto o = open_bytes(b);
    ASSERT_EQ(o->result, DBF_OK);
    DBF_STATE& st = *o->st;
    EXPECT_EQ(st.file_recs, 29u);
    load_records(st);
    EXPECT_NE(fetch_record(st, 28), nullptr);
    uint32_t first = st.buf_first;
    for (uint32_t n : {29u, 30u, 999999u, 500000u}) EXPECT_EQ(fetch_record(st, n), nullptr) << n;
    EXPECT_EQ(st.buf_first, first); // the buffer stayed where it was
    EXPECT_EQ(key_of(fetch_record(st, 3)), "K3");
}

// layout_fields leaves last_field one past the last field shown and indexes field_x from
// first_field. Starting at field 2, ID sits at 9 and OTHER at 9 + 33 = 42.
TEST(ZrdbfLayout, FieldsPlacedWhileTheyFit) {
    TABLE t;
    // widths: 13, 7, 33 (name 2 < 30); the fourth would end at 62 + 20, past 79
    t.fields = {{"NAME", 'C', 10}, {"FLAG", 'L', 1}, {"ID", 'C', 30}, {"OTHER", 'C', 20}};
    t.records = {record(t.fields, {})};
    auto o = open_bytes(bytes(t));
    DBF_STATE& st = *o->st;
    layout_fields(st);
    EXPECT_EQ(st.last_field, 3);
    EXPECT_EQ(st.field_x[0], 9);
    EXPECT_EQ(st.field_x[1], 22);
    EXPECT_EQ(st.field_x[2], 29);
    st.first_field = 2;
    layout_fields(st);
    EXPECT_EQ(st.last_field, 4);
    EXPECT_EQ(st.field_x[1], 42);
}

// ctrl_right_first counts field widths back from the last field and returns the first field of the
// run that still fits.
TEST(ZrdbfLayout, CtrlRightWidthRule) {
    struct CASE {
        std::vector<std::pair<std::string, int>> fields;
        int first;
    } cases[] = {
        // 13 + 7 + 33 = 64 from the end, +18 passes 79 at CITY: start after it
        {{{"ID", 5}, {"NAME", 20}, {"CITY", 15}, {"NOTE", 30}, {"X", 4}, {"AMOUNT", 10}}, 3},
        // a ten-character name counts its field length only: 72 + 5 stays
        // within 79 where the 13 columns it takes on the screen would not
        {{{"A", 40}, {"B", 30}, {"TENCHARSAB", 2}, {"C", 58}}, 2},
        // the last field alone already passes 79
        {{{"A", 5}, {"B", 5}, {"HUGE", 200}}, 2},
        // everything fits: back to the first field
        {{{"A", 5}, {"B", 5}}, 0},
    };
    for (auto& c : cases) {
        TABLE t;
        for (auto& [name, len] : c.fields) t.fields.push_back({name, 'C', len});
        auto o = open_bytes(bytes(t));
        EXPECT_EQ(ctrl_right_first(*o->st), c.first) << c.fields[0].first << c.fields.size();
    }
}

// The first 8 columns hold the deletion mark and the record number counted from 1. The date
// 19910315 shows as 03/15/91. Zero bytes in a field are copied as they are.
TEST(ZrdbfLayout, RecordLineForms) {
    TABLE t;
    t.fields = {{"D", 'D', 8}, {"M", 'M', 4}, {"C", 'C', 5}};
    t.records = {record(t.fields, {"19910315", "1234", std::string("ab\0cd", 5)}, true)};
    auto o = open_bytes(bytes(t));
    DBF_STATE& st = *o->st;
    layout_fields(st);
    const uint8_t* rec = fetch_record(st, 0);
    ASSERT_NE(rec, nullptr);
    char line[80];
    record_line(st, 0, rec, line);
    std::string l(line, 80);
    EXPECT_EQ(l.substr(0, 8), "D     1 ");
    EXPECT_EQ(l.substr(8, 11), "\xBA 03/15/91 ");
    EXPECT_EQ(l.substr(19, 7), std::string("\xBA  - M", 6) + ' '); // memo text cut to the field
    EXPECT_EQ(l.substr(26, 7), std::string("\xBA ab\0\0\0", 7));

    // Record index 4294967294 is shown as 4294967295, which is too long for the 8 columns and runs
    // into the next.
    record_line(st, 4294967294u, rec, line);
    EXPECT_EQ(std::string(line, 8), "D4294967"); // " 4294967295" runs on
}

// Only bytes inside the 7-byte record are shown, and the rest of each field stays zero. W's date
// separators are still drawn.
TEST(ZrdbfLayout, FieldsPastAShortRecordShowBlank) {
    TABLE t;
    t.fields = {{"A", 'C', 4}, {"B", 'C', 4}, {"W", 'D', 8}};
    t.rec_len = 7; // B is cut after two bytes, W lies wholly outside
    t.records = {" aaaabb", " ccccdd"};
    auto o = open_bytes(bytes(t));
    DBF_STATE& st = *o->st;
    layout_fields(st);
    char line[80];
    record_line(st, 1, fetch_record(st, 1), line);
    std::string l(line, 80);
    EXPECT_EQ(l.substr(8, 7), "\xBA cccc ");
    EXPECT_EQ(l.substr(15, 7), std::string("\xBA dd\0\0 ", 7));
    EXPECT_EQ(l.substr(22, 10), std::string("\xBA \0\0/\0\0/\0\0", 10));
}

// Unknown types get a blank type name, and F shows no decimals. count_line fills all 80 columns
// with no terminating zero.
TEST(ZrdbfStructureText, Lines) {
    TABLE t;
    t.fields = {{"AMOUNT", 'N', 10, 2}, {"RATE", 'F', 12, 4}, {"WHAT", '?', 255}};
    auto o = open_bytes(bytes(t));
    DBF_STATE& st = *o->st;
    char out[96];
    structure_line(st, 0, out, sizeof out);
    EXPECT_STREQ(out, "    1  AMOUNT      Numeric       10      2");
    structure_line(st, 1, out, sizeof out);
    EXPECT_STREQ(out, "    2  RATE        Float         12       ");
    structure_line(st, 2, out, sizeof out);
    EXPECT_STREQ(out, "    3  WHAT                     255       ");
    char line[80];
    count_line(st, "T.DBF", line);
    EXPECT_EQ(std::string(line, 80),
              " Record Count = 0        " + std::string(45, ' ') + "T.DBF" + std::string(5, ' '));
}
