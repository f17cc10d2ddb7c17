// A DOS and BIOS of the tests' own for dorvane.exe on the emulated real-mode
// PC, as much as the program asks of them: int 10h (recorded), int 16h with
// a key buffer, int 21h over the program's own file, the VGA status port.
// It loads the program as DOS does and records what the program did.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/real_mode_pc.h"

namespace real_mode {

enum class OpenOutcome { Found, Missing, CriticalError };
// What the BIOS delivers right after the program's first key test.
enum class KeyTestEvent { None, CtrlBreak, CtrlC, DivideError };

struct VideoCall {
    uint16_t ax, bx;
    size_t outputBefore;  // output written before the call
    bool operator==(const VideoCall&) const = default;
};

constexpr uint32_t VectorTableBytes = 256 * 4;

// A Sound Blaster's DSP at 220h and the system timer, for the music: the
// timer interrupts the program at the rate its divisor gives on a machine
// of `instructionsPerSecond`, while interrupts are on and the last one has
// been ended at the PIC.
struct SoundMachine {
    std::optional<std::vector<uint8_t>> module;      // tolvu.mod, or none
    uint16_t freeParagraphs = 0x8000;                // for int 21h AH=48h
    std::optional<uint32_t> moduleReadFailsAt = {};  // file offset where reads fail
    uint32_t instructionsPerSecond = 3'000'000;
    bool countInterruptInstructions = false;  // slow: a hook on every instruction
};

// What the music did to the machine.
struct SoundRecord {
    std::vector<uint8_t> dspCommands;  // but the sample bytes
    std::vector<uint8_t> samples;      // after each direct-output command
    std::vector<std::pair<uint16_t, uint8_t>> timerWrites;  // PIT ports 40h and 43h
    uint64_t timerInterrupts = 0;
    uint64_t oldHandlerCalls = 0;     // of the handler vector 08h held before the program
    uint64_t interruptInstructions = 0;  // run inside timer interrupts, nested ones once
    std::vector<uint16_t> allocations;  // paragraphs asked for
    std::vector<uint16_t> freed;        // segments given back
    int openFiles = 0;
    std::optional<std::array<uint16_t, 2>> dateSet, timeSet;  // CX, DX of int 21h AH=2Bh and 2Dh
};

// The segment int 21h AH=48h hands out, and the real-time clock's reading
// (int 1Ah AH=02h and 04h, CX and DX, BCD).
constexpr uint16_t AllocatedSegment = 0x3000;
constexpr std::array<uint16_t, 2> RtcTime = {0x2345, 0x1200};  // 23:45:12
constexpr std::array<uint16_t, 2> RtcDate = {0x2024, 0x1231};  // 2024-12-31
constexpr uint16_t OldTimerHandlerOffset = 0x0200;             // in the firmware segment

class FakeDos {
public:
    struct Behaviour {
        OpenOutcome open;  // of the program's own file
        KeyTestEvent atFirstKeyTest;
        bool keyBefore;  // a key waits in the buffer from the start
        std::optional<SoundMachine> sound = std::nullopt;
        int keyAtKeyTest = 0;  // a key arrives at this key test (0: never)
    };

    FakeDos(std::vector<uint8_t> exe, const Behaviour& behaviour);

    // Loads the program as DOS does (DOSBox: up to the end of its last page)
    // over memory full of junk, and runs it until it exits.
    void Run();

    uint8_t ImageByte(uint16_t offset) const { return exe_[32 + offset]; }

    std::optional<int> exitCode;
    std::string output;
    std::deque<uint16_t> keys;
    std::vector<VideoCall> videoCalls;
    std::optional<uint8_t> openAccess;
    std::optional<uint8_t> criticalErrorAction;
    std::optional<uint16_t> injectedAt;  // where the divide error was made to happen
    std::vector<uint32_t> stackAtOpen;   // 32-bit words on the stack at the open call
    std::array<uint8_t, VectorTableBytes> vectorsBefore{}, vectorsAfter{};
    SoundRecord sound;
    // A word of the program's memory after the run, at `offset` of its segment.
    uint16_t ProgramWord(uint16_t offset) const;

private:
    uint16_t Reg(uc_x86_reg reg) const { return static_cast<uint16_t>(pc_.Reg(reg)); }
    uint8_t Ah() const { return Reg(UC_X86_REG_AX) >> 8; }
    uint32_t DsDx() const { return Linear(Reg(UC_X86_REG_DS), Reg(UC_X86_REG_DX)); }
    void SetFlag(uint16_t flag, bool set);
    void Succeed(uint16_t ax);
    void Fail(uint16_t error);
    void Unexpected(uint8_t number);
    std::array<uint8_t, VectorTableBytes> VectorTable() const;

    // The firmware's services.
    void Call(uint8_t number);
    void Video();
    void Keyboard();

    // What happens right after the first key test returns.
    void AtFirstKeyTest();
    void Raise(uint8_t vector);
    void Dos();
    void Open();
    void Read();
    void Seek();
    void RealTimeClock();
    uint8_t PortIn(uint16_t port);
    void PortOut(uint16_t port, uint8_t value);
    void BeforeInstruction();
    struct OpenFileState {
        const std::vector<uint8_t>* bytes;
        int64_t position;
    };
    void EndCriticalError();

    static constexpr uc_x86_reg PreservedRegisters[] = {UC_X86_REG_BX, UC_X86_REG_CX, UC_X86_REG_DX, UC_X86_REG_SI,
                                                        UC_X86_REG_DI, UC_X86_REG_BP, UC_X86_REG_DS, UC_X86_REG_ES,
                                                        UC_X86_REG_SS, UC_X86_REG_SP};

    const Behaviour behaviour_;
    std::vector<uint8_t> exe_;
    Pc pc_;
    uint8_t retrace_ = 0;
    uint32_t keyTests_ = 0;
    std::optional<uint8_t> pendingInterrupt_;
    std::map<uint16_t, OpenFileState> files_;
    // The sound side: the DSP's reset state, the timer, the PIC.
    bool dspReset_ = false, dspAnswerWaits = false, sampleNext_ = false;
    uint16_t timerDivisor_ = 0;
    std::vector<uint8_t> divisorBytes_;
    uint64_t untilTimerInterrupt_ = 0;
    bool timerInService_ = false;
    struct Frame {
        uint32_t address, ss, sp;  // of the interrupted instruction, and the stack before the interrupt
    };
    std::vector<Frame> interrupted_;  // where each timer interrupt returns to
    std::vector<uint32_t> savedRegisters_;
    std::array<uint16_t, 3> savedReturn_{};
};



}  // namespace real_mode
