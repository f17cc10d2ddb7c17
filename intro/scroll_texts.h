// The two texts that take turns in the scroller's band.
#pragma once

#include "intro/machine.h"

extern const ScrollText FirstText;   // 240 characters
extern const ScrollText SecondText;  // 255 characters, the most a text holds
