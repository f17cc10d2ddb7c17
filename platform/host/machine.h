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
#include <optional>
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
};

class Memory {
public:
    static constexpr uint32_t Size = 1u << 20;
    static constexpr uint32_t VideoBase = 0xA0000;
    static constexpr uint32_t VideoSize = 64000;
    uint8_t& Byte(uint32_t linear) { return bytes_[linear % Size]; }
    uint8_t& Byte(FarPtr address) { return Byte(Linear(address)); }
    uint8_t* Video() { return &bytes_[VideoBase]; }
    static uint32_t Linear(FarPtr address) { return address.segment * 16u + address.offset; }

private:
    std::array<uint8_t, Size> bytes_{};
};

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

class Vga;

// Where finished frames go: SDL2 window, terminal, or nowhere.
class FrontEnd {
public:
    virtual ~FrontEnd() = default;
    // Called when a retrace begins; `rgb` is 320x200 pixels of 8-bit R, G, B.
    virtual void Present(const uint8_t* rgb) = 0;
};

class Vga {
public:
    static constexpr double RefreshRate = 70.086;
    Vga(Memory& memory, IoBus& bus, Clock& clock);
    void SetMode(uint8_t mode);  // clears video memory
    uint8_t mode = 0x03;
    bool refreshEnabled = true;
    std::array<std::array<uint8_t, 3>, 256> dac{};  // 6-bit levels
    uint64_t framesShown = 0;                       // retraces begun in mode 13h
    std::function<void(uint64_t frame)> onRetrace;  // called as each retrace begins
    FrontEnd* frontEnd = nullptr;
    // The current screen as 8-bit RGB through the DAC (black while refresh is off).
    std::vector<uint8_t> Render() const;
    std::vector<uint8_t> lastGraphicsFrame;  // the last frame shown in mode 13h

private:
    Memory& memory_;
    Clock& clock_;
    uint16_t writeIndex_ = 0;
    uint8_t readIndex_ = 0;
    uint8_t component_ = 0;
    uint8_t StatusRead();
};

class Keyboard {
public:
    void Push(uint16_t key) { buffer.push_back(key); }
    // The BIOS key test (int 16h AH=01h); the key stays in the buffer.
    bool Test();
    std::deque<uint16_t> buffer;
    uint64_t tests = 0;                           // key tests made so far
    std::function<void(uint64_t test)> onTest;    // called before each test answers
};

// DOS files over the host file system, relative to `directory`.
class DosFiles {
public:
    std::filesystem::path directory = ".";
    // Each returns 0 or a DOS error number.
    uint16_t Open(const std::string& name, uint16_t& handle);
    uint16_t Seek(uint16_t handle, uint32_t position);
    uint16_t Read(uint16_t handle, void* buffer, uint16_t count, uint16_t& got);
    uint16_t Size(uint16_t handle, uint32_t& size);
    uint16_t Close(uint16_t handle);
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
};

// The machine the platform functions act on.
void Attach(Machine& machine);
Machine& Current();

}  // namespace host
