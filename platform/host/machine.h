// The virtual PC behind the host build of the intro: plain objects that the
// host program and the tests drive and inspect.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace host {

// Thrown by ExitProgram; the host program and the tests catch it.
struct ProgramExit {
    int code;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual double Now() const = 0;           // seconds since the machine started
    virtual void SleepUntil(double time) = 0;  // returns once Now() >= time
    virtual double TimeOfDay() const = 0;      // seconds since midnight
};

// Time that passes only when the machine waits: deterministic, no real waiting.
class VirtualClock : public Clock {
public:
    explicit VirtualClock(double startOfDay = 0) : startOfDay_(startOfDay) {}
    double Now() const override { return now_; }
    void SleepUntil(double time) override;
    double TimeOfDay() const override;

private:
    double startOfDay_;
    double now_ = 0;
};

// The host's wall clock; waiting sleeps.
class RealClock : public Clock {
public:
    RealClock();
    double Now() const override;
    void SleepUntil(double time) override;
    double TimeOfDay() const override;

private:
    int64_t startNanoseconds_;
    double startOfDay_;
};

class Memory {
public:
    static constexpr uint32_t Size = 1u << 20;
    static constexpr uint32_t VideoBase = 0xA0000;
    static constexpr uint32_t VideoSize = 64000;
    static constexpr uint32_t TextBase = 0xB8000;
    static constexpr uint32_t TextSize = 80 * 25 * 2;
    Memory() : bytes_(new uint8_t[Size]()) {}
    uint8_t& Byte(uint32_t linear) { return bytes_[linear % Size]; }
    uint8_t& Byte(FarPtr address) { return Byte(Linear(address)); }
    uint16_t Word(FarPtr address);
    void SetWord(FarPtr address, uint16_t value);
    uint8_t* Video() { return &bytes_[VideoBase]; }
    static uint32_t Linear(FarPtr address) { return address.segment * 16u + address.offset; }

private:
    std::unique_ptr<uint8_t[]> bytes_;
};

// Where the ROM keeps its glyphs: codes 0-127 at the fixed place, codes
// 128-255 where interrupt vector 1Fh points.
constexpr FarPtr LowGlyphs = {0xFA6E, 0xF000};
constexpr FarPtr HighGlyphs = {0x0000, 0xC100};
constexpr uint8_t HighGlyphsVector = 0x1F;

// One port access, as the recorder keeps it.
struct PortAccess {
    enum Kind : uint8_t { In, Out } kind;
    uint16_t port;
    uint8_t value;
    bool operator==(const PortAccess&) const = default;
};

class IoBus {
public:
    using Reader = std::function<uint8_t()>;
    using Writer = std::function<void(uint8_t)>;
    void Map(uint16_t port, Reader reader, Writer writer);
    uint8_t In(uint16_t port);  // unmapped ports read FFh
    void Out(uint16_t port, uint8_t value);
    std::vector<PortAccess> recorded;  // filled while `recording` is true
    bool recording = false;

private:
    std::map<uint16_t, std::pair<Reader, Writer>> devices_;
};

class Keyboard;

// A frame as the monitor received it: video memory, colour registers and
// whether refresh was on, taken when a retrace began.
struct ShownFrame {
    using Colour = std::array<uint8_t, 3>;
    std::array<uint8_t, Memory::VideoSize> pixels{};
    std::array<Colour, 256> dac{};  // 6-bit levels
    bool refreshEnabled = true;
    // Each register's 8-bit red, green, blue: black while refresh was off.
    std::array<Colour, 256> Colours() const;
    // 320x200 pixels of 8-bit R, G, B.
    std::vector<uint8_t> Rgb() const;
};

// Where finished frames go and where keys come from: window, terminal.
class FrontEnd {
public:
    virtual ~FrontEnd() = default;
    // Called when a retrace begins in mode 13h. A front end handles its
    // window events here too.
    virtual void Present(const ShownFrame& frame) = 0;
    // Puts keys the user pressed into the BIOS buffer.
    virtual void PollKeys(Keyboard& keyboard) = 0;
};

class Vga {
public:
    static constexpr uint16_t StatusPort = 0x3DA;
    static constexpr uint8_t RetraceBit = 0x08;
    static constexpr double RefreshRate = 70.086;
    static constexpr double FramePeriod = 1 / RefreshRate;
    // Mode 13h: 449 lines a frame, the retrace signal lasts 2 of them and
    // ends the frame.
    static constexpr double RetraceLength = FramePeriod * 2 / 449;
    // When retrace `n` (0, 1, ...) begins and ends, in machine time.
    static double RetraceBegins(uint64_t n) { return (n + 1) * FramePeriod - RetraceLength; }
    static double RetraceEnds(uint64_t n) { return (n + 1) * FramePeriod; }

    Vga(Memory& memory, IoBus& bus, Clock& clock);
    void SetMode(uint8_t mode);  // clears video memory
    // The BIOS colour block (int 10h AX=1012h): 3-byte entries from `table`.
    void LoadDacBlock(uint16_t first, uint16_t count, const uint8_t* table);

    uint8_t mode = 0x03;
    bool refreshEnabled = true;
    std::array<std::array<uint8_t, 3>, 256> dac{};  // 6-bit levels
    uint64_t framesShown = 0;                       // retraces begun in mode 13h
    std::function<void(uint64_t frame)> onRetrace;  // called with framesShown as each begins
    FrontEnd* frontEnd = nullptr;
    bool hasShownFrame = false;  // whether `shown` holds a frame yet
    ShownFrame shown;            // the last frame shown in mode 13h

private:
    Memory& memory_;
    Clock& clock_;
    uint8_t writeIndex_ = 0;
    uint8_t readIndex_ = 0;
    uint8_t component_ = 0;
    int64_t lastEdgeRead_ = -1;     // the signal edge the last status read saw
    uint64_t retracesBegun_ = 0;
    uint8_t StatusRead();
    void ShowFrame();  // the frame of a retrace that has begun in mode 13h
    void WriteDac(uint8_t value);
    uint8_t ReadDac();
};

class Keyboard {
public:
    static constexpr uint16_t Space = 0x3920;  // scan code 39h, ASCII 20h
    void Push(uint16_t key) { buffer.push_back(key); }
    // The BIOS key test (int 16h AH=01h); the key stays in the buffer.
    bool Test();
    std::deque<uint16_t> buffer;
    uint64_t tests = 0;                         // key tests made so far
    std::function<void(uint64_t test)> onTest;  // called before each test answers
    FrontEnd* frontEnd = nullptr;
};

// DOS files over the host file system, relative to `directory`, read-only.
class DosFiles {
public:
    static constexpr uint16_t NotFound = 2;
    static constexpr uint16_t PathNotFound = 3;
    static constexpr uint16_t NoHandle = 4;
    static constexpr uint16_t AccessDenied = 5;
    static constexpr uint16_t InvalidHandle = 6;
    static constexpr uint16_t HandleCount = 20;  // a process's handle table
    static constexpr uint16_t FirstFileHandle = 5;  // 0-4 are the standard devices

    DosFiles();
    ~DosFiles();
    DosFiles(const DosFiles&) = delete;
    DosFiles& operator=(const DosFiles&) = delete;

    std::filesystem::path directory = ".";
    // Each returns 0 or a DOS error number.
    uint16_t Open(const std::string& name, uint16_t& handle);
    uint16_t Seek(uint16_t handle, uint32_t position);
    uint16_t Read(uint16_t handle, void* buffer, uint16_t count, uint16_t& got);
    std::function<void(uint16_t handle)> onRead;  // called before each read answers
    uint16_t Size(uint16_t handle, uint32_t& size);
    uint16_t Close(uint16_t handle);
    uint16_t OpenCount() const;  // files opened and not yet closed

private:
    std::array<int, HandleCount> descriptors_;  // host file descriptors, -1 free
    int Descriptor(uint16_t handle) const;
};

class Machine {
public:
    explicit Machine(std::unique_ptr<Clock> clock);
    Machine();  // virtual clock
    std::unique_ptr<Clock> clock;
    Memory memory;
    IoBus bus;
    Vga vga;
    Keyboard keyboard;
    DosFiles files;
    std::string output;  // what the program wrote to standard output
    // Shows frames in `frontEnd` and takes keys from it.
    void Connect(FrontEnd& frontEnd);
};

// The machine the platform functions act on.
void Attach(Machine& machine);
Machine& Current();

}  // namespace host
