// Writes the tables of bytes 128-255 of each code page the programs offer,
// as iconv converts them; 0 where it has no character or a control.
#include <iconv.h>
#include <cstdio>
#include <cstdint>

int main(int argc, char** argv) {
    static const char* const sets[] = {"CP850",      "CP852",       "CP857",      "CP860",
                                       "CP863",      "CP865",       "CP866",      "CP1250",
                                       "CP1251",     "CP1252",      "ISO-8859-1", "ISO-8859-2",
                                       "ISO-8859-5", "ISO-8859-15", "KOI8-R"};
    if (argc != 2) return 2;
    FILE* f = fopen(argv[1], "w");
    if (!f) return 1;
    fprintf(f, "// Generated at build time from iconv.\n");
    fprintf(f, "static const char32_t kCodePageTables[][128] = {\n");
    for (const char* set : sets) {
        iconv_t cd = iconv_open("UTF-32LE", set);
        if (cd == iconv_t(-1)) {
            fprintf(stderr, "iconv has no %s\n", set);
            return 1;
        }
        fprintf(f, "    { // %s\n", set);
        for (int b = 128; b < 256; b++) {
            char in = char(b);
            unsigned char out[8] = {};
            char* ip = &in;
            char* op = reinterpret_cast<char*>(out);
            size_t il = 1, ol = sizeof out;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            uint32_t c = 0;
            if (iconv(cd, &ip, &il, &op, &ol) != size_t(-1) && ol == 4)
                c = out[0] | out[1] << 8 | out[2] << 16 | uint32_t(out[3]) << 24;
            if (c < 0xA0 && c != 0) c = 0; // C1 controls never reach the terminal
            fprintf(f, "0x%04X,%s", c, b % 8 == 7 ? "\n" : " ");
        }
        fprintf(f, "    },\n");
        iconv_close(cd);
    }
    fprintf(f, "};\n");
    return fclose(f) == 0 ? 0 : 1;
}
