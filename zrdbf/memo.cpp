// Memo files beside the table: dBASE III and IV .DBT, FoxPro .FPT.  The
// record holds a block number; the text is read from that block, never
// past the file's end and never longer than MEMO_MAX.
#include "dbf.h"
#include "files.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

uint32_t le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

bool is_foxpro(uint8_t version) { return version == 0xF5 || version == 0x30; }

} // namespace

bool has_memo_field(const DBF_STATE& st) {
    for (int i = 0; i < st.num_fields; i++)
        if (field_type(st, i) == 'M') return true;
    return false;
}

void open_memo(DBF_STATE& st, const std::string& dir) {
    if (!has_memo_field(st)) return;
    // Beside the table in the directory as given; the table's own kind
    // first, then the other: tables are copied about.
    std::string base = base_name(st.arg);
    std::string stem = (dir.empty() ? "" : dir + "/") + base.substr(0, base.rfind('.'));
    const char* kinds[2] = {".DBT", ".FPT"};
    if (is_foxpro(st.version)) std::swap(kinds[0], kinds[1]);
    st.memo_name = base_name(stem + kinds[0]);
    for (const char* ext : kinds) {
        std::string name = resolve_name(stem + ext);
        int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        st.memo_name = base_name(name);
        memo_attach(st, fd, ext[1] == 'F');
        return;
    }
}

void memo_attach(DBF_STATE& st, int fd, bool fpt) {
    st.memo_fd = fd;
    st.memo_fpt = fpt;
    uint8_t h[22] = {};
    read_at(fd, h, sizeof h, 0);
    if (fpt) // FoxPro's block size 0 stands for 1
        st.memo_block = std::max(uint32_t(h[6] << 8 | h[7]), 1u);
    else // dBASE IV keeps its block length here; III has 512 and zeros
        st.memo_block = uint32_t(h[20] | h[21] << 8);
    if (st.memo_block == 0) st.memo_block = 512;
}

void close_memo(DBF_STATE& st) {
    if (st.memo_fd >= 0) close(st.memo_fd);
    st.memo_fd = -1;
}

uint32_t memo_block_number(const uint8_t* field, int len) {
    // Ten digits (blanks around them) in dBASE and FoxPro 2; four binary
    // bytes in later FoxPro tables.
    bool digits = true;
    uint64_t n = 0;
    for (int k = 0; k < len; k++) {
        if (field[k] >= '0' && field[k] <= '9')
            n = std::min<uint64_t>(n * 10 + uint64_t(field[k] - '0'), UINT32_MAX);
        else if (field[k] != ' ' && field[k] != 0)
            digits = false;
    }
    if (!digits && len == 4) return le32(field);
    return digits ? uint32_t(n) : 0;
}

void memo_text(DBF_STATE& st, uint32_t block, std::string& out) {
    out.clear();
    if (st.memo_fd < 0 || block == 0) return;
    int64_t pos = int64_t(block) * st.memo_block;
    uint8_t head[8];
    if (read_at(st.memo_fd, head, 8, pos) < 8) return; // past the end of the memo file
    int64_t len = -1;                                  // -1: up to the end mark
    if (st.memo_fpt) {
        len = be32(head + 4);
        pos += 8;
    } else if (head[0] == 0xFF && head[1] == 0xFF && head[2] == 0x08 && head[3] == 0x00) {
        uint32_t all = le32(head + 4); // dBASE IV counts its 8 header bytes
        len = all > 8 ? all - 8 : 0;
        pos += 8;
    }
    char buf[4096];
    while (int64_t(out.size()) < MEMO_MAX) {
        size_t want = sizeof buf;
        if (len >= 0) want = size_t(std::min<int64_t>(int64_t(want), len - int64_t(out.size())));
        if (want == 0) break;
        size_t got = read_at(st.memo_fd, buf, want, pos);
        if (got == 0) break;
        pos += int64_t(got);
        size_t keep = got;
        if (len < 0) // dBASE III: the text ends at its 0x1A mark
            if (const void* end = std::memchr(buf, 0x1A, got))
                keep = size_t(static_cast<const char*>(end) - buf);
        out.append(buf, std::min<size_t>(keep, size_t(MEMO_MAX) - out.size()));
        if (keep < got) break;
    }
    // dBASE IV and FoxPro texts may still carry an end mark.
    while (!out.empty() && out.back() == 0x1A) out.pop_back();
}
