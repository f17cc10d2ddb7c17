// The DOS clock, counted by the timer interrupt, set again from the
// real-time clock once the timer has been somebody else's.
#pragma once

// Reads the real-time clock (int 1Ah) and sets the DOS date and time from
// it; leaves them alone when the real-time clock does not run.
void SetDosClockFromRtc();
