// The virtual PC behind the host build of the intro: its devices put
// together as plain objects that the host program and the tests drive and
// inspect. Each device reports what happens to it through its on... hooks.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "machines/pc/clock.h"
#include "machines/pc/dos_files.h"
#include "machines/pc/dsp.h"
#include "machines/pc/io_bus.h"
#include "machines/pc/keyboard.h"
#include "machines/pc/memory.h"
#include "machines/pc/module_player.h"
#include "machines/pc/vga.h"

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
