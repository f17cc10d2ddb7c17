// The virtual PC behind the Linux program and the page: its devices put
// together as plain objects that programs and tests drive and inspect. The
// devices hold device state only; the machine meets its front end in one
// place, the retrace wait, where machine time passes.
#pragma once

#include <deque>
#include <filesystem>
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
    virtual ~Machine() = default;

    // Set-up, before the run: the host folder DOS sees as its current
    // directory, the retrace at another rate than the VGA's (a display's),
    // where frames, music and keys go (none: nowhere).
    void SetDrive(std::filesystem::path folder) { files.SetDirectory(std::move(folder)); }
    const std::filesystem::path& Drive() const { return files.Directory(); }
    void FollowRefreshRate(double hertz) { vga.SetRefreshRate(hertz); }
    void Connect(FrontEnd& frontEnd) { frontEnd_ = &frontEnd; }
    // The machine's time, which the front ends follow.
    Clock& Time() { return *clock; }
    ModulePlayer& Player() { return *player_; }

    // Runs the program that starts at `entry` (RunIntro) on this machine;
    // returns its exit code.
    int Run(void (&entry)());

    // What a run leaves: the output on standard output, the last frame
    // shown in mode 13h (none before one), a frame's length now, the keys
    // left in the BIOS buffer, and the memory (text mode's screen in it).
    const std::string& Output() const { return output_; }
    const ShownFrame* LastShown() const { return vga.LastShown(); }
    double FramePeriod() const { return vga.FramePeriodNow(); }
    const std::deque<uint16_t>& KeysLeft() const { return keyboard.Buffer(); }
    Memory& Ram() { return memory; }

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

protected:
    // A machine on a bus and DOS files of a subclass's (tests observe them).
    Machine(std::unique_ptr<Clock> clock, SoundCard card, std::unique_ptr<ModulePlayer> player,
            std::unique_ptr<IoBus> bus, std::unique_ptr<DosFiles> files);

private:
    std::unique_ptr<IoBus> ownBus_;
    std::unique_ptr<DosFiles> ownFiles_;

protected:
    std::unique_ptr<Clock> clock;
    Memory memory;
    IoBus& bus;
    Vga vga;
    Keyboard keyboard;
    DosFiles& files;
    std::optional<Dsp> dsp;  // at the standard base when the machine has a Sound Blaster

private:
    friend struct IntroMachine;  // the intro's functions, on the devices
    std::unique_ptr<ModulePlayer> player_;
    uint32_t ModuleMemory();
    FrontEnd unconnected_;
    FrontEnd* frontEnd_ = &unconnected_;
    std::string output_;
};

// The machine the intro's machine functions act on, until another is attached.
void Attach(Machine& machine);

}  // namespace pc
