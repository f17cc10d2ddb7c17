#include "machines/pc/keyboard.h"

namespace host {

bool Keyboard::Test() {
    ++tests;
    if (onTest) onTest(tests);
    return !buffer.empty();
}

}  // namespace host
