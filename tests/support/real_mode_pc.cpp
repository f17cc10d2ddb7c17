/*
 * Runs a Unicorn engine as a 1 MiB real-mode machine and passes its events to the host's
 * callbacks. The constructor fills the interrupt table and registers hooks that carry the Pc's own
 * pointer, which Self turns back into the object. During Run, an interrupt goes to onFirmwareCall
 * while its vector still points at the firmware, and otherwise through Interrupt into the handler
 * the program installed. Registers and memory live in the engine alone.
 */
#include "support/real_mode_pc.h"

#include <stdexcept>

namespace real_mode {
namespace {

constexpr uint32_t MemoryBytes = 1u << 20;
constexpr uint16_t TrapFlag = 0x0100;

Pc& Self(void* user) { return *static_cast<Pc*>(user); }

void OnInterrupt(uc_engine*, uint32_t number, void* user) {
    Pc& pc = Self(user);
    const auto vector = static_cast<uint8_t>(number);
    // The table is read at each interrupt, so a handler the running program installs takes effect
    // at once. Without an onFirmwareCall, a firmware interrupt does nothing.
    if (pc.AtFirmware(vector)) {
        if (pc.onFirmwareCall) pc.onFirmwareCall(vector);
    } else {
        pc.Interrupt(vector, static_cast<uint16_t>(pc.Reg(UC_X86_REG_FLAGS)));
    }
}

uint32_t OnPortIn(uc_engine*, uint32_t port, int, void* user) { return Self(user).onPortIn(static_cast<uint16_t>(port)); }

void OnPortOut(uc_engine*, uint32_t port, int, uint32_t value, void* user) {
    Self(user).onPortOut(static_cast<uint16_t>(port), static_cast<uint8_t>(value));
}

void OnInstruction(uc_engine*, uint64_t address, uint32_t, void* user) {
    Pc& pc = Self(user);
    pc.instructionAddress = static_cast<uint32_t>(address);
    pc.beforeInstruction();
}

}  // namespace

Pc::Pc() {
    if (uc_open(UC_ARCH_X86, UC_MODE_16, &uc_) != UC_ERR_OK) throw std::runtime_error("no x86 emulator");
    uc_mem_map(uc_, 0, MemoryBytes, UC_PROT_ALL);
    // Vector 0x21, for instance, gets offset 0x0021 at address 0x84 and segment 0xF000 at 0x86.
    for (uint32_t number = 0; number < 256; ++number) {
        WriteWord(number * 4, static_cast<uint16_t>(number));
        WriteWord(number * 4 + 2, FirmwareSegment);
    }
    uc_hook hook;
    // A begin address above the end, here 1 and 0, makes a hook cover all addresses. The handles
    // are not kept, since these hooks last until uc_close.
    uc_hook_add(uc_, &hook, UC_HOOK_INTR, reinterpret_cast<void*>(&OnInterrupt), this, 1, 0);
    uc_hook_add(uc_, &hook, UC_HOOK_INSN, reinterpret_cast<void*>(&OnPortIn), this, 1, 0, UC_X86_INS_IN);
    uc_hook_add(uc_, &hook, UC_HOOK_INSN, reinterpret_cast<void*>(&OnPortOut), this, 1, 0, UC_X86_INS_OUT);
}

Pc::~Pc() { uc_close(uc_); }

uint32_t Pc::Reg(uc_x86_reg reg) const {
    uint32_t value = 0;
    uc_reg_read(uc_, reg, &value);
    return value;
}

void Pc::SetReg(uc_x86_reg reg, uint32_t value) { uc_reg_write(uc_, reg, &value); }

uint8_t Pc::Byte(uint32_t linear) const {
    uint8_t value = 0;
    // Reads wrap at 1 MiB: FFFF:0010 is linear 0x100000 and reads byte 0.
    uc_mem_read(uc_, linear % MemoryBytes, &value, 1);
    return value;
}

void Pc::Write(uint32_t linear, std::span<const uint8_t> bytes) { uc_mem_write(uc_, linear, bytes.data(), bytes.size()); }

void Pc::WriteWord(uint32_t linear, uint16_t value) {
    const uint8_t bytes[] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
    Write(linear, bytes);
}

std::string Pc::String(uint32_t linear, char terminator, size_t limit) const {
    std::string text;
    for (char c; text.size() < limit && (c = static_cast<char>(Byte(linear))) != terminator; ++linear) text += c;
    return text;
}

void Pc::Push(uint16_t value) {
    // The cast keeps SP within its segment: from 0 it goes to 0xFFFE.
    const auto sp = static_cast<uint16_t>(Reg(UC_X86_REG_SP) - 2);
    SetReg(UC_X86_REG_SP, sp);
    WriteWord(Linear(static_cast<uint16_t>(Reg(UC_X86_REG_SS)), sp), value);
}

void Pc::Interrupt(uint8_t number, uint16_t flags) {
    // IRET pops IP, CS and flags, so they are pushed in the reverse order. The pushed flags keep
    // the interrupt and trap bits that are cleared for the handler below.
    Push(flags);
    Push(static_cast<uint16_t>(Reg(UC_X86_REG_CS)));
    Push(static_cast<uint16_t>(Reg(UC_X86_REG_IP)));
    SetReg(UC_X86_REG_FLAGS, flags & ~(InterruptFlag | TrapFlag));
    const uint32_t vector = Vector(number);
    SetReg(UC_X86_REG_CS, vector >> 16);
    SetReg(UC_X86_REG_IP, vector & 0xFFFF);
}

bool Pc::Run(uint16_t cs, uint16_t ip, uint32_t until, double seconds, uint64_t count) {
    uc_hook instructionHook = 0;
    if (beforeInstruction) {
        // Hooked for this run only; a callback first set during a run waits for the next one.
        uc_hook_add(uc_, &instructionHook, UC_HOOK_CODE, reinterpret_cast<void*>(&OnInstruction), this, 1, 0);
    }
    // Unicorn works out IP from the linear start address and the current CS, so CS has to be set
    // first.
    SetReg(UC_X86_REG_CS, cs);
    stopped_ = false;
    // The time limit is in microseconds. After a counted run with CS 0x1000, a linear EIP of
    // 0x10005 is brought back to offset 5, the form Interrupt needs to push a return address.
    const uc_err error = uc_emu_start(uc_, Linear(cs, ip), until, static_cast<uint64_t>(seconds * 1e6), count);
    // Unicorn 2.0 leaves a linear address in EIP when the count ends the run.
    if (count != 0 && !stopped_ && error == UC_ERR_OK)
        SetReg(UC_X86_REG_EIP, Reg(UC_X86_REG_EIP) - Reg(UC_X86_REG_CS) * 16);
    if (instructionHook) uc_hook_del(uc_, instructionHook);
    return error == UC_ERR_OK;
}

}  // namespace real_mode
