/*
 * Runs the intro on a virtual PC as a command-line program. RunHostProgram parses the arguments
 * and tries the output paths, then RunMachine builds the front end, clock and audio path that the
 * options call for, attaches the machine and runs the intro. The order of the ending matters: the
 * music stops, the audio path goes, then the front end, and only then is text written to the
 * terminal. The recording and the screenshot are finished last.
 */
#include "platform/host/program/host_program.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <stdexcept>

#include "core/intro.h"
#include "platform/host/ctrl_c.h"
#include "platform/host/machine.h"
#include "platform/host/program/clocked_audio.h"
#include "platform/host/program/command_line.h"
#include "platform/host/program/front_end.h"
#include "platform/host/program/screenshot.h"
#include "platform/host/program/sdl_audio.h"
#include "platform/host/program/terminal.h"
#include "platform/host/program/wav_file.h"
#include "platform/host/program/window.h"
#include "platform/host/runtime.h"

namespace host {
namespace {

std::unique_ptr<FrontEnd> StartFrontEnd(FrontEndChoice choice) {
    // Automatic is settled first, so the tests below see a definite choice; Headless matches
    // neither and ends as null.
    if (choice == FrontEndChoice::Automatic)
        choice = DisplayAvailable() ? FrontEndChoice::Window : FrontEndChoice::Terminal;
    if (choice == FrontEndChoice::Window) return std::make_unique<Window>();
    if (choice == FrontEndChoice::Terminal) return std::make_unique<Terminal>();
    return nullptr;  // headless
}

std::unique_ptr<Clock> ClockFor(FrontEndChoice choice) {
    // This sees the choice as the user gave it, since StartFrontEnd resolves Automatic in its own
    // copy. Automatic gets the real clock, which is right for both the window and the terminal.
    if (choice == FrontEndChoice::Headless) return std::make_unique<VirtualClock>();
    return std::make_unique<RealClock>();
}

// A key into the BIOS buffer once `frames` frames have been shown (0: at once).
void PressKeyAfter(Machine& machine, uint64_t frames) {
    if (frames == 0) machine.keyboard.Push(Keyboard::Space);
    machine.vga.onRetrace = [&machine, frames](uint64_t shown) {
        // An equality, so the key goes in once and not again at each later frame. The hook holds a
        // reference to the machine and replaces any earlier onRetrace.
        if (shown == frames) machine.keyboard.Push(Keyboard::Space);
    };
}

// The audio path, apart from the front end: a WAV file when asked for, SDL2
// audio for the window and the terminal, nothing headless. The file and
// headless runs render in step with the machine's clock.
std::unique_ptr<AudioOutput> AudioFor(const Options& options, Machine& machine, WavFile* recording) {
    // A recording takes precedence over the front end: a run with a window that records sends
    // nothing to SDL audio.
    if (recording)
        return std::make_unique<ClockedAudio>(*machine.clock,
                                              [recording](const int16_t* samples, size_t frames, uint16_t rate) {
                                                  recording->Append(samples, frames, rate);
                                              });
    if (options.frontEnd == FrontEndChoice::Headless) return std::make_unique<ClockedAudio>(*machine.clock, nullptr);
    return std::make_unique<SdlAudio>();
}

// Stops the music before the audio path goes, whichever way the run ends.
struct MusicStoppedFirst {
    Machine& machine;
    ~MusicStoppedFirst() {
        // Stop still needs the output pointer to halt the audio, so the pointer is cleared after
        // it. Clearing it keeps the player from holding the address of an object that RunMachine
        // is about to destroy.
        machine.player.Stop();
        machine.player.output = nullptr;
    }
};

bool SaveScreenshot(const Vga& vga, const std::string& path) {
    // The order counts: writing is tried only when there is a frame to write, and a null problem
    // means success.
    const char* problem = !vga.hasShownFrame                  ? "no frame was shown in mode 13h for"
                          : !WriteScreenshot(vga.shown, path) ? "cannot write"
                                                              : nullptr;
    if (problem) std::fprintf(stderr, "dorvane: %s %s\n", problem, path.c_str());
    return !problem;
}

int RunMachine(const Options& options) {
    std::unique_ptr<FrontEnd> frontEnd;
    try {
        // Started before the machine exists, so a front end that cannot open ends the run with
        // nothing to undo.
        frontEnd = StartFrontEnd(options.frontEnd);
    } catch (const std::runtime_error& error) {
        std::fprintf(stderr, "dorvane: %s\n", error.what());
        return UnavailableExitCode;
    }
    Machine machine(ClockFor(options.frontEnd), options.soundCard ? SoundCard::Present : SoundCard::Absent);
    std::optional<WavFile> recording;
    if (!options.recordAudio.empty()) recording.emplace(options.recordAudio);
    // Uses both the machine's clock and the recording, so it is declared after them and is
    // destroyed before them on every way out.
    std::unique_ptr<AudioOutput> audio = AudioFor(options, machine, recording ? &*recording : nullptr);
    machine.player.output = audio.get();
    if (frontEnd) Connect(machine, *frontEnd);
    // The option may be absent: a given 0 presses the key at once, while no value presses none.
    if (options.keyAfterFrames) PressKeyAfter(machine, *options.keyAfterFrames);
    Attach(machine);
    InstallCtrlCHandler();
    int code = 0;
    {
        // The inner block ends this object's life before audio.reset() below, and also when an
        // exception other than ProgramExit passes through.
        const MusicStoppedFirst stopper{machine};
        try {
            // The intro may simply return, which leaves the code at 0, or leave through the
            // exception that ExitProgram throws.
            RunIntro();
        } catch (const ProgramExit& exit) {
            code = exit.code;
        }
    }
    const auto* speakers = dynamic_cast<const SdlAudio*>(audio.get());
    // Fetched while the audio object still exists, but printed only after the front end has given
    // the terminal back.
    const std::string silence = speakers ? speakers->Problem() : "";
    audio.reset();
    frontEnd.reset();  // the terminal is ours again before the program's output
    std::fwrite(machine.output.data(), 1, machine.output.size(), stdout);
    std::fflush(stdout);
    if (!silence.empty()) std::fprintf(stderr, "dorvane: no audio device (%s); the intro ran silent\n", silence.c_str());
    if (recording && !recording->Finish()) {
        std::fprintf(stderr, "dorvane: cannot write the audio recording %s\n", options.recordAudio.c_str());
        // The intro's own exit code is kept when it is not 0; a failed output file shows only in
        // place of a 0.
        if (code == 0) code = OutputFileExitCode;
    }
    if (!options.screenshot.empty() && !SaveScreenshot(machine.vga, options.screenshot))
        return code != 0 ? code : OutputFileExitCode;
    return code;
}
}  // namespace

int RunHostProgram(std::span<const char* const> arguments) {
    const ParsedCommandLine parsed = ParseCommandLine(arguments);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "dorvane: %s (see dorvane --help)\n", parsed.error.c_str());
        return UsageExitCode;
    }
    if (parsed.options.help) {
        std::fputs(Usage().c_str(), stdout);
        return 0;
    }
    // Tried before the run, so a path that cannot be written is reported at once and not after the
    // whole intro has played.
    if (!parsed.options.screenshot.empty() && !CanWrite(parsed.options.screenshot)) {
        std::fprintf(stderr, "dorvane: cannot write the screenshot %s\n",
                     parsed.options.screenshot.c_str());
        return UsageExitCode;
    }
    if (!parsed.options.recordAudio.empty() && !CanWrite(parsed.options.recordAudio)) {
        std::fprintf(stderr, "dorvane: cannot write the audio recording %s\n",
                     parsed.options.recordAudio.c_str());
        return UsageExitCode;
    }
    return RunMachine(parsed.options);
}

}  // namespace host
