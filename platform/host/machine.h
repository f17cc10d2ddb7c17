// The virtual PC behind the host build of the intro: its devices put
// together as plain objects that the host program and the tests drive and
// inspect. Each device reports what happens to it through its on... hooks.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/host/clock.h"
#include "platform/host/dos_files.h"
#include "platform/host/dsp.h"
#include "platform/host/io_bus.h"
#include "platform/host/keyboard.h"
#include "platform/host/memory.h"
#include "platform/host/module_player.h"
#include "platform/host/vga.h"

namespace host {

enum class SoundCard { Present, Absent };

class Machine {
public:
    explicit Machine(std::unique_ptr<Clock> clock, SoundCard card = SoundCard::Present);
    Machine();  // virtual clock, a sound card
    std::unique_ptr<Clock> clock;
    Memory memory;
    IoBus bus;
    Vga vga;
    Keyboard keyboard;
    DosFiles files;
    std::optional<Dsp> dsp;  // at 220h when the machine has a Sound Blaster
    ModulePlayer player;
    std::string output;  // what the program wrote to standard output
};

// The machine the platform functions act on.
void Attach(Machine& machine);
Machine& Current();

}  // namespace host
