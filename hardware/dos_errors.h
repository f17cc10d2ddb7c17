// The error numbers of DOS's calls, and those of the run-time library that
// end a program with them as its exit code, with the report it writes. What
// the DOS assembly needs is a macro too.
#pragma once

#define DOS_CTRL_BREAK_EXIT 255  // Ctrl-Break or Ctrl-C
#define DOS_SHORT_READ 100       // a read that ended before its count: "disk read error"
#define DOS_CRITICAL_ERROR_BASE 150  // + the critical error's code

// The run-time error report on standard output: the error's number (three
// decimal digits), then the failing call's segment and offset (four
// hexadecimal digits each), filled into this where it says so.
#define RUNTIME_ERROR_REPORT "Runtime error 000 at 0000:0000.\r\n"
#define RUNTIME_ERROR_NUMBER_AT 14
#define RUNTIME_ERROR_SEGMENT_AT 21
#define RUNTIME_ERROR_OFFSET_AT 26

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

constexpr char RunTimeErrorReport[] = RUNTIME_ERROR_REPORT;
constexpr uint8_t ReportNumberAt = RUNTIME_ERROR_NUMBER_AT, ReportNumberDigits = 3;
constexpr uint8_t ReportSegmentAt = RUNTIME_ERROR_SEGMENT_AT, ReportOffsetAt = RUNTIME_ERROR_OFFSET_AT;
constexpr uint8_t ReportAddressDigits = 4;

}  // namespace dos
#endif
