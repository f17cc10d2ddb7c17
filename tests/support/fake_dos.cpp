/*
 * Stands in for DOS, the BIOS and the sound hardware around a real-mode program in an emulated PC.
 * Run loads the EXE image, sets the registers and drives the emulator; interrupts that reach the
 * firmware come back through Call, port accesses through PortIn and PortOut, and what the program
 * did is recorded for tests. The timer ties them together: port writes set its divisor, Run raises
 * the interrupts, and an end-of-interrupt command or the old handler lets the next one in. An
 * interrupt call it does not know fails the test and stops the program.
 */
#include "support/fake_dos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <span>
#include <utility>

#include "hardware/dsp_ports.h"
#include "hardware/pic_ports.h"
#include "hardware/pit_ports.h"
#include "hardware/vga_registers.h"

namespace real_mode {
namespace {
constexpr uint16_t PspSegment = 0x0800;
// The program segment prefix takes 256 bytes, 10h paragraphs, and the image follows it.
constexpr uint16_t ImageSegment = PspSegment + 0x10;
constexpr uint16_t ReturnFromCriticalError = 0x0100;  // in the firmware segment
constexpr uint8_t ReturnFromCriticalErrorCall = 0xF1;
constexpr uint16_t FailedOnCriticalError = 83;
constexpr uint8_t DriveNotReady = 2;  // critical error code: 150 + 2
// A key as int 16h returns it: scan code in the high byte, character in the low one, here a
// carriage return.
constexpr uint16_t AnyKey = 0x1C0D;
constexpr uint8_t OldTimerCall = 0xF2;
// DOS opens handles 0 to 4 for every program, so 5 is the first one free.
constexpr uint16_t ExeHandle = 5;
constexpr uint16_t ModuleHandle = 6;
constexpr uint16_t DspBase = dsp::StandardBase;
using dsp::DirectOutput;
using pit::TimerVector;
constexpr uint16_t NotEnoughMemory = 8;
constexpr uint16_t AccessDenied = 5;
}  // namespace

FakeDos::FakeDos(std::vector<uint8_t> exe, const Behaviour& behaviour)
    : behaviour_(behaviour), exe_(std::move(exe)) {
    pc_.onFirmwareCall = [this](uint8_t number) { Call(number); };
    pc_.onPortIn = [this](uint16_t port) { return PortIn(port); };
    pc_.onPortOut = [this](uint16_t port, uint8_t value) { PortOut(port, value); };
    // An int F1h placed where the program's int 24h handler will return to; it brings control back
    // to EndCriticalError.
    const uint8_t returnCall[] = {0xCD, ReturnFromCriticalErrorCall};
    pc_.Write(Linear(Pc::FirmwareSegment, ReturnFromCriticalError), returnCall);
    if (behaviour.keyBefore) keys.push_back(AnyKey);
    if (behaviour.sound) {
        // The BIOS's timer handler: int F2h (recorded), then IRET.
        const uint8_t oldHandler[] = {0xCD, OldTimerCall, 0xCF};
        pc_.Write(Linear(Pc::FirmwareSegment, OldTimerHandlerOffset), oldHandler);
        // A vector is four bytes at its number times 4, the offset first and then the segment.
        pc_.WriteWord(TimerVector * 4, OldTimerHandlerOffset);
        pc_.WriteWord(TimerVector * 4 + 2, Pc::FirmwareSegment);
        if (behaviour.sound->countInterruptInstructions) pc_.beforeInstruction = [this] { BeforeInstruction(); };
        // Until the program sets a divisor the timer divides by 65536, about 18.2 interrupts a
        // second. At 1000000 instructions a second the first one comes after some 54925.
        untilTimerInterrupt_ = behaviour.sound->instructionsPerSecond * 65536ull / pit::ClockHz;
    }
}

uint16_t FakeDos::ProgramWord(uint16_t offset) const { return pc_.Word(Linear(ImageSegment, offset)); }

uint8_t FakeDos::PortIn(uint16_t port) {
    // The bit flips on each read, so a program that waits for the retrace to start or to end gets
    // on after two reads at most.
    if (port == vga::InputStatusPort) return retrace_ ^= vga::RetraceBit;
    // Without sound the remaining ports read as FFh, as where no card answers.
    if (!behaviour_.sound) return 0xFF;
    switch (port) {
        // Bit 7 set means that a byte waits to be read. Only a reset makes one wait, and reading
        // it clears the state.
        case DspBase + dsp::ReadStatusPort: return dspAnswerWaits ? 0xFF : 0x7F;
        case DspBase + dsp::ReadDataPort: dspAnswerWaits = false; return dsp::ResetAnswer;
        case DspBase + dsp::WritePort: return 0x7F;  // ready for a byte
        default: return 0xFF;
    }
}

void FakeDos::PortOut(uint16_t port, uint8_t value) {
    if (!behaviour_.sound) return;
    switch (port) {
        case DspBase + dsp::ResetPort:
            // A reset is a 1 followed by a 0; a 0 alone does nothing.
            if (value == 1) dspReset_ = true;
            if (value == 0 && dspReset_) dspReset_ = false, dspAnswerWaits = true;
            return;
        case DspBase + dsp::WritePort:
            // The byte after a direct output command is a sample even if it equals a command, so
            // this test comes first.
            if (sampleNext_) {
                sound.samples.push_back(value);
                sampleNext_ = false;
                return;
            }
            sound.dspCommands.push_back(value);
            sampleNext_ = value == DirectOutput;
            return;
        case pit::CommandPort:
        case pit::Channel0Port:
            sound.timerWrites.push_back({port, value});
            // A command starts a new divisor, which then arrives low byte first: 9Ch, 2Eh make
            // 2E9Ch = 11932, about 100 interrupts a second. The old divisor holds until both bytes
            // are in.
            if (port == pit::CommandPort) divisorBytes_.clear();
            if (port == pit::Channel0Port) divisorBytes_.push_back(value);
            if (divisorBytes_.size() == 2) timerDivisor_ = static_cast<uint16_t>(divisorBytes_[0] | divisorBytes_[1] << 8);
            return;
        case pic::CommandPort:
            if (value == pic::EndOfInterrupt) timerInService_ = false;
            return;
        default: return;
    }
}

// Counts what runs inside timer interrupts, from the interrupt to the IRET
// that returns to where it struck.
void FakeDos::BeforeInstruction() {
    // The stack pointer is compared as well, since the same address can also be reached inside the
    // handler. The loop is needed because a new interrupt can strike right after an IRET, before
    // the interrupted instruction runs: two equal frames then end together.
    const Frame now{pc_.instructionAddress, Reg(UC_X86_REG_SS), Reg(UC_X86_REG_SP)};
    while (!interrupted_.empty() && interrupted_.back().address == now.address && interrupted_.back().ss == now.ss &&
           interrupted_.back().sp == now.sp)
        interrupted_.pop_back();
    if (!interrupted_.empty()) ++sound.interruptInstructions;
}

void FakeDos::Run() {
    // The header words up to offset 17h are read below.
    ASSERT_GT(exe_.size(), 32u);
    // The program finds A5h in memory it has not set, so one that counts on zeros shows it. The
    // fill must come before the image, which it would overwrite, and ends at 98000h, below the
    // video memory.
    const std::vector<uint8_t> junk(0x90000, 0xA5);
    pc_.Write(Linear(PspSegment, 0), junk);
    auto header = [this](uint32_t at) { return static_cast<uint16_t>(exe_[at] | exe_[at + 1] << 8); };
    // The header gives its own length in paragraphs and the file's in 512-byte pages. The last
    // page is taken as full but cut at the end of the file: 3 pages of a 1300-byte file end at
    // 1300, not 1536. Data appended past those pages is not loaded.
    const uint32_t start = header(0x08) * 16u;
    const uint32_t end = std::min<uint32_t>(exe_.size(), header(0x04) * 512u);
    pc_.Write(Linear(ImageSegment, 0), std::span(exe_).subspan(start, end - start));
    // Taken before the first instruction, so that a test can compare it with vectorsAfter and see
    // whether the program put the vectors back.
    vectorsBefore = VectorTable();
    pc_.SetReg(UC_X86_REG_DS, PspSegment);
    pc_.SetReg(UC_X86_REG_ES, PspSegment);
    pc_.SetReg(UC_X86_REG_SS, ImageSegment + header(0x0E));
    pc_.SetReg(UC_X86_REG_SP, header(0x10));
    pc_.SetReg(UC_X86_REG_FLAGS, InterruptFlag);  // as DOS starts a program
    // The timer interrupts between two runs of the emulator, each as long
    // as the time to the next interrupt; one that is due waits while the
    // processor keeps interrupts off or the last one is not ended.
    uint16_t cs = ImageSegment + header(0x16), ip = header(0x14);
    for (;;) {
        // An interrupt that is due but held back leaves 0, which becomes 1: the program then goes
        // on one instruction at a time until the interrupt can be taken. Without sound there is no
        // such limit, and the loop ends after one run.
        const uint64_t count = behaviour_.sound ? std::max<uint64_t>(untilTimerInterrupt_, 1) : 0;
        const bool ran = pc_.Run(cs, ip, 0, 20, count);
        if (!ran || exitCode || !behaviour_.sound) {
            EXPECT_TRUE(ran) << "at " << std::hex << Reg(UC_X86_REG_CS) << ":" << Reg(UC_X86_REG_IP);
            break;
        }
        // The run may have been one longer than what was left, so the subtraction is held at 0
        // rather than wrapping.
        untilTimerInterrupt_ -= std::min(untilTimerInterrupt_, count);
        if (untilTimerInterrupt_ == 0 && !timerInService_ && (Reg(UC_X86_REG_FLAGS) & InterruptFlag)) {
            // The timer takes a divisor of 0 as 65536. With 11932 and 1000000 instructions a
            // second the next interrupt is 10000 instructions away; the product needs 64 bits.
            const uint32_t divisor = timerDivisor_ == 0 ? 65536 : timerDivisor_;
            untilTimerInterrupt_ = behaviour_.sound->instructionsPerSecond * uint64_t{divisor} / pit::ClockHz;
            timerInService_ = true;
            ++sound.timerInterrupts;
            // Recorded before Interrupt changes CS:IP and the stack, as BeforeInstruction waits
            // for exactly this state to come back.
            interrupted_.push_back({Linear(Reg(UC_X86_REG_CS), Reg(UC_X86_REG_IP)), Reg(UC_X86_REG_SS), Reg(UC_X86_REG_SP)});
            pc_.Interrupt(TimerVector, Reg(UC_X86_REG_FLAGS));
        }
        cs = Reg(UC_X86_REG_CS);
        ip = Reg(UC_X86_REG_IP);
    }
    vectorsAfter = VectorTable();
}

std::array<uint8_t, VectorTableBytes> FakeDos::VectorTable() const {
    std::array<uint8_t, VectorTableBytes> table{};
    for (uint32_t i = 0; i < table.size(); ++i) table[i] = pc_.Byte(i);
    return table;
}

void FakeDos::SetFlag(uint16_t flag, bool set) {
    const uint16_t flags = Reg(UC_X86_REG_FLAGS);
    pc_.SetReg(UC_X86_REG_FLAGS, set ? flags | flag : flags & ~flag);
}

// DOS reports by the carry flag: clear with the result in AX, or set with an error code there, as
// Fail does.
void FakeDos::Succeed(uint16_t ax) {
    pc_.SetReg(UC_X86_REG_AX, ax);
    SetFlag(real_mode::CarryFlag, false);
}

void FakeDos::Fail(uint16_t error) {
    pc_.SetReg(UC_X86_REG_AX, error);
    SetFlag(real_mode::CarryFlag, true);
}

void FakeDos::Unexpected(uint8_t number) {
    ADD_FAILURE() << "unexpected interrupt " << std::hex << int{number} << " AX=" << Reg(UC_X86_REG_AX);
    pc_.Stop();
}

void FakeDos::Call(uint8_t number) {
    switch (number) {
        case 0x10: return Video();
        case 0x16: return Keyboard();
        case 0x1A: return RealTimeClock();
        case 0x21: return Dos();
        // The BIOS's handler ends the interrupt itself, so a program that passes the tick on to it
        // need not send the end-of-interrupt command.
        case OldTimerCall:
            ++sound.oldHandlerCalls;
            timerInService_ = false;
            return;
        case ReturnFromCriticalErrorCall: return EndCriticalError();
        default: return Unexpected(number);
    }
}

void FakeDos::Video() {
    // The length of the output so far shows where among the printed text the call came.
    videoCalls.push_back({Reg(UC_X86_REG_AX), Reg(UC_X86_REG_BX), output.size()});
}

void FakeDos::Keyboard() {
    switch (Ah()) {
        case 0x00:
            // With no key waiting this returns 0 at once, where the BIOS would wait.
            pc_.SetReg(UC_X86_REG_AX, keys.empty() ? 0 : keys.front());
            if (!keys.empty()) keys.pop_front();
            return;
        case 0x01:
            if (keyTests_++ == 0) AtFirstKeyTest();
            // Tests count from 1: with keyAtKeyTest 3 the key shows up at the third test.
            if (static_cast<int>(keyTests_) == behaviour_.keyAtKeyTest) keys.push_back(AnyKey);
            // The zero flag set means no key. A key that is found stays in the queue until
            // function 00h takes it.
            SetFlag(real_mode::ZeroFlag, keys.empty());
            if (!keys.empty()) pc_.SetReg(UC_X86_REG_AX, keys.front());
            // Raised last, once the flags and AX hold the answer, because the interrupt saves the
            // flags and moves CS:IP to the handler. The exchange empties it first, so it strikes
            // once.
            if (pendingInterrupt_) Raise(*std::exchange(pendingInterrupt_, std::nullopt));
            return;
        case 0x05:
            keys.push_back(Reg(UC_X86_REG_CX));
            pc_.SetReg(UC_X86_REG_AX, 0);
            return;
        default: return Unexpected(0x16);
    }
}

void FakeDos::AtFirstKeyTest() {
    switch (behaviour_.atFirstKeyTest) {
        case KeyTestEvent::None: return;
        case KeyTestEvent::CtrlBreak:  // the BIOS calls int 1Bh and stores a zero word
            keys.push_back(0x0000);
            pendingInterrupt_ = 0x1B;
            return;
        case KeyTestEvent::CtrlC: pendingInterrupt_ = 0x23; return;
        case KeyTestEvent::DivideError:
            injectedAt = Reg(UC_X86_REG_IP);
            pendingInterrupt_ = 0x00;
            return;
    }
}

void FakeDos::Raise(uint8_t vector) {
    // The vector still points into the firmware, so the program has not installed a handler and
    // there is nothing of its own to run.
    if (pc_.AtFirmware(vector)) {
        ADD_FAILURE() << "vector " << std::hex << int{vector} << " not taken over";
        pc_.Stop();
        return;
    }
    pc_.Interrupt(vector, Reg(UC_X86_REG_FLAGS));
}

void FakeDos::Dos() {
    switch (Ah()) {
        case 0x25:
            // AL is the vector and DS:DX the handler: for 24h the offset goes to 90h and the
            // segment to 92h.
            pc_.WriteWord((Reg(UC_X86_REG_AX) & 0xFF) * 4u, Reg(UC_X86_REG_DX));
            pc_.WriteWord((Reg(UC_X86_REG_AX) & 0xFF) * 4u + 2, Reg(UC_X86_REG_DS));
            return;
        case 0x2C:
            // The time is fixed so that runs repeat: hour 0Ch, minute 1Eh, second 2Ah and
            // hundredth 05h are 12:30:42.05.
            pc_.SetReg(UC_X86_REG_CX, 0x0C1E);
            pc_.SetReg(UC_X86_REG_DX, 0x2A05);
            return;
        case 0x3D: return Open();
        case 0x3E:
            // Error 6 is an invalid handle. The count of open files falls only for a handle that
            // was open, so what remains at the end was never closed.
            if (files_.erase(Reg(UC_X86_REG_BX)) == 0) return Fail(6);
            --sound.openFiles;
            return Succeed(0);
        case 0x3F: return Read();
        case 0x40: {
            if (Reg(UC_X86_REG_BX) != 1) return Fail(6);
            for (uint16_t i = 0; i < Reg(UC_X86_REG_CX); ++i) output += static_cast<char>(pc_.Byte(DsDx() + i));
            return Succeed(Reg(UC_X86_REG_CX));
        }
        case 0x42: return Seek();
        case 0x48: {
            const uint16_t wanted = Reg(UC_X86_REG_BX);
            sound.allocations.push_back(wanted);
            // A request that is too large fails with the free size in BX, so a program can ask for
            // more than there is to learn how much it may have. A success does not lower the free
            // size.
            const uint16_t free = behaviour_.sound ? behaviour_.sound->freeParagraphs : 0;
            if (wanted > free) {
                pc_.SetReg(UC_X86_REG_BX, free);
                return Fail(NotEnoughMemory);
            }
            return Succeed(AllocatedSegment);
        }
        case 0x49: sound.freed.push_back(Reg(UC_X86_REG_ES)); return Succeed(0);
        case 0x2B: sound.dateSet = {{Reg(UC_X86_REG_CX), Reg(UC_X86_REG_DX)}}; return Succeed(0);
        case 0x2D: sound.timeSet = {{Reg(UC_X86_REG_CX), Reg(UC_X86_REG_DX)}}; return Succeed(0);
        case 0x4C:
            exitCode = Reg(UC_X86_REG_AX) & 0xFF;
            pc_.Stop();
            return;
        default: return Unexpected(0x21);
    }
}

void FakeDos::Open() {
    openAccess = Reg(UC_X86_REG_AX) & 0xFF;
    // Takes 32-bit values at every even offset, each overlapping the next by a word, so an address
    // on the stack is found however it is aligned to four bytes.
    for (uint16_t at = 0; at < 64; at += 2) {
        stackAtOpen.push_back(pc_.Word(Linear(Reg(UC_X86_REG_SS), Reg(UC_X86_REG_SP) + at)) |
                              uint32_t{pc_.Word(Linear(Reg(UC_X86_REG_SS), Reg(UC_X86_REG_SP) + at + 2))} << 16);
    }
    std::string name = pc_.String(DsDx(), '\0');
    // DOS ignores case in file names.
    std::transform(name.begin(), name.end(), name.begin(), ::tolower);
    const bool module = name == "tolvu.mod" && behaviour_.sound && behaviour_.sound->module;
    if (module) {
        files_[ModuleHandle] = {&*behaviour_.sound->module, 0};
        ++sound.openFiles;
        return Succeed(ModuleHandle);
    }
    if (name != "dorvane.exe" || behaviour_.open == OpenOutcome::Missing) return Fail(2);
    if (behaviour_.open == OpenOutcome::Found) {
        files_[ExeHandle] = {&exe_, 0};
        ++sound.openFiles;
        return Succeed(ExeHandle);
    }
    // DOS meets a critical error: it calls int 24h with the code in DI and
    // finishes the call by what the handler answers in AL.
    for (uc_x86_reg reg : PreservedRegisters) savedRegisters_.push_back(pc_.Reg(reg));
    savedReturn_ = {Reg(UC_X86_REG_CS), Reg(UC_X86_REG_IP), Reg(UC_X86_REG_FLAGS)};
    pc_.SetReg(UC_X86_REG_DI, DriveNotReady);
    pc_.SetReg(UC_X86_REG_AX, 0x0000);
    // The handler is to return to the firmware stub, not to the program, so CS:IP points there
    // before Raise pushes it. The program's own address waits in savedReturn_.
    pc_.SetReg(UC_X86_REG_CS, Pc::FirmwareSegment);
    pc_.SetReg(UC_X86_REG_IP, ReturnFromCriticalError);
    Raise(0x24);
}

void FakeDos::Read() {
    const auto file = files_.find(Reg(UC_X86_REG_BX));
    if (file == files_.end()) return Fail(6);
    auto& [bytes, position] = file->second;
    const int64_t size = static_cast<int64_t>(bytes->size());
    // A read stops at the end of the file: at 900 of 1000 bytes a request for 512 gives 100. At or
    // past the end it gives 0, which is a success.
    uint32_t count = static_cast<uint32_t>(std::clamp<int64_t>(size - position, 0, Reg(UC_X86_REG_CX)));
    const auto& failsAt = behaviour_.sound ? behaviour_.sound->moduleReadFailsAt : std::nullopt;
    // Only a read that would pass the chosen offset fails, and it moves neither data nor position.
    if (file->first == ModuleHandle && failsAt && position + count > *failsAt) return Fail(AccessDenied);
    pc_.Write(DsDx(), std::span(*bytes).subspan(static_cast<size_t>(std::min(position, size)), count));
    position += count;
    return Succeed(static_cast<uint16_t>(count));
}

void FakeDos::Seek() {
    const auto file = files_.find(Reg(UC_X86_REG_BX));
    if (file == files_.end()) return Fail(6);
    auto& [bytes, position] = file->second;
    const int64_t distance = int64_t{Reg(UC_X86_REG_CX)} << 16 | Reg(UC_X86_REG_DX);
    // AL picks the origin: 0 the start, 1 the current position, 2 the end. The new position
    // returns in DX:AX, so a seek by 0 from the end tells the file's size.
    const int64_t origins[] = {0, position, static_cast<int64_t>(bytes->size())};
    position = origins[Reg(UC_X86_REG_AX) & 3] + distance;
    pc_.SetReg(UC_X86_REG_DX, static_cast<uint16_t>(position >> 16));
    return Succeed(static_cast<uint16_t>(position));
}

void FakeDos::RealTimeClock() {
    const auto& reading = Ah() == 0x02 ? RtcTime : RtcDate;
    if (Ah() != 0x02 && Ah() != 0x04) return Unexpected(0x1A);
    pc_.SetReg(UC_X86_REG_CX, reading[0]);
    pc_.SetReg(UC_X86_REG_DX, reading[1]);
    SetFlag(real_mode::CarryFlag, false);
}

void FakeDos::EndCriticalError() {
    // The handler's answer is only recorded: the open fails with error 83 whatever it was.
    criticalErrorAction = Reg(UC_X86_REG_AX) & 0xFF;
    // Open overwrote DI with the error code, so DI is put back here and left out of the check
    // below. Index 4 has to stay the place of DI in PreservedRegisters.
    pc_.SetReg(UC_X86_REG_DI, savedRegisters_[4]);  // DOS's own use of DI
    for (size_t i = 0; i < std::size(PreservedRegisters); ++i) {
        if (PreservedRegisters[i] != UC_X86_REG_DI) {
            EXPECT_EQ(pc_.Reg(PreservedRegisters[i]), savedRegisters_[i]) << "register " << i << " not preserved";
        }
    }
    pc_.SetReg(UC_X86_REG_CS, savedReturn_[0]);
    pc_.SetReg(UC_X86_REG_IP, savedReturn_[1]);
    pc_.SetReg(UC_X86_REG_FLAGS, savedReturn_[2]);
    // Comes after the flags are restored, which would otherwise wipe out the carry that tells the
    // program of the failure.
    Fail(FailedOnCriticalError);
}

}  // namespace real_mode
