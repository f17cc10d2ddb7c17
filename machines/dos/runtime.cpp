// Start-up and exit of the run-time library: the vectors it takes over, the
// Ctrl-Break and Ctrl-C handling, and the run-time error report.
#include "machines/dos/dos.h"
#include "hardware/dos_errors.h"
#include "intro/machine.h"
#include "intro/module_player.h"

extern "C" {
void DivideErrorHandler();
void CtrlBreakHandler();
void CtrlCHandler();
void CriticalErrorHandler();
volatile uint8_t CtrlBreakSeen;
volatile uint8_t CriticalError;
}

namespace {

// SavedVectors keeps the old pointer for each number at the same index, so the saving and
// restoring loops walk both arrays together.
constexpr uint8_t SavedVectorNumbers[] = {0x00, 0x02, 0x1B, 0x21, 0x23, 0x24, 0x34, 0x35, 0x36, 0x37,
                                          0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x75};
constexpr uint8_t VectorCount = sizeof SavedVectorNumbers;

struct Handler {
    uint8_t vector;
    void (*entry)();
};
constexpr Handler Handlers[] = {
    {0x00, DivideErrorHandler},
    {0x1B, CtrlBreakHandler},
    {0x23, CtrlCHandler},
    {0x24, CriticalErrorHandler},
};


FarPtr SavedVectors[VectorCount];
// False until StartPlatform has filled the whole table; without it an early exit would write empty
// pointers into the vectors.
bool VectorsSaved;

// DOS takes the handler in DS:DX, so DS changes for this one call and is popped straight after, as
// the program reaches its own data through it.
void SetVector(uint8_t number, FarPtr handler) {
    asm volatile("pushw %%ds\n\tmovw %w2, %%ds\n\tint $0x21\n\tpopw %%ds"
                 :
                 : "a"(DosCall(SetVectorFunction, number)), "d"(handler.offset), "r"(handler.segment)
                 : "memory");
}

void RestoreVectors() {
    if (!VectorsSaved) return;
    for (uint8_t i = 0; i < VectorCount; ++i) SetVector(SavedVectorNumbers[i], SavedVectors[i]);
}

// Keyboard BIOS, int 16h: takes every waiting key.
void EmptyKeyboardBuffer() {
    while (KeyWaiting()) {
        uint16_t ax = 0x0000;
        asm volatile("int $0x16" : "+a"(ax));
    }
}

// Works from the last place to the first, which pads with zeros and drops high digits that do not
// fit: 5 in three decimal places gives 005.
void PutDigits(char* at, uint8_t count, uint16_t value, uint8_t base) {
    constexpr char Digits[] = "0123456789ABCDEF";
    while (count-- > 0) {
        at[count] = Digits[value % base];
        value /= base;
    }
}

}  // namespace

void StartPlatform() {
    for (uint8_t i = 0; i < VectorCount; ++i) {
        // A vector takes four bytes in segment 0, offset before segment: number 21h lies at 84h,
        // its segment word at 86h.
        const uint16_t entry = SavedVectorNumbers[i] * 4;
        SavedVectors[i] = {ReadFarWord({entry, 0}), ReadFarWord({static_cast<uint16_t>(entry + 2), 0})};
    }
    VectorsSaved = true;
    const uint16_t segment = ProgramSegment();
    // Must follow the saving loop; earlier, these handlers would be saved as the ones to restore.
    for (const Handler& handler : Handlers) {
        SetVector(handler.vector, {static_cast<uint16_t>(reinterpret_cast<uintptr_t>(handler.entry)), segment});
    }
}

// The music goes first: vector 08h and the timer are not among the saved ones.
void ExitProgram(uint8_t code) {
    PlayerStop();
    RestoreVectors();
    if (CtrlBreakSeen) {
        // Keys left in the BIOS buffer would go to whatever program reads the keyboard next.
        EmptyKeyboardBuffer();
        WriteOutput("^C\r\n", 4);
        code = dos::CtrlBreakExit;
    }
    asm volatile("int $0x21" : : "a"(DosCall(ExitFunction, code)));
    __builtin_unreachable();
}

extern "C" void RunErrorAt(uint16_t code, uint16_t segment, uint16_t offset) {
    SetDisplayRefresh(true);
    SetVideoMode(TextMode);
    static char report[] = RUNTIME_ERROR_REPORT;
    PutDigits(report + dos::ReportNumberAt, dos::ReportNumberDigits, code, 10);
    PutDigits(report + dos::ReportSegmentAt, dos::ReportAddressDigits, segment, 16);
    PutDigits(report + dos::ReportOffsetAt, dos::ReportAddressDigits, offset, 16);
    WriteOutput(report, sizeof report - 1);
    // A DOS exit code is one byte, so just the low eight bits of the error code get through.
    ExitProgram(static_cast<uint8_t>(code));
}
