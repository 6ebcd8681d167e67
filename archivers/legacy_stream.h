// What the decoders of PKZIP 1.x's methods (Shrink, Reduce, Implode) share:
// their input read bit by bit, low bit first, and their output, held back
// far enough for copies from earlier output and handed on in blocks.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace arc {

class BIT_READER {
public:
    BIT_READER(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    // The next n bits (n <= 16), low bit first; zeros past the end.
    uint32_t bits(int n) {
        while (count_ < n) {
            uint32_t byte = pos_ < size_ ? data_[pos_] : 0;
            pos_++;
            buf_ |= byte << count_;
            count_ += 8;
        }
        uint32_t v = buf_ & ((1u << n) - 1);
        buf_ >>= n;
        count_ -= n;
        return v;
    }
    // Bits were taken past the end: the stream is cut short or damaged.
    bool exhausted() const { return pos_ > size_ && (pos_ - size_) * 8 > size_t(count_); }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    uint32_t buf_ = 0;
    int count_ = 0;
};

// Output up to a declared size, never a byte past it.  Keeps the last
// WINDOW bytes for copies; a copy from before the start gives zeros.
class OUT_WINDOW {
public:
    // Takes each block of output; false stops the decoder.
    using SINK = std::function<bool(const uint8_t* data, size_t size)>;
    OUT_WINDOW(uint64_t limit, SINK sink) : limit_(limit), sink_(std::move(sink)) {}
    bool full() const { return total_ >= limit_ || failed_; }
    uint64_t total() const { return total_; }
    void put(uint8_t b) {
        if (full()) return;
        buf_[total_ & (WINDOW - 1)] = b;
        if (++total_ - flushed_ == WINDOW) flush();
    }
    void copy(uint64_t distance, size_t length) {
        for (size_t i = 0; i < length && !full(); i++)
            put(distance > total_ ? 0 : buf_[(total_ - distance) & (WINDOW - 1)]);
    }
    // Hands on what is left; false when the sink refused a block.
    bool finish() {
        flush();
        return !failed_;
    }

private:
    static constexpr size_t WINDOW = 1 << 16; // more than any distance of these methods
    void flush() {
        if (total_ == flushed_ || failed_) return;
        size_t from = size_t(flushed_ & (WINDOW - 1));
        if (!sink_(buf_ + from, size_t(total_ - flushed_))) failed_ = true;
        flushed_ = total_;
    }
    uint64_t limit_;
    SINK sink_;
    uint64_t total_ = 0, flushed_ = 0;
    bool failed_ = false;
    uint8_t buf_[WINDOW];
};

// Each decodes one member's compressed bytes into out until it holds the
// declared size.  "" when it does, else why not.
std::string unshrink(const uint8_t* data, size_t size, OUT_WINDOW& out);
std::string unreduce(const uint8_t* data, size_t size, int factor, OUT_WINDOW& out);
std::string explode(const uint8_t* data, size_t size, bool big_window, bool literal_tree,
                    OUT_WINDOW& out);

} // namespace arc
