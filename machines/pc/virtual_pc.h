// The virtual PC behind the Linux program and the page: its devices put
// together as plain objects that programs and tests drive and inspect. The
// devices hold device state only; the machine meets its front end in one
// place, the retrace wait, where machine time passes.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "machines/pc/clock.h"
#include "machines/pc/dos_files.h"
#include "machines/pc/dsp.h"
#include "machines/pc/front_end.h"
#include "machines/pc/io_bus.h"
#include "machines/pc/keyboard.h"
#include "machines/pc/memory.h"
#include "machines/pc/module_player.h"
#include "machines/pc/vga.h"

namespace pc {

enum class SoundCard { Present, Absent };

class Machine {
public:
    Machine(std::unique_ptr<Clock> clock, SoundCard card, std::unique_ptr<ModulePlayer> player);
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    std::unique_ptr<Clock> clock;
    Memory memory;
    IoBus bus;
    Vga vga;
    Keyboard keyboard;
    DosFiles files;
    std::optional<Dsp> dsp;  // at the standard base when the machine has a Sound Blaster
    ModulePlayer& Player() { return *player_; }

    // Where frames, music and keys go from now on; none: nowhere.
    void Connect(FrontEnd& frontEnd) { frontEnd_ = &frontEnd; }
    // Runs the program that starts at `entry` (RunIntro) on this machine;
    // returns its exit code.
    int Run(void (&entry)());

    // The input status register: the retrace wait.
    uint8_t ReadInputStatus();
    // PlayerStart: the module read through DOS and checked, then played.
    uint16_t StartMusic(const std::string& moduleName, uint16_t rate);
    // Ends the program with `code` (thrown as ProgramExit); music that
    // plays stops first.
    [[noreturn]] void Exit(uint8_t code);
    // The run-time error report: refresh on, text mode, the report on
    // standard output, the error number as exit code.
    [[noreturn]] void RunTimeError(uint8_t number, const void* address);
    // What the program wrote to standard output.
    const std::string& Output() const { return output_; }

private:
    std::unique_ptr<ModulePlayer> player_;
    uint32_t ModuleMemory();
    FrontEnd unconnected_;
    FrontEnd* frontEnd_ = &unconnected_;
    std::string output_;
};

// The machine the intro's machine functions act on, until another is attached.
void Attach(Machine& machine);

}  // namespace pc
