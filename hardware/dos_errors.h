// The error numbers of DOS's calls, and those of the run-time library that
// end a program with them as its exit code. What the DOS assembly needs is a
// macro too.
#pragma once

#define DOS_CTRL_BREAK_EXIT 255  // Ctrl-Break or Ctrl-C
#define DOS_SHORT_READ 100       // a read that ended before its count: "disk read error"
#define DOS_CRITICAL_ERROR_BASE 150  // + the critical error's code

#ifndef __ASSEMBLER__
#include <stdint.h>

namespace dos {

constexpr uint8_t FileNotFound = 2;
constexpr uint8_t PathNotFound = 3;
constexpr uint8_t NoHandleLeft = 4;
constexpr uint8_t AccessDenied = 5;
constexpr uint8_t InvalidHandle = 6;

constexpr uint8_t ShortRead = DOS_SHORT_READ;
constexpr uint8_t CtrlBreakExit = DOS_CTRL_BREAK_EXIT;

}  // namespace dos
#endif
