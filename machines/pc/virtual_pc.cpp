/*
 * Wires a PC's devices together and runs a program on them until it returns or throws ProgramExit.
 * Reads of the status port drive the run: each may sleep until the next retrace edge, and when a
 * frame has begun it goes to the front end, whose keys and stop request are then taken. Starting
 * music reads the module through the DOS files, loads it into memory of a limited size and passes
 * it to the player; a refusal goes to the front end as a line of text.
 */
#include "machines/pc/virtual_pc.h"

#include "hardware/exe_header.h"
#include "intro/machine.h"

#include "machines/pc/engine_module.h"
#include "machines/pc/module_file.h"
#include "machines/pc/music_refusal.h"
#include "machines/pc/program_memory.h"
#include "machines/pc/runtime.h"

namespace pc {

Machine::Machine(std::unique_ptr<Clock> clock, SoundCard card, std::unique_ptr<ModulePlayer> player)
    : Machine(std::move(clock), card, std::move(player), std::make_unique<IoBus>(), std::make_unique<DosFiles>()) {}

// The owning pointers are declared ahead of the references to what they own, so bus and files bind
// to live objects and vga can map its ports on the bus while it is built.
Machine::Machine(std::unique_ptr<Clock> clock_, SoundCard card, std::unique_ptr<ModulePlayer> player,
                 std::unique_ptr<IoBus> bus_, std::unique_ptr<DosFiles> files_)
    : ownBus_(std::move(bus_)),
      ownFiles_(std::move(files_)),
      clock(std::move(clock_)),
      bus(*ownBus_),
      vga(memory, bus),
      files(*ownFiles_),
      player_(std::move(player)) {
    InstallRom(memory);
    bus.Map(vga::InputStatusPort, [this] { return ReadInputStatus(); }, nullptr);
    if (card == SoundCard::Present) dsp.emplace(bus);
}

int Machine::Run(void (&entry)()) {
    Attach(*this);
    try {
        entry();
    } catch (const ProgramExit& exit) {
        return exit.code;
    }
    // An entry that returns without calling Exit counts as exit code 0.
    return 0;
}

// The one place where machine time passes, so the front end hears of it
// here: the music due, the frame begun, the keys pressed, a stop.
uint8_t Machine::ReadInputStatus() {
    const Vga::StatusRead read = vga.ReadStatus(clock->Now());
    if (read.waits) {
        clock->SleepUntil(read.waitUntil);
        frontEnd_->SamplesDue(clock->Now());
    }
    if (read.framesBegun) {
        frontEnd_->ShowFrame(vga.ShowFrame(), vga.FramesShown());
        while (const std::optional<uint16_t> key = frontEnd_->NextKey()) keyboard.Push(*key);
        // Exit throws, so after a stop this status read does not return to the program.
        if (const std::optional<uint8_t> code = frontEnd_->StopRequested()) Exit(*code);
    }
    return read.value;
}

uint16_t Machine::StartMusic(const std::string& moduleName, uint16_t rate) {
    if (player_->IsPlaying()) return PlayerAlreadyPlaying;
    // File, song and module memory sit in one heap object, so they stay in place when ownership
    // moves to the player.
    auto module = std::make_unique<PlacedModule>();
    std::string problem;
    uint16_t status = ReadModule(files, moduleName, module->file, module->fileBytes, problem);
    if (status == PlayerPlaying) {
        const uint32_t memoryBytes = ModuleMemory();
        module->memory.resize(memoryBytes);
        const ModuleLoad load =
            LoadModule(module->file.data(), module->fileBytes, module->song, module->memory.data(), memoryBytes);
        status = load.status;
        if (status != PlayerPlaying) problem = MusicProblem(load, module->file);
    }
    if (status != PlayerPlaying) {
        frontEnd_->MusicRefused(MusicRefusalLine(moduleName, problem));
        return status;
    }
    return player_->Start(std::move(module), rate);
}

// What DOS leaves the intro's module player: what it leaves the program
// the intro's executable holds.
uint32_t Machine::ModuleMemory() {
    std::vector<uint8_t> header(mz::FieldBytes);
    uint16_t handle = 0, got = 0;
    if (files.Open(ExecutableFileName, handle) != 0) return ModuleMemoryBytes(0);
    if (files.Read(handle, header.data(), static_cast<uint16_t>(header.size()), got) != 0) got = 0;
    files.Close(handle);
    // Only the bytes read count: a failed read leaves an empty header.
    header.resize(got);
    return ModuleMemoryBytes(ProgramParagraphs(header));
}

void Machine::Exit(uint8_t code) {
    if (player_->IsPlaying()) player_->Stop();
    throw ProgramExit{code};
}

void Machine::RunTimeError(uint8_t number, const void* address) {
    vga.SetRefresh(true);
    vga.SetMode(vga::TextMode);
    // The report has to be stored before Exit, which throws.
    output_ += RunTimeErrorReport(number, address);
    Exit(number);
}

}  // namespace pc
