// The BIOS keyboard buffer and its key test.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>

namespace host {

class Keyboard {
public:
    static constexpr uint16_t Space = 0x3920;  // scan code 39h, ASCII 20h
    void Push(uint16_t key) { buffer.push_back(key); }
    // The BIOS key test (int 16h AH=01h); the key stays in the buffer.
    bool Test();
    std::deque<uint16_t> buffer;
    uint64_t tests = 0;                         // key tests made so far
    std::function<void(uint64_t test)> onTest;  // called before each test answers
};

}  // namespace host
