#include "machines/linux/host_program.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "intro/intro.h"
#include "machines/linux/drive.h"
#include "machines/pc/machine.h"
#include "machines/linux/clocked_audio.h"
#include "machines/linux/command_line.h"
#include "machines/linux/front_end.h"
#include "machines/linux/screenshot.h"
#include "machines/linux/sdl_audio.h"
#include "machines/linux/terminal.h"
#include "machines/linux/video_recorder.h"
#include "machines/linux/wav_file.h"
#include "machines/linux/window.h"
#include "machines/pc/runtime.h"
#include "machines/pc/signals.h"

namespace host {
namespace {

// The front end a run asks for; without one, the window where a display
// exists, else the terminal where standard input and output are one, else
// none: nothing could show the intro or end it.
std::optional<FrontEndChoice> Resolve(FrontEndChoice choice) {
    if (choice != FrontEndChoice::Automatic) return choice;
    if (DisplayAvailable()) return FrontEndChoice::Window;
    if (::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO)) return FrontEndChoice::Terminal;
    return std::nullopt;
}

std::unique_ptr<Clock> ClockFor(FrontEndChoice choice) {
    if (choice == FrontEndChoice::Headless) return std::make_unique<VirtualClock>();
    return std::make_unique<RealClock>();
}

// A key into the BIOS buffer once `frames` frames have been shown (0: at once).
void PressKeyAfter(Machine& machine, uint64_t frames) {
    if (frames == 0) machine.keyboard.Push(Keyboard::Space);
    machine.vga.onRetrace = [&machine, frames](uint64_t shown) {
        if (shown == frames) machine.keyboard.Push(Keyboard::Space);
    };
}

// The audio path, apart from the front end: a WAV file when asked for, SDL2
// audio for the window and the terminal, nothing headless. The file and
// headless runs render in step with the machine's clock.
std::unique_ptr<AudioOutput> AudioFor(const Options& options, Machine& machine, WavFile* recording) {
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
        machine.player.Stop();
        machine.player.output = nullptr;
    }
};

bool SaveScreenshot(const Vga& vga, const std::string& path) {
    const char* problem = !vga.hasShownFrame                  ? "no frame was shown in mode 13h for"
                          : !WriteScreenshot(vga.shown, path) ? "cannot write"
                                                              : nullptr;
    if (problem) std::fprintf(stderr, "dorvane: %s %s\n", problem, path.c_str());
    return !problem;
}

// Hands every frame shown to `recorder` too.
void Record(Machine& machine, VideoRecorder& recorder) {
    machine.vga.onFrame = [present = std::move(machine.vga.onFrame), &recorder](const ShownFrame& frame) {
        if (present) present(frame);
        recorder.Add(frame);
    };
}

int RunMachine(const Options& options) {
    InstallSignalHandlers();
    const std::optional<FrontEndChoice> resolved = Resolve(options.frontEnd);
    if (!resolved) {
        std::fprintf(stderr, "dorvane: no display and no terminal to show the intro on: use --headless "
                             "--key-after-frames N\n");
        return UnavailableExitCode;
    }
    const FrontEndChoice choice = *resolved;
    Machine machine(ClockFor(choice), options.soundCard ? SoundCard::Present : SoundCard::Absent);
    std::unique_ptr<FrontEnd> frontEnd;
    try {
        if (choice == FrontEndChoice::Window) {
            auto window = std::make_unique<Window>(*machine.clock);
            if (options.vsync) machine.vga.SetRefreshRate(window->DisplayRefreshRate());
            frontEnd = std::move(window);
        } else if (choice == FrontEndChoice::Terminal) {
            frontEnd = std::make_unique<Terminal>();
        }
    } catch (const std::runtime_error& error) {
        std::fprintf(stderr, "dorvane: %s\n", error.what());
        return UnavailableExitCode;
    }
    const std::vector<std::filesystem::path> looked =
        options.drive.empty() ? DriveCandidates() : std::vector<std::filesystem::path>{options.drive};
    machine.files.directory = ChooseDrive(looked);
    machine.player.volume = options.volume;
    std::optional<WavFile> recording;
    if (!options.recordAudio.empty()) recording.emplace(options.recordAudio);
    std::unique_ptr<AudioOutput> audio = AudioFor(options, machine, recording ? &*recording : nullptr);
    machine.player.output = audio.get();
    if (frontEnd) Connect(machine, *frontEnd);
    std::unique_ptr<VideoRecorder> recorder;
    if (!options.recordVideo.empty()) {
        recorder = StartVideoRecording(options.recordVideo);
        Record(machine, *recorder);
    }
    if (options.keyAfterFrames) PressKeyAfter(machine, *options.keyAfterFrames);
    Attach(machine);
    int code = 0;
    {
        const MusicStoppedFirst stopper{machine};
        try {
            RunIntro();
        } catch (const ProgramExit& exit) {
            code = exit.code;
        }
    }
    const auto* speakers = dynamic_cast<const SdlAudio*>(audio.get());
    const std::string silence = speakers ? speakers->Problem() : "";
    audio.reset();
    frontEnd.reset();  // the terminal is ours again before the program's output
    WriteStandardOutput(machine.output);
    if (code == DosFiles::NotFound && !HoldsProgram(machine.files.directory))
        std::fprintf(stderr, "%s\n", MissingProgramHint(looked).c_str());
    if (!silence.empty()) std::fprintf(stderr, "dorvane: no audio device (%s); the intro ran silent\n", silence.c_str());
    if (recording && !recording->Finish()) {
        std::fprintf(stderr, "dorvane: cannot write the audio recording %s\n", options.recordAudio.c_str());
        if (code == 0) code = OutputFileExitCode;
    }
    if (recorder && !recorder->Finish(machine.vga.FramePeriodNow())) {
        std::fprintf(stderr, "dorvane: cannot write the video %s\n", options.recordVideo.c_str());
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
    if (parsed.options.help || parsed.options.version) {
        std::fputs((parsed.options.help ? Usage() : Version()).c_str(), stdout);
        return 0;
    }
    const Options& options = parsed.options;
    const std::pair<const std::string&, const char*> outputs[] = {
        {options.screenshot, "screenshot"}, {options.recordAudio, "audio recording"}, {options.recordVideo, "video"}};
    for (const auto& [path, what] : outputs) {
        if (!path.empty() && !CanWrite(path)) {
            std::fprintf(stderr, "dorvane: cannot write the %s %s\n", what, path.c_str());
            return UsageExitCode;
        }
    }
    std::error_code error;
    if (!options.drive.empty() && !std::filesystem::is_directory(options.drive, error)) {
        std::fprintf(stderr, "dorvane: --drive %s is no folder\n", options.drive.c_str());
        return UsageExitCode;
    }
    return RunMachine(parsed.options);
}

}  // namespace host
