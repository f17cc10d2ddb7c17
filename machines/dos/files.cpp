// DOS files, read-only, with the I/O check: a failing call ends the program
// with the run-time error report at the location it returns to.
#include "machines/dos/dos.h"
#include "hardware/dos_errors.h"
#include "intro/machine.h"

namespace {

constexpr uint8_t ReadOnlyAccess = 0;
constexpr uint8_t MaxNameLength = 79;

// Tiny model: every call site lies in the program's first segment.
constexpr uint16_t CallerSegment = 0;

// Holds the zero-terminated copy of a name that DOS expects; each open overwrites it.
char FileName[MaxNameLength + 1];

uint16_t Near(const void* pointer) { return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(pointer)); }

void Check(uint16_t error, uint16_t caller) {
    if (error != 0) RunErrorAt(error, CallerSegment, caller);
}

}  // namespace

uint16_t OpenForReading(const ScrollText& name, uint8_t maxLength, DosFile& file) {
    // A longer name is cut, not refused. `maxLength` must not exceed MaxNameLength, or the closing
    // zero would not fit in FileName.
    const uint8_t length = name.length < maxLength ? name.length : maxLength;
    for (uint8_t i = 0; i < length; ++i) FileName[i] = name.chars[i];
    FileName[length] = 0;
    DosRegisters registers{DosCall(OpenFunction, ReadOnlyAccess), 0, 0, Near(FileName)};
    const uint16_t error = CallDos(registers);
    // After a failure this is no handle but what DOS left in AX, so test the result before using
    // the file.
    file.handle = registers.ax;
    return error;
}

// `position` goes in as CX:DX and comes back as DX:AX: 0x12345 is passed as CX = 1, DX = 0x2345.
// It is overwritten after a failure too, and then means nothing.
uint16_t SeekIn(DosFile& file, SeekOrigin origin, uint32_t& position) {
    DosRegisters registers{DosCall(SeekFunction, origin), file.handle, static_cast<uint16_t>(position >> 16),
                           static_cast<uint16_t>(position)};
    const uint16_t error = CallDos(registers);
    position = static_cast<uint32_t>(registers.dx) << 16 | registers.ax;
    return error;
}

uint16_t ReadInto(DosFile& file, void* buffer, uint16_t count, uint16_t& got) {
    DosRegisters registers{DosCall(ReadFunction), file.handle, count, Near(buffer)};
    const uint16_t error = CallDos(registers);
    // A byte count only when the result is 0.
    got = registers.ax;
    return error;
}

uint16_t Close(DosFile& file) {
    DosRegisters registers{DosCall(CloseFunction), file.handle, 0, 0};
    return CallDos(registers);
}

void OpenFile(DosFile& file, const ScrollText& name) {
    // CallerOffset is taken here, not inside Check, so that it yields the address OpenFile itself
    // returns to; the error report then names the intro's call. The other checked functions do the
    // same.
    Check(OpenForReading(name, MaxNameLength, file), CallerOffset());
}

void SeekFile(DosFile& file, uint32_t position) { Check(SeekIn(file, FromStart, position), CallerOffset()); }

uint16_t ReadBlock(DosFile& file, void* buffer, uint16_t count) {
    uint16_t got;
    Check(ReadInto(file, buffer, count, got), CallerOffset());
    return got;
}

void ReadExact(DosFile& file, void* buffer, uint16_t count) {
    uint16_t got;
    const uint16_t error = ReadInto(file, buffer, count, got);
    // DOS counts a read cut short by the end of the file as a success, so the byte count is
    // compared here, once a real DOS error has been ruled out.
    Check(error != 0 ? error : got != count ? dos::ShortRead : 0, CallerOffset());
}

// Seeking 0 bytes from the current position only reports it; seeking 0 bytes from the end yields
// the size. The last seek goes back, so the caller's next read continues where it was.
uint32_t FileSize(DosFile& file) {
    uint32_t current = 0;
    uint32_t end = 0;
    uint16_t error = SeekIn(file, FromCurrent, current);
    if (error == 0) error = SeekIn(file, FromEnd, end);
    if (error == 0) error = SeekIn(file, FromStart, current);
    Check(error, CallerOffset());
    return end;
}

void CloseFile(DosFile& file) { Check(Close(file), CallerOffset()); }
