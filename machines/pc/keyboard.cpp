/*
 * Hands out keys oldest first; Read requires a buffer that isn't empty.
 */
#include "machines/pc/keyboard.h"

namespace pc {

bool Keyboard::Test() {
    ++tests_;
    return !buffer_.empty();
}

uint16_t Keyboard::Read() {
    const uint16_t key = buffer_.front();
    buffer_.pop_front();
    return key;
}

}  // namespace pc
