// A real-mode x86 PC for tests of the DOS program's own code, on the Unicorn
// emulator: 1 MiB of memory, an interrupt vector table whose entries first
// point at our firmware (host callbacks), port hooks.
#pragma once

#include <unicorn/unicorn.h>

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace real_mode {

class Pc {
public:
    static constexpr uint16_t FirmwareSegment = 0xF000;

    Pc();
    ~Pc();
    Pc(const Pc&) = delete;
    Pc& operator=(const Pc&) = delete;

    uint32_t Reg(uc_x86_reg reg) const;
    void SetReg(uc_x86_reg reg, uint32_t value);
    uint8_t Byte(uint32_t linear) const;
    uint16_t Word(uint32_t linear) const { return static_cast<uint16_t>(Byte(linear) | Byte(linear + 1) << 8); }
    void Write(uint32_t linear, std::span<const uint8_t> bytes);
    void WriteWord(uint32_t linear, uint16_t value);
    std::string String(uint32_t linear, char terminator, size_t limit = 256) const;

    // Vector `number` of the interrupt table as segment:offset.
    uint32_t Vector(uint8_t number) const { return Word(number * 4u + 2) * 0x10000u + Word(number * 4u); }
    bool AtFirmware(uint8_t number) const { return Vector(number) >> 16 == FirmwareSegment; }

    // Enters the handler of vector `number` as the processor does, with
    // `flags` pushed for its IRET; it returns to the current CS:IP.
    void Interrupt(uint8_t number, uint16_t flags);
    // Pushes a word on SS:SP.
    void Push(uint16_t value);

    // Runs from CS:IP until Stop(), until `until` (a linear address) is
    // reached, for at most `seconds`, or for `count` instructions (0: no
    // limit). Returns false on an emulation fault.
    bool Run(uint16_t cs, uint16_t ip, uint32_t until = 0, double seconds = 20, uint64_t count = 0);
    void Stop() {
        stopped_ = true;
        uc_emu_stop(uc_);
    }

    // An `int` whose vector still points at the firmware.
    std::function<void(uint8_t number)> onFirmwareCall;
    std::function<uint8_t(uint16_t port)> onPortIn = [](uint16_t) -> uint8_t { return 0xFF; };
    std::function<void(uint16_t port, uint8_t value)> onPortOut = [](uint16_t, uint8_t) {};
    // Called before every instruction when set (slow), with the linear
    // address of the instruction in instructionAddress (the registers may
    // hold a linear EIP there).
    std::function<void()> beforeInstruction;
    uint32_t instructionAddress = 0;

private:
    uc_engine* uc_ = nullptr;
    bool stopped_ = false;
};

constexpr uint32_t Linear(uint16_t segment, uint16_t offset) { return segment * 16u + offset; }

constexpr uint16_t CarryFlag = 0x0001;
constexpr uint16_t ZeroFlag = 0x0040;
constexpr uint16_t InterruptFlag = 0x0200;

}  // namespace real_mode
