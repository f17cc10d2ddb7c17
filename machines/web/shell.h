// What DOS's shell writes after the intro: the program's own output, the
// prompt, then each key left in the keyboard buffer as the shell reads it.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

namespace web {

std::string ShellText(const std::string& programOutput, const std::deque<uint16_t>& keysLeft);

}  // namespace web
