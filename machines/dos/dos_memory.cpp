#include "machines/dos/dos.h"

uint16_t AllocateParagraphs(uint16_t count, uint16_t& segment) {
    DosRegisters registers{DosCall(AllocateFunction), count, 0, 0};
    const uint16_t error = CallDos(registers);
    segment = registers.ax;
    return error;
}

// ES names the block for a moment; compiled code keeps ES = DS.
uint16_t FreeParagraphs(uint16_t segment) {
    uint16_t ax = DosCall(FreeFunction);
    bool failed;
    asm volatile("pushw %%es\n\tmovw %w2, %%es\n\tint $0x21\n\tpopw %%es"
                 : "+a"(ax), "=@ccc"(failed)
                 : "r"(segment)
                 : "memory");
    return failed ? ax : 0;
}
