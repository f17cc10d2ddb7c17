// The error numbers of DOS's calls, and those of the run-time library that
// end a program with them as its exit code, with the report it writes. What the DOS assembly needs is a
// macro too.
#pragma once

#define DOS_CTRL_BREAK_EXIT 255  // Ctrl-Break or Ctrl-C
// The run-time error report on standard output: the error's number, then
// the failing call's segment and offset, filled into this.
#define RUNTIME_ERROR_REPORT "Runtime error 000 at 0000:0000.\r\n"

#ifndef __ASSEMBLER__
#include <stdint.h>

namespace dos {

constexpr uint8_t FileNotFound = 2;
constexpr uint8_t PathNotFound = 3;
constexpr uint8_t NoHandleLeft = 4;
constexpr uint8_t AccessDenied = 5;
constexpr uint8_t InvalidHandle = 6;

constexpr uint8_t ShortRead = 100;  // a read that ended before its count: "disk read error"
constexpr uint8_t CtrlBreakExit = DOS_CTRL_BREAK_EXIT;

constexpr char RunTimeErrorReport[] = RUNTIME_ERROR_REPORT;
constexpr uint8_t ReportNumberAt = 14, ReportNumberDigits = 3;  // decimal
constexpr uint8_t ReportSegmentAt = 21, ReportOffsetAt = 26, ReportAddressDigits = 4;  // hexadecimal

}  // namespace dos
#endif
