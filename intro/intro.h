// The intro's one sequence, from start-up to exit.
#pragma once

[[noreturn]] void RunIntro();
