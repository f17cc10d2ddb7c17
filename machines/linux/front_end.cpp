/*
 * Joins machine and front end through callbacks that hold references, so both must outlive them.
 */
#include "machines/linux/front_end.h"

namespace host {

void Connect(Machine& machine, FrontEnd& frontEnd) {
    machine.vga.onFrame = [&frontEnd](const ShownFrame& frame) { frontEnd.Present(frame); };
    machine.keyboard.onTest = [&machine, &frontEnd](uint64_t) { frontEnd.PollKeys(machine.keyboard); };
}

}  // namespace host
