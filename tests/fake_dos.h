// A DOS and BIOS of the tests' own for dorvane.exe on the emulated real-mode
// PC, as much as the program asks of them: int 10h (recorded), int 16h with
// a key buffer, int 21h over the program's own file, the VGA status port.
// It loads the program as DOS does and records what the program did.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "real_mode_pc.h"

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

class FakeDos {
public:
    struct Behaviour {
        OpenOutcome open;  // of the program's own file
        KeyTestEvent atFirstKeyTest;
        bool keyBefore;  // a key waits in the buffer from the start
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
    int64_t position_ = 0;
    std::vector<uint32_t> savedRegisters_;
    std::array<uint16_t, 3> savedReturn_{};
};



}  // namespace real_mode
