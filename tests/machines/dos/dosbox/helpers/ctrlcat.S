# CTRLCAT n PROGRAM: runs PROGRAM; at its Nth key test raises interrupt 23h,
# as DOS does when it sees Ctrl-C.
#include "run_hooked.inc"

    .text

AtNthKeyTest:
    int $0x23
    ret

    .include "dos.inc"
