// The table file: name rule, header, field descriptors and the record buffer.
#include "codepage.h"
#include "dbf.h"
#include "files.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <unistd.h>

namespace {

// Only the six version bytes listed are accepted. read_table refuses every other value with
// DBF_BAD_VERSION.
bool accepted_version(uint8_t v) {
    return v == 3 || v == 127 || v == 245 || v == 139 || v == 131 || v == 0;
}

} // namespace

// given keeps the argument untouched for open_failure's messages. ".DBF" is added only when there
// is no dot anywhere in the path, directories included, so "./stock" gets nothing. Only ASCII a–z
// are upper-cased, and bytes above 127 pass through unchanged.
void prepare_name(DBF_STATE& st, const std::string& argument) {
    st.given = argument;
    st.arg = argument;
    if (st.arg.find('.') == std::string::npos) st.arg += ".DBF";
    for (char& c : st.arg)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    st.shown_name = base_name(st.arg);
}

DBF_OPEN open_table(DBF_STATE& st, const std::string& argument) {
    prepare_name(st, argument);
    // The fully upper-cased name is tried first, directory included.
    int fd = open(resolve_name(st.arg).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // The directories keep the case they were given in; only the
        // file name was changed.
        std::string dir = dir_name(argument);
        // The retry happens only when the argument has a directory part. A bare name that fails
        // the first open fails for good.
        if (!dir.empty()) {
            std::string alt = resolve_name(dir + "/" + base_name(st.arg));
            fd = open(alt.c_str(), O_RDONLY | O_CLOEXEC);
        }
    }
    if (fd < 0) {
        // errno is kept for open_failure, because later calls may overwrite it.
        st.open_errno = errno;
        return DBF_NO_FILE;
    }
    DBF_OPEN read = read_table(st, fd);
    // The memo file is looked for only after a good read, in the directory the user typed. On a
    // failed read the descriptor stays in st.fd for close_table.
    if (read == DBF_OK) open_memo(st, dir_name(argument));
    return read;
}

// The code page a language driver byte names (437 for none or unknown).
int ldid_codepage(uint8_t ldid) {
    static const struct {
        uint8_t id;
        const char* name;
    } ids[] = {{0x01, "437"},  {0x02, "850"},  {0x03, "1252"}, {0x08, "865"}, {0x0A, "850"},
               {0x0B, "437"},  {0x0D, "437"},  {0x0E, "850"},  {0x0F, "437"}, {0x10, "850"},
               {0x11, "437"},  {0x12, "850"},  {0x14, "850"},  {0x15, "437"}, {0x17, "865"},
               {0x18, "437"},  {0x19, "437"},  {0x1A, "850"},  {0x1B, "437"}, {0x1C, "863"},
               {0x1D, "850"},  {0x1F, "852"},  {0x22, "852"},  {0x23, "852"}, {0x24, "860"},
               {0x25, "850"},  {0x26, "866"},  {0x37, "850"},  {0x40, "852"}, {0x4D, "936"},
               {0x57, "1252"}, {0x58, "1252"}, {0x59, "1252"}, {0x64, "852"}, {0x65, "866"},
               {0x66, "865"},  {0x67, "861"},  {0x6B, "857"},  {0x6C, "863"}, {0xC8, "1250"},
               {0xC9, "1251"}, {0xCA, "1254"}, {0xCB, "1253"}};
    // The search is linear and the first matching id wins. A name that codepage_find does not know
    // also falls back to 437.
    for (const auto& e : ids)
        if (e.id == ldid) {
            int cp = codepage_find(e.name);
            return cp < 0 ? CODEPAGE_437 : cp;
        }
    return CODEPAGE_437;
}

DBF_OPEN read_table(DBF_STATE& st, int fd) {
    // fd is stored before any check, so close_table releases it on every failure return below.
    st.fd = fd;
    st.file_size = file_length(fd);

    uint8_t h[DBF_HEADER] = {};
    // errno is cleared so that a file which is simply too short leaves open_errno 0. open_failure
    // then reports "the file is too short" instead of a stale error.
    errno = 0;
    if (read_at(fd, h, DBF_HEADER, 0) < size_t(DBF_HEADER)) {
        st.open_errno = errno;
        return DBF_SHORT;
    }
    st.version = h[0];
    st.upd_year = h[1];
    st.upd_month = h[2];
    st.upd_day = h[3];
    // The record count is a little-endian 32-bit number in bytes 4 to 7. For example, bytes
    // 2,1,0,0 give 258.
    st.num_recs =
        uint32_t(h[4]) | uint32_t(h[5]) << 8 | uint32_t(h[6]) << 16 | uint32_t(h[7]) << 24;
    st.header_len = uint16_t(h[8] | h[9] << 8);
    st.rec_len = uint16_t(h[10] | h[11] << 8);
    // The version is checked only after the header numbers are stored, so open_failure can print
    // st.version.
    if (!accepted_version(st.version)) return DBF_BAD_VERSION;
    // The language driver byte names the table's code page; the user's choice wins.
    if (!codepage_set_by_user()) {
        uint8_t ldid = 0;
        // The language driver byte sits at offset 29. If it cannot be read, 437 is used.
        codepage_use(read_at(fd, &ldid, 1, 29) == 1 ? ldid_codepage(ldid) : CODEPAGE_437);
    }
    // Records are placed by their length; 0 places them all at one spot.
    if (st.rec_len == 0) return DBF_BAD_RECLEN;

    // The division rounds down, and a header no longer than one descriptor gives no fields. As the
    // tests show, a header length of 127 gives 2 fields and 128 gives 3.
    st.num_fields = st.header_len > DBF_DESC ? (st.header_len - DBF_DESC) / DBF_DESC : 0;
    if (st.num_fields > 0) {
        // nothrow turns a failed allocation into DBF_NO_MEMORY instead of an exception.
        st.fields = new (std::nothrow) uint8_t[size_t(st.num_fields) * DBF_DESC];
        if (!st.fields) return DBF_NO_MEMORY;
        // Zeroing first means descriptors that a short file cannot supply read as empty names of
        // length 0. The result of read_at is not checked.
        std::memset(st.fields, 0, size_t(st.num_fields) * DBF_DESC);
        read_at(fd, st.fields, size_t(st.num_fields) * DBF_DESC, DBF_DESC);
    }
    // Positions are offsets inside a record. For example, NAME 20 then AMOUNT 10 gives 1, 21 and
    // 31.
    uint32_t pos = 1; // after the deletion flag
    for (int i = 0; i < st.num_fields; i++) {
        st.field_pos[i] = pos;
        pos += uint32_t(field_len(st, i));
    }

    // file_recs counts the whole records the file really holds, apart from the header's count. A
    // cut-off last record is not counted, and the result is capped at UINT32_MAX.
    int64_t body = st.file_size - st.header_len;
    int64_t whole = body > 0 ? body / st.rec_len : 0;
    st.file_recs = whole > int64_t(UINT32_MAX) ? UINT32_MAX : uint32_t(whole);

    if (st.num_recs > 0) {
        // The buffer holds as many records as DBF_BUF_BYTES allows, but never more than the header
        // claims. With no records no buffer is made, and load_records and fetch_record then return
        // nothing.
        st.recs_per_buf = DBF_BUF_BYTES / st.rec_len;
        if (st.recs_per_buf > st.num_recs) st.recs_per_buf = st.num_recs;
        st.rec_buf = new (std::nothrow) uint8_t[size_t(st.recs_per_buf) * st.rec_len];
        if (!st.rec_buf) return DBF_NO_MEMORY;
    }
    return DBF_OK;
}

// Every message starts with the name as the user gave it, not the name after prepare_name. DBF_OK
// gives an empty string.
std::string open_failure(const DBF_STATE& st, DBF_OPEN why) {
    std::string name = st.given;
    switch (why) {
    case DBF_OK: return "";
    case DBF_NO_FILE: return name + ": cannot open: " + std::strerror(st.open_errno);
    case DBF_SHORT:
        return name + ": cannot read the table header: " +
               (st.open_errno ? std::strerror(st.open_errno) : "the file is too short");
    case DBF_BAD_VERSION: {
        char v[8];
        std::snprintf(v, sizeof v, "%u", st.version);
        return name + ": not a dBASE table (version byte " + v + ")";
    }
    case DBF_BAD_RECLEN: return name + ": not a dBASE table (record length 0)";
    case DBF_NO_MEMORY: return name + ": not enough memory for the table";
    }
    return "";
}

// fd is left at -1 and both pointers null, so a repeated call finds nothing more to close or free
// here.
void close_table(DBF_STATE& st) {
    if (st.fd >= 0) close(st.fd);
    st.fd = -1;
    delete[] st.fields;
    st.fields = nullptr;
    delete[] st.rec_buf;
    st.rec_buf = nullptr;
    close_memo(st);
}

// This reads up to recs_per_buf records starting at buf_first. buf_count counts only whole
// records, so a short read near the end of the file gives fewer, and a partial record is dropped.
void load_records(DBF_STATE& st) {
    if (!st.rec_buf) {
        st.buf_count = 0;
        return;
    }
    int64_t pos = int64_t(st.header_len) + int64_t(st.buf_first) * st.rec_len;
    size_t got = read_at(st.fd, st.rec_buf, size_t(st.recs_per_buf) * st.rec_len, pos);
    st.buf_count = uint32_t(got / st.rec_len);
}

// The window moves in steps until it covers n and is reloaded only if it moved. For example, with
// 21 per buffer, buf_first 0, buf_count 21 and n = 50, it steps to 21 and then 42, then loads
// 42..62. Stepping back from 42 to n = 5 goes 21, then 0.
const uint8_t* fetch_record(DBF_STATE& st, uint32_t n) {
    // Past the end of the file: nothing to show, and the buffer stays.
    if (n >= st.file_recs || !st.rec_buf) return nullptr;
    bool moved = false;
    while (uint64_t(n) >= uint64_t(st.buf_first) + st.buf_count) {
        // During the loop buf_count still describes the old load. The step falls back to
        // recs_per_buf only when the last load got nothing.
        uint64_t next = uint64_t(st.buf_first) + (st.buf_count ? st.buf_count : st.recs_per_buf);
        // The start is clamped so that repeated steps cannot wrap past UINT32_MAX.
        st.buf_first = next > UINT32_MAX ? UINT32_MAX : uint32_t(next);
        moved = true;
    }
    while (n < st.buf_first) {
        st.buf_first = st.buf_first >= st.recs_per_buf ? st.buf_first - st.recs_per_buf : 0;
        moved = true;
    }
    if (moved) load_records(st);
    // After a reload that fell short, n can still lie outside what was read.
    if (n < st.buf_first || uint64_t(n) >= uint64_t(st.buf_first) + st.buf_count)
        return nullptr; // the read fell short
    return st.rec_buf + size_t(n - st.buf_first) * st.rec_len;
}

// The name ends at the first zero byte or after 10 bytes, so an eleventh stored byte is never
// counted.
int field_name_len(const DBF_STATE& st, int i) {
    const uint8_t* d = st.fields + size_t(i) * DBF_DESC;
    int n = 0;
    while (n < 10 && d[n]) n++;
    return n;
}

// The bytes need not end in a zero, so use them with field_name_len's length.
const char* field_name(const DBF_STATE& st, int i) {
    return reinterpret_cast<const char*>(st.fields + size_t(i) * DBF_DESC);
}

// Type, length and decimals are bytes 11, 16 and 17 of the descriptor. Length and decimals are
// therefore 0 to 255.
uint8_t field_type(const DBF_STATE& st, int i) { return st.fields[size_t(i) * DBF_DESC + 11]; }
int field_len(const DBF_STATE& st, int i) { return st.fields[size_t(i) * DBF_DESC + 16]; }
int field_dec(const DBF_STATE& st, int i) { return st.fields[size_t(i) * DBF_DESC + 17]; }
