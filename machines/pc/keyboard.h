// The BIOS keyboard buffer and its key test.
#pragma once

#include <cstdint>
#include <deque>

namespace pc {

class Keyboard {
public:
    static constexpr uint16_t Space = 0x3920;  // scan code 39h, ASCII 20h
    void Push(uint16_t key) { buffer_.push_back(key); }
    // The BIOS key test (int 16h AH=01h); the key stays in the buffer.
    bool Test();
    // The BIOS key read (int 16h AH=00h): the next key, taken from the buffer.
    uint16_t Read();
    const std::deque<uint16_t>& Buffer() const { return buffer_; }
    uint64_t Tests() const { return tests_; }  // key tests made so far

private:
    std::deque<uint16_t> buffer_;
    uint64_t tests_ = 0;
};

}  // namespace pc
