// The two texts that take turns in the scroller's band.
#pragma once

#include "intro/machine.h"

extern const FixedText<240> FirstText;
extern const FixedText<255> SecondText;  // the most a text holds
