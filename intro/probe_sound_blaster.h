// The Sound Blaster probe: the DSP reset handshake on the bases 210h-260h.
#pragma once

// True when a DSP on one of the bases answers a reset with 0AAh.
bool ProbeSoundBlaster();
