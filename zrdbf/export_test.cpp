// --csv, --csv=raw, --deleted and --dump of the real program, memo files
// built from their published layouts, and dbfdump as the peer.
#include "headless.h"
#include "test_tables.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

using namespace dbftest;

namespace {

struct OUT {
    int status = -1;
    std::string text;
};

OUT zrdbf(const std::vector<std::string>& words) {
    std::vector<std::string> argv{zrtest::bin("zrdbf")};
    argv.insert(argv.end(), words.begin(), words.end());
    std::string out = zrtest::scratch_dir() + "/out";
    OUT o;
    o.status = spawn(argv, out);
    o.text = zrtest::read_file(out);
    return o;
}

void put32(std::string& s, size_t at, uint32_t v, bool big) {
    for (int k = 0; k < 4; k++) s[at + size_t(k)] = char(v >> (big ? 24 - 8 * k : 8 * k) & 0xFF);
}

enum MEMO_KIND { DBASE3, DBASE4, FOXPRO };

// A memo file holding the texts at blocks 1, 2, ... in the kind's layout.
std::string memo_file(MEMO_KIND kind, const std::vector<std::string>& texts) {
    size_t block = kind == FOXPRO ? 64 : 512;
    std::string f(512, '\0');
    for (const std::string& t : texts) {
        f.resize((f.size() + block - 1) / block * block, '\0');
        std::string b;
        if (kind == DBASE3) {
            b = t + "\x1A\x1A";
        } else {
            b.assign(8, '\0');
            if (kind == DBASE4) {
                b[0] = b[1] = '\xFF';
                b[2] = 8;
                put32(b, 4, uint32_t(t.size() + 8), false);
            } else {
                put32(b, 0, 1, true);
                put32(b, 4, uint32_t(t.size()), true);
            }
            b += t;
        }
        f += b;
    }
    f.resize((f.size() + block - 1) / block * block, '\0');
    put32(f, 0, uint32_t(f.size() / block), kind == FOXPRO);
    if (kind == FOXPRO) {
        f[6] = char(block >> 8);
        f[7] = char(block & 0xFF);
    } else if (kind == DBASE4) {
        f[16] = 3;
        f[20] = char(block & 0xFF);
        f[21] = char(block >> 8);
    }
    return f;
}

const std::vector<std::string> memo_texts = {"first note", "line one\r\nsaid \"two\", then three"};

TEST(ZrdbfExport, MemoTextsFromEachLayout) {
    struct {
        MEMO_KIND kind;
        uint8_t version;
        const char* memo_name;      // in another case than the table's name
        const char *first, *second; // the texts' blocks
    } t[] = {{DBASE3, 0x83, "notes.dbt", "1", "2"},
             {DBASE4, 0x8B, "Notes.Dbt", "1", "2"},
             {FOXPRO, 0xF5, "notes.fpt", "8", "9"}}; // 64-byte blocks after a 512-byte header
    for (auto& c : t) {
        std::string dir = zrtest::scratch_dir();
        TABLE table;
        table.version = c.version;
        table.fields = {{"NAME", 'C', 6}, {"NOTES", 'M', 10}};
        table.records = {record(table.fields, {"a", c.first}),
                         record(table.fields, {"b", c.second}),
                         record(table.fields, {"c", "       999"}), // past the file's end
                         record(table.fields, {"d", ""})};
        zrtest::write_file(dir + "/NOTES.DBF", bytes(table));
        zrtest::write_file(dir + "/" + c.memo_name, memo_file(c.kind, memo_texts));
        OUT o = zrdbf({"--csv", dir + "/NOTES.DBF"});
        EXPECT_EQ(o.status, 0) << c.memo_name;
        EXPECT_EQ(o.text, "NAME,NOTES\r\n"
                          "a,first note\r\n"
                          "b,\"line one\r\nsaid \"\"two\"\", then three\"\r\n"
                          "c,\r\n"
                          "d,\r\n")
            << c.memo_name;
    }
}

TEST(ZrdbfExport, ShownRawAndDeleted) {
    std::string dir = zrtest::scratch_dir();
    TABLE t;
    t.fields = {{"NAME", 'C', 8}, {"AMOUNT", 'N', 8, 2}, {"BORN", 'D', 8}, {"NOTES", 'M', 10}};
    t.records = {record(t.fields, {"Ann, B", "   12.50", "19910315", "         1"}),
                 record(t.fields, {"gone", "    1.00", "20000101"}, true),
                 record(t.fields, {"\x80"
                                   "a",
                                   "   -3.00", ""})};
    zrtest::write_file(dir + "/T.DBF", bytes(t));
    std::string table = dir + "/T.DBF";
    struct {
        std::vector<std::string> words;
        std::string out;
    } cases[] = {
        // No memo file: memo fields are empty; a missing date is empty too.
        {{"--csv"},
         "NAME,AMOUNT,BORN,NOTES\r\n\"Ann, B\",12.50,03/15/91,\r\n\xC3\x87"
         "a,-3.00,,\r\n"},
        {{"--csv=raw"},
         "NAME,AMOUNT,BORN,NOTES\r\n\"Ann, B\",12.50,1991-03-15,\r\n\xC3\x87"
         "a,-3.00,,\r\n"},
        {{"--csv", "--deleted"},
         "deleted,NAME,AMOUNT,BORN,NOTES\r\n,\"Ann, B\",12.50,03/15/91,\r\n*,gone,1.00,01/01/00,\r\n"
         ",\xC3\x87"
         "a,-3.00,,\r\n"},
    };
    for (auto& c : cases) {
        std::vector<std::string> words = c.words;
        words.push_back(table);
        OUT o = zrdbf(words);
        EXPECT_EQ(o.status, 0);
        EXPECT_EQ(o.text, c.out) << c.words.back();
    }
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"--csv", dir + "/NONE.DBF"}, {"--csv", "--frob", table}}) {
        OUT o = zrdbf(words);
        EXPECT_EQ(o.status, 255) << words[0];
        EXPECT_EQ(o.text, "") << words[0];
    }
}

// dbfdump -m -r: "Record: n" then "NAME: value" lines.
std::vector<std::vector<std::string>> dbfdump_records(const std::string& path) {
    std::string out = zrtest::scratch_dir() + "/dump";
    EXPECT_EQ(spawn({"dbfdump", "-m", "-r", path}, out), 0);
    std::istringstream in(zrtest::read_file(out));
    std::vector<std::vector<std::string>> recs;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("Record:", 0) == 0) {
            recs.emplace_back();
        } else if (!recs.empty() && line.find(": ") != std::string::npos) {
            std::string v = line.substr(line.find(": ") + 2);
            v.erase(0, v.find_first_not_of(' '));
            v.erase(v.find_last_not_of(' ') + 1);
            recs.back().push_back(v);
        } else if (!recs.empty() && line.size() && line.back() == ':') {
            recs.back().push_back("");
        }
    }
    return recs;
}

TEST(ZrdbfExport, RawAgreesWithDbfdump) {
    std::string dir = zrtest::scratch_dir(), path = dir + "/people.dbf";
    ASSERT_EQ(spawn({"dbfcreate", path, "-s", "NAME", "12", "-n", "AMOUNT", "9", "3", "-n", "QTY",
                     "5", "0", "-s", "CITY", "10"}),
              0)
        << "dbfcreate (package shapelib)";
    std::vector<std::vector<std::string>> rows = {{"Smith, J", "1234.5", "7", "Oslo"},
                                                  {"O\"Neil", "-0.125", "-12", ""},
                                                  {"", "0", "0", "x y"}};
    for (const auto& r : rows) {
        std::vector<std::string> add{"dbfadd", path};
        add.insert(add.end(), r.begin(), r.end());
        ASSERT_EQ(spawn(add), 0);
    }
    auto theirs = dbfdump_records(path);
    OUT o = zrdbf({"--csv=raw", path});
    ASSERT_EQ(o.status, 0);
    // Our lines, split at the commas outside quotes.
    std::vector<std::vector<std::string>> ours;
    std::istringstream in(o.text);
    std::string names;
    std::getline(in, names);
    EXPECT_EQ(names, "NAME,AMOUNT,QTY,CITY\r");
    for (std::string line; std::getline(in, line);) {
        line.pop_back(); // CR
        std::vector<std::string> f(1);
        bool q = false;
        for (size_t k = 0; k < line.size(); k++) {
            char ch = line[k];
            if (ch == '"' && q && k + 1 < line.size() && line[k + 1] == '"')
                f.back() += line[++k];
            else if (ch == '"')
                q = !q;
            else if (ch == ',' && !q)
                f.emplace_back();
            else
                f.back() += ch;
        }
        ours.push_back(f);
    }
    EXPECT_EQ(ours, theirs);
    ASSERT_EQ(ours.size(), rows.size());
}

// --dump gives the browse screen's headings and record lines, page by page.
TEST(ZrdbfExport, DumpMatchesTheScreens) {
    std::string dir = zrtest::scratch_dir();
    TABLE t;
    t.fields = {{"NAME", 'C', 10}, {"QTY", 'N', 4}};
    for (int i = 0; i < 30; i++)
        t.records.push_back(
            record(t.fields, {"name" + std::to_string(i), std::to_string(i)}, i == 3));
    zrtest::write_file(dir + "/D.DBF", bytes(t));
    OUT o = zrdbf({"--dump", dir + "/D.DBF"});
    ASSERT_EQ(o.status, 0);
    zrtest::RUN run = zrtest::run("zrdbf", {"D.DBF"}, "dump\nkey PgDn\ndump\nkey Esc\n", {}, dir);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(o.text, zrtest::rows_as_lines(run.dumps.at(0), 2, 24) +
                          zrtest::rows_as_lines(run.dumps.at(1), 2, 24));
}

// Field names and values are file text on every screen and in --dump: the
// language driver's code page (866 here), or the user's setting; without
// either, code page 437 glyphs as ever.  --dump writes what the screens show.
TEST(ZrdbfExport, FieldNamesAndDumpInTheTablesCodePage) {
    const std::string pri866 = "\x8F\xE0\xA8", privet866 = "\x8F\xE0\xA8\xA2\xA5\xE2";
    const std::string pri8 = "\xD0\x9F\xD1\x80\xD0\xB8",
                      privet8 = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82";
    struct {
        uint8_t ldid;
        const char* setting;
        std::string name, value; // bytes in the file
        std::string name_shown, value_shown;
    } cases[] = {
        {0x65, "", pri866, privet866, "При", "Привет"},
        {0x01, "", pri866, privet866, zrtest::glyphs(pri866), zrtest::glyphs(privet866)},
        {0x00, "", pri866, privet866, zrtest::glyphs(pri866), zrtest::glyphs(privet866)},
        // Fewer cells than bytes: the columns after them stay in place.
        {0x01, "utf-8", pri8, privet8, "При", "Привет"},
    };
    std::string dir = zrtest::scratch_dir();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.ldid) + " " + c.setting);
        TABLE t;
        t.fields = {{c.name, 'C', 12}, {"QTY", 'N', 4}};
        t.records = {record(t.fields, {c.value, "7"})};
        std::string b = bytes(t);
        b[29] = char(c.ldid);
        zrtest::write_file(dir + "/CP.DBF", b);
        std::map<std::string, std::string> env;
        if (*c.setting) env["ZR_CODEPAGE"] = c.setting;
        zrtest::RUN run =
            zrtest::run("zrdbf", {"CP.DBF"}, "dump\nkey F1\ndump\nkey Esc\n", env, dir);
        ASSERT_EQ(run.status, 0) << run.err;
        const auto& browse = run.dumps.at(0);
        EXPECT_EQ(browse.row(2),
                  zrtest::pad80(" Rec no   " + c.name_shown + std::string(12, ' ') + "QTY"));
        EXPECT_EQ(browse.row(4), zrtest::pad80("      1 \u2551 " + c.value_shown +
                                               std::string(7, ' ') + "\u2551 7"));
        EXPECT_TRUE(run.dumps.at(1).row(6).starts_with("     1  " + c.name_shown +
                                                       std::string(9, ' ') + "Character"))
            << run.dumps.at(1).row(6);
        std::vector<std::string> words{"--dump", dir + "/CP.DBF"};
        if (*c.setting) words.insert(words.begin(), std::string("--codepage=") + c.setting);
        OUT o = zrdbf(words);
        ASSERT_EQ(o.status, 0);
        EXPECT_EQ(o.text, zrtest::rows_as_lines(browse, 2, 24));
    }
}

} // namespace
