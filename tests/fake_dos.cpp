/*
 * Answers the program's interrupts and port reads through callbacks while Run executes it. Call
 * passes an interrupt number to a service, which takes its arguments from the registers, puts its
 * results back there and records what the tests look at. A key test or a file open can in turn
 * make Raise enter one of the program's own handlers. An open that meets a critical error is
 * spread over two calls: Open saves the registers and points the return address at a two-byte
 * stub, and the stub's interrupt brings in EndCriticalError to finish the open.
 */
#include "fake_dos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <span>
#include <utility>

namespace real_mode {
namespace {
constexpr uint16_t PspSegment = 0x0800;
// The image follows the 256 bytes of the PSP: segment 0810h, linear address 8100h.
constexpr uint16_t ImageSegment = PspSegment + 0x10;
constexpr uint16_t ReturnFromCriticalError = 0x0100;  // in the firmware segment
constexpr uint8_t ReturnFromCriticalErrorCall = 0xF1;
constexpr uint16_t FailedOnCriticalError = 83;
constexpr uint8_t DriveNotReady = 2;  // critical error code: 150 + 2
constexpr uint16_t RetraceBit = 0x08;
constexpr uint16_t AnyKey = 0x1C0D;
}  // namespace

FakeDos::FakeDos(std::vector<uint8_t> exe, const Behaviour& behaviour)
    : behaviour_(behaviour), exe_(std::move(exe)) {
    pc_.onFirmwareCall = [this](uint8_t number) { Call(number); };
    pc_.onPortIn = [this](uint16_t port) -> uint8_t {
        if (port != 0x3DA) return 0xFF;
        // The bit flips at each read (08h, 00h, 08h and so on), so a loop that waits for the
        // retrace to start or to end finishes after a few reads.
        retrace_ ^= RetraceBit;
        return retrace_;
    };
    // This is the instruction int F1h, placed where the critical error handler returns to; Call
    // takes that number as the end of the handler.
    const uint8_t returnCall[] = {0xCD, ReturnFromCriticalErrorCall};
    pc_.Write(Linear(Pc::FirmwareSegment, ReturnFromCriticalError), returnCall);
    if (behaviour.keyBefore) keys.push_back(AnyKey);
}

void FakeDos::Run() {
    // The header fields below are read without further checks, and ImageByte skips 32 bytes. A
    // failed assertion leaves Run before anything is loaded.
    ASSERT_GT(exe_.size(), 32u);
    const std::vector<uint8_t> junk(0x90000, 0xA5);
    // The junk goes in before the image, so memory the file does not fill holds A5h and a program
    // that counts on zeroed memory shows itself.
    pc_.Write(Linear(PspSegment, 0), junk);
    auto header = [this](uint32_t at) { return static_cast<uint16_t>(exe_[at] | exe_[at + 1] << 8); };
    const uint32_t start = header(0x08) * 16u;
    // Whole pages count, not the bytes used in the last one: 3 pages reach up to byte 1536, or to
    // the end of a shorter file.
    const uint32_t end = std::min<uint32_t>(exe_.size(), header(0x04) * 512u);
    pc_.Write(Linear(ImageSegment, 0), std::span(exe_).subspan(start, end - start));
    // Taken after loading and before the first instruction, so any difference from vectorsAfter
    // arose during the run.
    vectorsBefore = VectorTable();
    pc_.SetReg(UC_X86_REG_DS, PspSegment);
    pc_.SetReg(UC_X86_REG_ES, PspSegment);
    pc_.SetReg(UC_X86_REG_SS, ImageSegment + header(0x0E));
    pc_.SetReg(UC_X86_REG_SP, header(0x10));
    EXPECT_TRUE(pc_.Run(ImageSegment + header(0x16), header(0x14)));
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

void FakeDos::Succeed(uint16_t ax) {
    pc_.SetReg(UC_X86_REG_AX, ax);
    SetFlag(real_mode::CarryFlag, false);
}

void FakeDos::Fail(uint16_t error) {
    pc_.SetReg(UC_X86_REG_AX, error);
    SetFlag(real_mode::CarryFlag, true);
}

// ADD_FAILURE lets the code go on, so the machine is stopped as well; the program must not run on
// with a call nobody answered.
void FakeDos::Unexpected(uint8_t number) {
    ADD_FAILURE() << "unexpected interrupt " << std::hex << int{number} << " AX=" << Reg(UC_X86_REG_AX);
    pc_.Stop();
}

void FakeDos::Call(uint8_t number) {
    switch (number) {
        case 0x10: return Video();
        case 0x16: return Keyboard();
        case 0x21: return Dos();
        case ReturnFromCriticalErrorCall: return EndCriticalError();
        default: return Unexpected(number);
    }
}

void FakeDos::Video() {
    // The length of the output so far places the call among the text written. No register is
    // changed.
    videoCalls.push_back({Reg(UC_X86_REG_AX), Reg(UC_X86_REG_BX), output.size()});
}

void FakeDos::Keyboard() {
    switch (Ah()) {
        case 0x00:
            // An empty buffer answers 0 at once; nothing here waits for a key.
            pc_.SetReg(UC_X86_REG_AX, keys.empty() ? 0 : keys.front());
            if (!keys.empty()) keys.pop_front();
            return;
        case 0x01:
            // This comes before the zero flag is worked out, so the zero word Ctrl-Break puts in
            // the buffer already counts as a waiting key in this same test.
            if (keyTests_++ == 0) AtFirstKeyTest();
            SetFlag(real_mode::ZeroFlag, keys.empty());
            if (!keys.empty()) pc_.SetReg(UC_X86_REG_AX, keys.front());
            // The answer is in the registers and flags by now, since Raise hands on the flags as
            // they stand. The exchange empties the pending interrupt, so it is raised once.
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

// A vector that still leads to the firmware means the program set no handler of its own, which
// fails the test and ends the run.
void FakeDos::Raise(uint8_t vector) {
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
            // A vector is four bytes, offset first: int 24h has its offset at 90h and its segment
            // at 92h. Writing to the table itself lets Raise and VectorTable see the change.
            pc_.WriteWord((Reg(UC_X86_REG_AX) & 0xFF) * 4u, Reg(UC_X86_REG_DX));
            pc_.WriteWord((Reg(UC_X86_REG_AX) & 0xFF) * 4u + 2, Reg(UC_X86_REG_DS));
            return;
        case 0x2C:
            // The clock stands still at 12:30:42.05, which keeps runs repeatable.
            pc_.SetReg(UC_X86_REG_CX, 0x0C1E);
            pc_.SetReg(UC_X86_REG_DX, 0x2A05);
            return;
        case 0x3D: return Open();
        case 0x3E: return Succeed(0);
        case 0x3F: {
            // A read is cut to what is left of the file; at its end the count is 0 with carry
            // clear, as DOS reports the end of a file.
            const uint32_t count = std::min<uint32_t>(Reg(UC_X86_REG_CX), exe_.size() - std::min<size_t>(position_, exe_.size()));
            pc_.Write(DsDx(), std::span(exe_).subspan(position_, count));
            position_ += count;
            return Succeed(static_cast<uint16_t>(count));
        }
        case 0x40: {
            if (Reg(UC_X86_REG_BX) != 1) return Fail(6);
            for (uint16_t i = 0; i < Reg(UC_X86_REG_CX); ++i) output += static_cast<char>(pc_.Byte(DsDx() + i));
            return Succeed(Reg(UC_X86_REG_CX));
        }
        case 0x42: {
            const int64_t distance = int64_t{Reg(UC_X86_REG_CX)} << 16 | Reg(UC_X86_REG_DX);
            // AL picks the origin: 0 the start, 1 the current position, 2 the end. The new
            // position goes back in DX:AX, so 12345h gives DX=1 and AX=2345h.
            const int64_t origins[] = {0, position_, static_cast<int64_t>(exe_.size())};
            position_ = origins[Reg(UC_X86_REG_AX) & 3] + distance;
            pc_.SetReg(UC_X86_REG_DX, static_cast<uint16_t>(position_ >> 16));
            return Succeed(static_cast<uint16_t>(position_));
        }
        case 0x4C:
            exitCode = Reg(UC_X86_REG_AX) & 0xFF;
            pc_.Stop();
            return;
        default: return Unexpected(0x21);
    }
}

void FakeDos::Open() {
    openAccess = Reg(UC_X86_REG_AX) & 0xFF;
    for (uint16_t at = 0; at < 64; at += 2) {
        // Entries start two bytes apart and overlap by a word, so a 32-bit value shows up whole at
        // any even distance from SP. The 32 entries are taken before the outcome is chosen.
        stackAtOpen.push_back(pc_.Word(Linear(Reg(UC_X86_REG_SS), Reg(UC_X86_REG_SP) + at)) |
                              uint32_t{pc_.Word(Linear(Reg(UC_X86_REG_SS), Reg(UC_X86_REG_SP) + at + 2))} << 16);
    }
    std::string name = pc_.String(DsDx(), '\0');
    // DOS file names ignore case, so the program may ask in either.
    std::transform(name.begin(), name.end(), name.begin(), ::tolower);
    if (name != "dorvane.exe" || behaviour_.open == OpenOutcome::Missing) return Fail(2);
    if (behaviour_.open == OpenOutcome::Found) {
        position_ = 0;
        return Succeed(5);
    }
    // DOS meets a critical error: it calls int 24h with the code in DI and
    // finishes the call by what the handler answers in AL.
    for (uc_x86_reg reg : PreservedRegisters) savedRegisters_.push_back(pc_.Reg(reg));
    // The way back to the program has to be kept before CS:IP is turned to the stub below, and DI
    // is overwritten only after its value was saved above.
    savedReturn_ = {Reg(UC_X86_REG_CS), Reg(UC_X86_REG_IP), Reg(UC_X86_REG_FLAGS)};
    pc_.SetReg(UC_X86_REG_DI, DriveNotReady);
    pc_.SetReg(UC_X86_REG_AX, 0x0000);
    pc_.SetReg(UC_X86_REG_CS, Pc::FirmwareSegment);
    pc_.SetReg(UC_X86_REG_IP, ReturnFromCriticalError);
    Raise(0x24);
}

void FakeDos::EndCriticalError() {
    criticalErrorAction = Reg(UC_X86_REG_AX) & 0xFF;
    // Index 4 is the place of DI in PreservedRegisters and must follow any change of that list. DI
    // carried the error code into the handler, so it is put back here and left out of the
    // comparison.
    pc_.SetReg(UC_X86_REG_DI, savedRegisters_[4]);  // DOS's own use of DI
    for (size_t i = 0; i < std::size(PreservedRegisters); ++i) {
        if (PreservedRegisters[i] != UC_X86_REG_DI) {
            EXPECT_EQ(pc_.Reg(PreservedRegisters[i]), savedRegisters_[i]) << "register " << i << " not preserved";
        }
    }
    pc_.SetReg(UC_X86_REG_CS, savedReturn_[0]);
    pc_.SetReg(UC_X86_REG_IP, savedReturn_[1]);
    // The flags go back before Fail, which sets carry in them; the other way round the program
    // would not see the error.
    pc_.SetReg(UC_X86_REG_FLAGS, savedReturn_[2]);
    Fail(FailedOnCriticalError);
}

}  // namespace real_mode
