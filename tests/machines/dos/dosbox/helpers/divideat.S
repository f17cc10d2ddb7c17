# DIVIDEAT n PROGRAM: runs PROGRAM; at its Nth key test divides by zero.
#include "run_hooked.inc"

    .text

AtNthKeyTest:
    xor %cl, %cl
    div %cl
    ret

    .include "dos.inc"
