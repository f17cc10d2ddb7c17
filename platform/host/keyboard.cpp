/*
 * Tests for a waiting key after the front end and the hook have had their turn to push one.
 */
#include "platform/host/machine.h"

namespace host {

bool Keyboard::Test() {
    ++tests;
    if (frontEnd) frontEnd->PollKeys(*this);
    if (onTest) onTest(tests);
    return !buffer.empty();
}

}  // namespace host
