// F8 sends the whole file, byte for byte, and leaves the screen as it was.
#include "zrview_test.h"

using namespace zt;

namespace {

std::string every_byte(int times) {
    std::string s;
    for (int t = 0; t < times; t++)
        for (int i = 0; i < 256; i++) s += char((i + t) % 256);
    return s;
}

TEST(Print, WholeFileByteForByte) {
    for (const char* mode : {"", "key F1\n"}) {
        SCOPED_TRACE(*mode ? "hex" : "text");
        std::string printer = zrtest::scratch_dir() + "/printer.out";
        std::string file = every_byte(5); // 1,280 bytes: many 199-byte reads
        auto v = view(file, std::string(mode) + "key PgDn\ndump\nkey F8\ndump\nkey F8\ndump\n",
                      {{"ZR_PRINTER", printer}});
        const auto& ds = v.run.dumps;
        ASSERT_GE(ds.size(), 3u);
        EXPECT_EQ(zrtest::read_file(printer), file + file); // the printer path is appended to
        EXPECT_EQ(ds[1].text, ds[0].text);
        EXPECT_EQ(ds[1].attr, ds[0].attr);
        EXPECT_EQ(ds[2].text, ds[0].text);
    }
}

// A printer that cannot be opened, or none at all: the box says so until a
// key, nothing is sent, and the screen comes back.
TEST(Print, NoPrinterSaysSo) {
    std::string dir = zrtest::scratch_dir();
    for (const auto& env : std::vector<std::map<std::string, std::string>>{
             {{"ZR_PRINTER", dir}}, {{"ZR_PRINTER", "|no-such-printer-command"}}}) {
        SCOPED_TRACE(env.at("ZR_PRINTER"));
        auto v = view(numbered(40), "dump\nkey F8\ndump\nkey x\ndump\nkey PgDn\n", env);
        const auto& ds = v.run.dumps;
        ASSERT_GE(ds.size(), 4u);
        EXPECT_EQ(ds[1].row(5).find("┌"), 16u); // column 17, after "Line 4" and blanks
        EXPECT_NE(ds[1].row(6).find("    Unable to print.  Please check printer."),
                  std::string::npos);
        EXPECT_EQ(ds[1].attr_at(22, 6), 112);
        EXPECT_EQ(ds[2].text, ds[0].text);
        EXPECT_EQ(ds[2].attr, ds[0].attr);
        EXPECT_EQ(ds[3].row(2), row("Line 24"));
    }
}

} // namespace
