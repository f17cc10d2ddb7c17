// DOS files, read-only, with the I/O check: a failing call ends the program
// with the run-time error report at the location it returns to.
#include "platform/dos/dos.h"
#include "platform/platform.h"

namespace {

constexpr uint8_t ReadOnlyAccess = 0;
constexpr uint8_t ShortRead = 100;
constexpr uint8_t MaxNameLength = 79;

enum SeekOrigin : uint8_t { FromStart = 0, FromCurrent = 1, FromEnd = 2 };

// Tiny model: every call site lies in the program's first segment.
constexpr uint16_t CallerSegment = 0;

char FileName[MaxNameLength + 1];

uint16_t Near(const void* pointer) { return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(pointer)); }

// CallerOffset is evaluated in the public function that calls Check, so the report points at the
// code that asked for the file operation and not at this helper.
void Check(uint16_t error, uint16_t caller) {
    if (error != 0) RunErrorAt(error, CallerSegment, caller);
}

// Moves the file pointer; `position` is the new position from the start.
uint16_t Seek(DosFile& file, SeekOrigin origin, uint32_t& position) {
    // DOS takes the offset in CX:DX, high word in CX: for 12345h CX is 1 and DX is 2345h. The new
    // position comes back in DX:AX.
    DosRegisters registers{DosCall(SeekFunction, origin), file.handle, static_cast<uint16_t>(position >> 16),
                           static_cast<uint16_t>(position)};
    const uint16_t error = CallDos(registers);
    // Overwritten after a failed call too, so the value counts only when the error is 0.
    position = static_cast<uint32_t>(registers.dx) << 16 | registers.ax;
    return error;
}

uint16_t Read(DosFile& file, void* buffer, uint16_t count, uint16_t& got) {
    DosRegisters registers{DosCall(ReadFunction), file.handle, count, Near(buffer)};
    const uint16_t error = CallDos(registers);
    got = registers.ax;
    return error;
}

}  // namespace

void OpenFile(DosFile& file, const ScrollText& name) {
    // A name longer than 79 characters is cut, not refused; the buffer's extra byte leaves room
    // for the zero that ends the name for DOS.
    const uint8_t length = name.length < MaxNameLength ? name.length : MaxNameLength;
    for (uint8_t i = 0; i < length; ++i) FileName[i] = name.chars[i];
    FileName[length] = 0;
    DosRegisters registers{DosCall(OpenFunction, ReadOnlyAccess), 0, 0, Near(FileName)};
    Check(CallDos(registers), CallerOffset());
    file.handle = registers.ax;
}

void SeekFile(DosFile& file, uint32_t position) { Check(Seek(file, FromStart, position), CallerOffset()); }

uint16_t ReadBlock(DosFile& file, void* buffer, uint16_t count) {
    uint16_t got;
    // A short read is no error here: near the end of the file `got` is less than `count`, down to
    // 0 at the end itself.
    Check(Read(file, buffer, count, got), CallerOffset());
    return got;
}

void ReadExact(DosFile& file, void* buffer, uint16_t count) {
    uint16_t got;
    const uint16_t error = Read(file, buffer, count, got);
    // A DOS error comes first; only a read that worked but gave too little, say 7 bytes of 10,
    // becomes error 100.
    Check(error != 0 ? error : got != count ? ShortRead : 0, CallerOffset());
}

uint32_t FileSize(DosFile& file) {
    uint32_t current = 0;
    uint32_t end = 0;
    // The size is the position at the file's end. A move by 0 first learns the current position,
    // and the last seek puts it back, so the caller can read on from where it was.
    uint16_t error = Seek(file, FromCurrent, current);
    if (error == 0) error = Seek(file, FromEnd, end);
    if (error == 0) error = Seek(file, FromStart, current);
    Check(error, CallerOffset());
    return end;
}

void CloseFile(DosFile& file) {
    DosRegisters registers{DosCall(CloseFunction), file.handle, 0, 0};
    Check(CallDos(registers), CallerOffset());
}
