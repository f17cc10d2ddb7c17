// DOS's functions (int 21h, AH) the run-time library calls. Macros, for the
// DOS assembly too.
#pragma once

#define DOS_SET_VECTOR 0x25
#define DOS_SET_DATE 0x2B
#define DOS_GET_TIME 0x2C
#define DOS_SET_TIME 0x2D
#define DOS_OPEN 0x3D  // AL = 0: for reading
#define DOS_CLOSE 0x3E
#define DOS_READ 0x3F
#define DOS_WRITE 0x40
#define DOS_SEEK 0x42  // AL: from the start, the current position, the end
#define DOS_ALLOCATE 0x48
#define DOS_FREE 0x49
#define DOS_EXIT 0x4C
