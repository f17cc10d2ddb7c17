// DOS file services with the I/O check: a failing call ends the program with
// the run-time error report, located at the intro code that made the call.
#include <string>

#include "machines/pc/machine.h"
#include "machines/pc/runtime.h"
#include "intro/machine.h"

using host::CheckIo;
using host::Current;

#define CALLER __builtin_return_address(0)

namespace {
constexpr uint16_t ShortRead = 100;
}

void OpenFile(DosFile& file, const ScrollText& name) {
    CheckIo(Current().files.Open(std::string(name.chars, name.length), file.handle), CALLER);
}

void SeekFile(DosFile& file, uint32_t position) {
    CheckIo(Current().files.Seek(file.handle, position), CALLER);
}

uint16_t ReadBlock(DosFile& file, void* buffer, uint16_t count) {
    uint16_t got = 0;
    CheckIo(Current().files.Read(file.handle, buffer, count, got), CALLER);
    return got;
}

void ReadExact(DosFile& file, void* buffer, uint16_t count) {
    uint16_t got = 0;
    CheckIo(Current().files.Read(file.handle, buffer, count, got), CALLER);
    CheckIo(got == count ? 0 : ShortRead, CALLER);
}

uint32_t FileSize(DosFile& file) {
    uint32_t size = 0;
    CheckIo(Current().files.Size(file.handle, size), CALLER);
    return size;
}

void CloseFile(DosFile& file) { CheckIo(Current().files.Close(file.handle), CALLER); }
