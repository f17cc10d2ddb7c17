// The virtual PC for tests: its devices in reach, a bus that records the
// port accesses a test asks for, and DOS files that call back before each
// read answers (a test makes loading misbehave there).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "machines/pc/virtual_pc.h"

// One port access, as the recorder keeps it.
struct PortAccess {
    enum Kind : uint8_t { In, Out } kind;
    uint16_t port;
    uint8_t value;
    bool operator==(const PortAccess&) const = default;
};

class RecordingBus : public pc::IoBus {
public:
    // Every access from now on, until Record(false).
    void Record(bool on) { recording_ = on; }
    const std::vector<PortAccess>& Recorded() const { return recorded_; }

    uint8_t In(uint16_t port) override {
        const uint8_t value = IoBus::In(port);
        if (recording_) recorded_.push_back({PortAccess::In, port, value});
        return value;
    }
    void Out(uint16_t port, uint8_t value) override {
        if (recording_) recorded_.push_back({PortAccess::Out, port, value});
        IoBus::Out(port, value);
    }

private:
    std::vector<PortAccess> recorded_;
    bool recording_ = false;
};

struct ObservedDosFiles : pc::DosFiles {
    std::function<void(uint16_t handle)> onRead;  // called before each read answers

    uint16_t Read(uint16_t handle, void* buffer, uint16_t count, uint16_t& got) override {
        if (onRead) onRead(handle);
        return DosFiles::Read(handle, buffer, count, got);
    }
};

class OpenMachine : public pc::Machine {
public:
    OpenMachine(std::unique_ptr<pc::Clock> clock, pc::SoundCard card, std::unique_ptr<pc::ModulePlayer> player)
        : OpenMachine(std::move(clock), card, std::move(player), new RecordingBus, new ObservedDosFiles) {}

    using Machine::clock;
    using Machine::dsp;
    using Machine::keyboard;
    using Machine::memory;
    using Machine::vga;
    RecordingBus& bus;
    ObservedDosFiles& files;

private:
    OpenMachine(std::unique_ptr<pc::Clock> clock, pc::SoundCard card, std::unique_ptr<pc::ModulePlayer> player,
                RecordingBus* bus_, ObservedDosFiles* files_)
        : Machine(std::move(clock), card, std::move(player), std::unique_ptr<pc::IoBus>(bus_),
                  std::unique_ptr<pc::DosFiles>(files_)),
          bus(*bus_),
          files(*files_) {}
};
