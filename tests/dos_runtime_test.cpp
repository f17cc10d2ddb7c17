// dorvane.exe's run-time library, run on an emulated real-mode PC with a DOS
// and BIOS of the test's own: exits, Ctrl-Break, Ctrl-C, divide error,
// failing and critically failing file calls, and the 19 vectors afterwards.
#include <algorithm>
#include <array>
#include <cstdio>
#include <deque>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "elf_symbols.h"
#include "real_mode_pc.h"

namespace {

using real_mode::Linear;
using real_mode::Pc;

constexpr uint16_t PspSegment = 0x0800;
// DOS puts the program right after its 256-byte PSP, which is 0x10 paragraphs.
constexpr uint16_t ImageSegment = PspSegment + 0x10;
// Two bytes of code are put here, an interrupt with the number below. The program's int 24h
// handler returns to them, which brings control back to EndCriticalError.
constexpr uint16_t ReturnFromCriticalError = 0x0100;  // in the firmware segment
constexpr uint8_t ReturnFromCriticalErrorCall = 0xF1;
constexpr uint8_t FailTheCall = 3;
constexpr uint16_t FailedOnCriticalError = 83;
constexpr uint16_t RetraceBit = 0x08;
constexpr uint16_t AnyKey = 0x1C0D;

std::vector<uint8_t> ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Address and size of a function of the linked program, from its symbols.
elf_symbols::Symbol FindSymbol(const std::string& demangledPrefix) {
    return elf_symbols::FindSymbol(DOS_PROGRAM_ELF, demangledPrefix);
}

// What the open call for the program's own file meets. The other enum says what interrupts the
// program at its first key test.
enum class OpenOutcome { Found, Missing, CriticalError };
enum class KeyTestEvent { None, CtrlBreak, CtrlC, DivideError };

// One way for the program to end: the first fields after the name set up the machine, the rest say
// what it must leave behind.
struct Scenario {
    const char* name;
    OpenOutcome open;
    KeyTestEvent atFirstKeyTest;
    bool keyBefore;
    int exitCode;
    const char* report;  // the run-time error report before the location, or the whole output
    // Whether the keyboard buffer holds a key at the end. A key pressed before the run must stay
    // there, while the zero word that Ctrl-Break stores must have been taken out.
    bool keyLeft;
    bool textModeAtEnd;  // only Ctrl-C leaves the screen as it is
};

void PrintTo(const Scenario& scenario, std::ostream* out) { *out << scenario.name; }

const Scenario Scenarios[] = {
    {"NormalRun", OpenOutcome::Found, KeyTestEvent::None, true, 0, "", true, true},
    {"CtrlBreak", OpenOutcome::Found, KeyTestEvent::CtrlBreak, false, 255, "^C\r\n", false, true},
    {"CtrlC", OpenOutcome::Found, KeyTestEvent::CtrlC, false, 255, "", false, false},
    {"DivideError", OpenOutcome::Found, KeyTestEvent::DivideError, false, 200, "Runtime error 200 at ", false, true},
    {"MissingPicture", OpenOutcome::Missing, KeyTestEvent::None, true, 2, "Runtime error 002 at ", true, true},
    {"CriticalError", OpenOutcome::CriticalError, KeyTestEvent::None, true, 152, "Runtime error 152 at ", true, true},
};
constexpr uint8_t DriveNotReady = 2;  // critical error code: 150 + 2

// Kept in the order of the calls. The amount of output at each one shows whether the screen was
// set before or after the text was written.
struct VideoCall {
    uint16_t ax, bx;
    size_t outputBefore;  // output written before the call
    bool operator==(const VideoCall&) const = default;
};

// DOS, BIOS and the VGA status port, as much as the intro asks of them.
class Machine {
public:
    // Keeps a reference to the scenario, which must outlive the machine.
    explicit Machine(const Scenario& scenario) : scenario_(scenario), exe_(ReadFile(DOS_PROGRAM)) {
        pc_.onFirmwareCall = [this](uint8_t number) { Call(number); };
        pc_.onPortIn = [this](uint16_t port) -> uint8_t {
            if (port != 0x3DA) return 0xFF;
            // The retrace bit changes at each read, so a loop that waits for either state ends
            // after at most two reads.
            retrace_ ^= RetraceBit;
            return retrace_;
        };
        // The interrupt instruction that ReturnFromCriticalError points to; Call sends its number
        // to EndCriticalError.
        const uint8_t returnCall[] = {0xCD, ReturnFromCriticalErrorCall};
        pc_.Write(Linear(Pc::FirmwareSegment, ReturnFromCriticalError), returnCall);
        if (scenario.keyBefore) keys.push_back(AnyKey);
    }

    // Loads the program as DOS does (DOSBox: up to the end of its last page)
    // over memory full of junk, and runs it until it exits.
    void Run() {
        ASSERT_GT(exe_.size(), 32u);
        // Junk instead of zeros, so that code counting on cleared memory shows itself.
        const std::vector<uint8_t> junk(0x90000, 0xA5);
        pc_.Write(Linear(PspSegment, 0), junk);
        // Reads a little-endian word of the MZ header.
        auto header = [this](uint32_t at) { return static_cast<uint16_t>(exe_[at] | exe_[at + 1] << 8); };
        const uint32_t start = header(0x08) * 16u;
        // Pages are 512 bytes, so a count of 3 loads up to byte 1536 of the file even where the
        // last page is only partly used, but never past the file's end.
        const uint32_t end = std::min<uint32_t>(exe_.size(), header(0x04) * 512u);
        // The image goes in as it stands and no relocations are applied, so this loader suits only
        // a program that needs none.
        pc_.Write(Linear(ImageSegment, 0), std::span(exe_).subspan(start, end - start));
        // The whole interrupt table, 256 vectors of four bytes. It is copied again after the run,
        // and the two copies must be equal.
        for (uint32_t i = 0; i < 1024; ++i) vectorsBefore[i] = pc_.Byte(i);
        // DOS starts a program with DS and ES at its PSP; the stack and the entry point come from
        // the header, relative to the image.
        pc_.SetReg(UC_X86_REG_DS, PspSegment);
        pc_.SetReg(UC_X86_REG_ES, PspSegment);
        pc_.SetReg(UC_X86_REG_SS, ImageSegment + header(0x0E));
        pc_.SetReg(UC_X86_REG_SP, header(0x10));
        EXPECT_TRUE(pc_.Run(ImageSegment + header(0x16), header(0x14)));
        for (uint32_t i = 0; i < 1024; ++i) vectorsAfter[i] = pc_.Byte(i);
    }

    // A byte of the image as the file holds it, before the program could change it. The offset
    // fits a header of exactly 32 bytes.
    uint8_t ImageByte(uint16_t offset) const { return exe_[32 + offset]; }

    std::optional<int> exitCode;
    std::string output;
    std::deque<uint16_t> keys;
    std::vector<VideoCall> videoCalls;
    std::optional<uint8_t> openAccess;
    std::optional<uint8_t> criticalErrorAction;
    std::optional<uint16_t> injectedAt;         // where the divide error was made to happen
    std::vector<uint32_t> stackAtOpen;          // 32-bit words on the stack at the open call
    std::array<uint8_t, 1024> vectorsBefore{}, vectorsAfter{};

private:
    uint16_t Reg(uc_x86_reg reg) const { return static_cast<uint16_t>(pc_.Reg(reg)); }
    uint8_t Ah() const { return Reg(UC_X86_REG_AX) >> 8; }
    uint32_t DsDx() const { return Linear(Reg(UC_X86_REG_DS), Reg(UC_X86_REG_DX)); }
    void SetFlag(uint16_t flag, bool set) {
        const uint16_t flags = Reg(UC_X86_REG_FLAGS);
        pc_.SetReg(UC_X86_REG_FLAGS, set ? flags | flag : flags & ~flag);
    }
    // DOS tells success from failure by the carry flag: clear with the result in AX, or set with
    // an error code in AX.
    void Succeed(uint16_t ax) {
        pc_.SetReg(UC_X86_REG_AX, ax);
        SetFlag(real_mode::CarryFlag, false);
    }
    void Fail(uint16_t error) {
        pc_.SetReg(UC_X86_REG_AX, error);
        SetFlag(real_mode::CarryFlag, true);
    }
    // Stops the run as well as failing the test, since the program would go on with an answer
    // nobody gave it.
    void Unexpected(uint8_t number) {
        ADD_FAILURE() << "unexpected interrupt " << std::hex << int{number} << " AX=" << Reg(UC_X86_REG_AX);
        pc_.Stop();
    }

    void Call(uint8_t number) {
        switch (number) {
            case 0x10: return Video();
            case 0x16: return Keyboard();
            case 0x21: return Dos();
            case ReturnFromCriticalErrorCall: return EndCriticalError();
            default: return Unexpected(number);
        }
    }

    // Only records the call: no mode is really set, and the registers stay as they are.
    void Video() {
        videoCalls.push_back({Reg(UC_X86_REG_AX), Reg(UC_X86_REG_BX), output.size()});
    }

    void Keyboard() {
        switch (Ah()) {
            case 0x00:
                // With no key waiting this answers 0 at once, where a real BIOS would wait and the
                // test would hang.
                pc_.SetReg(UC_X86_REG_AX, keys.empty() ? 0 : keys.front());
                if (!keys.empty()) keys.pop_front();
                return;
            case 0x01:
                // The order matters. The event may add a key, so it comes before the answer is
                // made up from the buffer. The interrupt comes last, when AX and the zero flag
                // already hold the answer, and the exchange clears it so that it is raised only
                // once.
                if (keyTests_++ == 0) AtFirstKeyTest();
                SetFlag(real_mode::ZeroFlag, keys.empty());
                if (!keys.empty()) pc_.SetReg(UC_X86_REG_AX, keys.front());
                if (pendingInterrupt_) Raise(*std::exchange(pendingInterrupt_, std::nullopt));
                return;
            case 0x05:
                // The program may put a key into the buffer itself: the key is in CX, and 0 in AL
                // reports that there was room.
                keys.push_back(Reg(UC_X86_REG_CX));
                pc_.SetReg(UC_X86_REG_AX, 0);
                return;
            default: return Unexpected(0x16);
        }
    }

    // What happens right after the first key test returns.
    void AtFirstKeyTest() {
        switch (scenario_.atFirstKeyTest) {
            case KeyTestEvent::None: return;
            case KeyTestEvent::CtrlBreak:  // the BIOS calls int 1Bh and stores a zero word
                keys.push_back(0x0000);
                pendingInterrupt_ = 0x1B;
                return;
            case KeyTestEvent::CtrlC: pendingInterrupt_ = 0x23; return;
            case KeyTestEvent::DivideError:
                // The address the error report must name; the test compares the two.
                injectedAt = Reg(UC_X86_REG_IP);
                pendingInterrupt_ = 0x00;
                return;
        }
    }

    void Raise(uint8_t vector) {
        // A vector still at the firmware means that the program has not installed its handler, so
        // there is nothing to raise and the run ends here.
        if (pc_.AtFirmware(vector)) {
            ADD_FAILURE() << "vector " << std::hex << int{vector} << " not taken over";
            pc_.Stop();
            return;
        }
        pc_.Interrupt(vector, Reg(UC_X86_REG_FLAGS));
    }

    void Dos() {
        switch (Ah()) {
            case 0x25:
                // Writes the table in low memory directly, offset first and then segment, where
                // Run's copies see it. Vector 24h, for example, lies at address 0x90.
                pc_.WriteWord((Reg(UC_X86_REG_AX) & 0xFF) * 4u, Reg(UC_X86_REG_DX));
                pc_.WriteWord((Reg(UC_X86_REG_AX) & 0xFF) * 4u + 2, Reg(UC_X86_REG_DS));
                return;
            case 0x2C:
                // A fixed time of day, so that each run gets the same one.
                pc_.SetReg(UC_X86_REG_CX, 0x0C1E);
                pc_.SetReg(UC_X86_REG_DX, 0x2A05);
                return;
            case 0x3D: return Open();
            case 0x3E: return Succeed(0);
            case 0x3F: {
                // A read near the end gives what is left and is no error: with 40 bytes left,
                // asking for 100 returns 40.
                const uint32_t count = std::min<uint32_t>(Reg(UC_X86_REG_CX), exe_.size() - std::min<size_t>(position_, exe_.size()));
                pc_.Write(DsDx(), std::span(exe_).subspan(position_, count));
                position_ += count;
                return Succeed(static_cast<uint16_t>(count));
            }
            case 0x40: {
                // Output is taken only on handle 1, standard output; another handle gets error 6,
                // invalid handle.
                if (Reg(UC_X86_REG_BX) != 1) return Fail(6);
                for (uint16_t i = 0; i < Reg(UC_X86_REG_CX); ++i) output += static_cast<char>(pc_.Byte(DsDx() + i));
                return Succeed(Reg(UC_X86_REG_CX));
            }
            case 0x42: {
                const int64_t distance = int64_t{Reg(UC_X86_REG_CX)} << 16 | Reg(UC_X86_REG_DX);
                // The low bits of AL choose where the distance counts from: 0 for the file's
                // start, 1 for the present position, 2 for its end.
                const int64_t origins[] = {0, position_, static_cast<int64_t>(exe_.size())};
                position_ = origins[Reg(UC_X86_REG_AX) & 3] + distance;
                // The new position goes back in DX and AX: 0x12345 gives 1 in DX and 0x2345 in AX.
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

    void Open() {
        // The access mode from AL. It is noted before the outcome is decided, so the test can
        // check it in the failing scenarios too.
        openAccess = Reg(UC_X86_REG_AX) & 0xFF;
        for (uint16_t at = 0; at < 64; at += 2) {
            stackAtOpen.push_back(pc_.Word(Linear(Reg(UC_X86_REG_SS), Reg(UC_X86_REG_SP) + at)) |
                                  uint32_t{pc_.Word(Linear(Reg(UC_X86_REG_SS), Reg(UC_X86_REG_SP) + at + 2))} << 16);
        }
        // DOS file names ignore case, so the name is compared in lower case.
        std::string name = pc_.String(DsDx(), '\0');
        std::transform(name.begin(), name.end(), name.begin(), ::tolower);
        if (name != "dorvane.exe" || scenario_.open == OpenOutcome::Missing) return Fail(2);
        if (scenario_.open == OpenOutcome::Found) {
            position_ = 0;
            // The number of the handle does not matter here, as reads, seeks and the close do not
            // look at it.
            return Succeed(5);
        }
        // DOS meets a critical error: it calls int 24h with the code in DI and
        // finishes the call by what the handler answers in AL.
        for (uc_x86_reg reg : PreservedRegisters) savedRegisters_.push_back(pc_.Reg(reg));
        // Saved before the lines below change these registers, so that EndCriticalError can go
        // back to the program just after its open call.
        savedReturn_ = {Reg(UC_X86_REG_CS), Reg(UC_X86_REG_IP), Reg(UC_X86_REG_FLAGS)};
        pc_.SetReg(UC_X86_REG_DI, DriveNotReady);
        pc_.SetReg(UC_X86_REG_AX, 0x0000);
        // With CS and IP set to the stub first, the interrupt takes the stub as its return
        // address, and the handler's return lands there instead of in the program.
        pc_.SetReg(UC_X86_REG_CS, Pc::FirmwareSegment);
        pc_.SetReg(UC_X86_REG_IP, ReturnFromCriticalError);
        Raise(0x24);
    }

    void EndCriticalError() {
        // The answer is only recorded. The open call fails whatever it was, and the test checks
        // that it was to fail the call.
        criticalErrorAction = Reg(UC_X86_REG_AX) & 0xFF;
        // Index 4 is the place of DI in PreservedRegisters and has to follow any change to that
        // list. DI carried the error code into the handler, so it is restored here and left out of
        // the comparison.
        pc_.SetReg(UC_X86_REG_DI, savedRegisters_[4]);  // DOS's own use of DI
        for (size_t i = 0; i < std::size(PreservedRegisters); ++i) {
            if (PreservedRegisters[i] != UC_X86_REG_DI) {
                EXPECT_EQ(pc_.Reg(PreservedRegisters[i]), savedRegisters_[i]) << "register " << i << " not preserved";
            }
        }
        pc_.SetReg(UC_X86_REG_CS, savedReturn_[0]);
        pc_.SetReg(UC_X86_REG_IP, savedReturn_[1]);
        // The flags go back before Fail, which then sets the carry in them; the other way round,
        // the saved flags would undo it.
        pc_.SetReg(UC_X86_REG_FLAGS, savedReturn_[2]);
        Fail(FailedOnCriticalError);
    }

    static constexpr uc_x86_reg PreservedRegisters[] = {UC_X86_REG_BX, UC_X86_REG_CX, UC_X86_REG_DX, UC_X86_REG_SI,
                                                        UC_X86_REG_DI, UC_X86_REG_BP, UC_X86_REG_DS, UC_X86_REG_ES,
                                                        UC_X86_REG_SS, UC_X86_REG_SP};

    const Scenario& scenario_;
    std::vector<uint8_t> exe_;
    Pc pc_;
    uint8_t retrace_ = 0;
    uint32_t keyTests_ = 0;
    // Set by AtFirstKeyTest and raised by Keyboard once its answer is complete.
    std::optional<uint8_t> pendingInterrupt_;
    // One position is enough, since Open accepts only one file; opening it again starts from 0.
    int64_t position_ = 0;
    std::vector<uint32_t> savedRegisters_;
    std::array<uint16_t, 3> savedReturn_{};
};

// Four upper-case digits of the low 16 bits, so sums that run over 0xFFFF compare as offsets
// within a segment.
std::string Hex4(uint32_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", value & 0xFFFF);
    return text;
}

class DosRuntime : public testing::TestWithParam<Scenario> {};

TEST_P(DosRuntime, EndsWithTheRightCodeReportAndVectors) {
    const Scenario& scenario = GetParam();
    Machine machine(scenario);
    machine.Run();

    ASSERT_TRUE(machine.exitCode.has_value()) << "the program did not exit";
    EXPECT_EQ(*machine.exitCode, scenario.exitCode);
    EXPECT_EQ(machine.vectorsAfter, machine.vectorsBefore) << "interrupt vectors not restored";
    EXPECT_EQ(machine.keys.empty(), !scenario.keyLeft);
    // An empty optional is not equal to 0, so this also fails when the program never opened the
    // file.
    EXPECT_EQ(machine.openAccess, 0) << "the picture is opened read-only";
    ASSERT_FALSE(machine.videoCalls.empty());
    EXPECT_EQ(machine.videoCalls.back().ax == 0x0003, scenario.textModeAtEnd) << "text mode 3 at the end";

    const std::string report = scenario.report;
    // These scenarios report no location, so the text must be the whole output and the test ends
    // here.
    if (!report.starts_with("Runtime error")) {
        EXPECT_EQ(machine.output, report);
        return;
    }
    // Display on, then text mode 3, both before the report.
    ASSERT_GE(machine.videoCalls.size(), 2u);
    // The call before the last one; the mode set checked above is the last.
    const VideoCall displayOn = machine.videoCalls.end()[-2];
    EXPECT_EQ(displayOn.ax, 0x1200);
    EXPECT_EQ(displayOn.bx & 0xFF, 0x36);
    // Nothing may be written before the screen is ready, or the mode set would clear it away.
    EXPECT_EQ(displayOn.outputBefore, 0u);
    EXPECT_EQ(machine.videoCalls.back().outputBefore, 0u);

    // After the report come "0000:", four digits, a full stop and the line end: 5 + 4 + 3 = 12
    // characters.
    ASSERT_EQ(machine.output.size(), report.size() + 12) << machine.output;
    EXPECT_EQ(machine.output.substr(0, report.size() + 5), report + "0000:");
    EXPECT_EQ(machine.output.substr(report.size() + 9), ".\r\n");
    const uint16_t at = static_cast<uint16_t>(std::stoul(machine.output.substr(report.size() + 5, 4), nullptr, 16));
    if (machine.injectedAt) {
        // For a divide error the report names the interrupted instruction itself, so the checks on
        // a call below do not apply.
        EXPECT_EQ(Hex4(at), Hex4(*machine.injectedAt)) << "the faulting location";
        return;
    }
    // The location is where LoadPicture's call of OpenFile returns to.
    const elf_symbols::Symbol caller = FindSymbol("LoadPicture(");
    const elf_symbols::Symbol called = FindSymbol("OpenFile(");
    // A size of 0 would leave no address that could pass the range check below.
    ASSERT_NE(caller.size, 0u);
    EXPECT_GE(at, caller.address);
    EXPECT_LT(at, caller.address + caller.size);
    // The call takes six bytes, a prefix, the opcode and a 32-bit distance, so they lie just
    // before the return address.
    ASSERT_EQ(machine.ImageByte(at - 6), 0x66);  // calll rel32
    ASSERT_EQ(machine.ImageByte(at - 5), 0xE8);
    const uint32_t relative = machine.ImageByte(at - 4) | machine.ImageByte(at - 3) << 8 |
                              machine.ImageByte(at - 2) << 16 | uint32_t{machine.ImageByte(at - 1)} << 24;
    // The distance counts from the return address: at 0x1200, a distance of 0xFFFFFE00 wraps round
    // to 0x1000. The result must be where OpenFile begins.
    EXPECT_EQ(Hex4(at + relative), Hex4(called.address));
    if (scenario.open == OpenOutcome::CriticalError) {
        EXPECT_EQ(machine.criticalErrorAction, FailTheCall) << "the handler must fail the call, never prompt";
    }
}

INSTANTIATE_TEST_SUITE_P(Exits, DosRuntime, testing::ValuesIn(Scenarios),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
