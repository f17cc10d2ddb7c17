#include "machines/linux/host_program.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "intro/machine.h"
#include "machines/linux/clocked_audio.h"
#include "machines/linux/command_line.h"
#include "machines/linux/drive.h"
#include "machines/linux/engine_player.h"
#include "machines/linux/movie_module.h"
#include "machines/linux/output_file.h"
#include "machines/linux/program_front_end.h"
#include "machines/linux/progress_bar.h"
#include "machines/linux/screenshot.h"
#include "machines/linux/sdl_audio.h"
#include "machines/linux/signals.h"
#include "machines/linux/standard_output.h"
#include "machines/linux/terminal.h"
#include "machines/linux/video_recorder.h"
#include "machines/linux/wav_file.h"
#include "machines/linux/window.h"
#include "machines/pc/virtual_pc.h"

namespace host {
namespace {

// The front end a run asks for; without one, the window where a display
// exists, else the terminal where standard input and output are one, else
// none: nothing could show the intro or end it.
std::optional<FrontEndChoice> Resolve(FrontEndChoice choice) {
    // An explicit choice is passed on untested; whether it can start shows later, in ViewFor.
    if (choice != FrontEndChoice::Automatic) return choice;
    if (DisplayAvailable()) return FrontEndChoice::Window;
    // Both must be terminals: with output piped into a file, the result is none even though keys
    // could still be read.
    if (::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO)) return FrontEndChoice::Terminal;
    return std::nullopt;
}

// Expects a resolved choice: Automatic would get the real clock here.
std::unique_ptr<pc::Clock> ClockFor(FrontEndChoice choice) {
    if (choice == FrontEndChoice::Headless) return std::make_unique<pc::VirtualClock>();
    return std::make_unique<pc::RealClock>();
}

// The view a run shows the intro in: none headless. Throws
// std::runtime_error when it cannot start.
std::unique_ptr<View> ViewFor(FrontEndChoice choice, pc::Machine& machine, bool vsync) {
    if (choice == FrontEndChoice::Window) {
        auto window = std::make_unique<Window>(machine.Time());
        if (vsync) machine.FollowRefreshRate(window->DisplayRefreshRate());
        return window;
    }
    if (choice == FrontEndChoice::Terminal) return std::make_unique<Terminal>();
    return nullptr;
}

// The music's way out: into the recordings when asked for (a WAV file, a
// video), SDL2 audio for the window and the terminal, nowhere headless. The
// recordings and headless runs render in step with the machine's clock.
struct MusicOutput {
    std::unique_ptr<ClockedAudio> clocked;
    std::unique_ptr<SdlAudio> speakers;
    AudioOutput* Output() const { return clocked ? static_cast<AudioOutput*>(clocked.get()) : speakers.get(); }
};

MusicOutput MusicOutputFor(const Options& options, const pc::Clock& clock, ClockedAudio::Sink recordings) {
    if (recordings || options.frontEnd == FrontEndChoice::Headless)
        return {std::make_unique<ClockedAudio>(clock, std::move(recordings)), nullptr};
    return {nullptr, std::make_unique<SdlAudio>()};
}

bool SaveScreenshot(const pc::Machine& machine, OutputFile& file, const std::string& path) {
    const pc::ShownFrame* frame = machine.LastShown();
    if (!frame) file.Abandon("no frame was shown in mode 13h");
    else if (WriteScreenshot(*frame, file)) return true;
    std::fprintf(stderr, "dorvane: cannot write the screenshot %s: %s\n", path.c_str(), file.Problem().c_str());
    return false;
}

// What the intro reads: no output may be one of these.
std::array<std::filesystem::path, 2> IntroFiles(const std::filesystem::path& drive) {
    return {pc::HostPath(drive, ExecutableFileName), pc::HostPath(drive, ModuleFileName)};
}

// `drive` is the first of the folders `looked` in that holds dorvane.exe.
int RunMachine(const Options& options, const std::filesystem::path& drive,
               const std::vector<std::filesystem::path>& looked) {
    InstallSignalHandlers();
    const std::optional<FrontEndChoice> resolved = Resolve(options.frontEnd);
    if (!resolved) {
        std::fprintf(stderr, "dorvane: no display and no terminal to show the intro on: use --headless "
                             "--key-after-frames N\n");
        return UnavailableExitCode;
    }
    const FrontEndChoice choice = *resolved;
    std::unique_ptr<pc::Clock> clock = ClockFor(choice);
    // Every output's file is made now, in its target's folder, and put in place at the end.
    std::optional<OutputFile> screenshot;
    if (!options.screenshot.empty()) screenshot.emplace(options.screenshot);
    std::optional<WavFile> recording;
    if (!options.recordAudio.empty()) recording.emplace(options.recordAudio);
    std::unique_ptr<VideoRecorder> recorder;  // made once the machine's frame rate is known
    ClockedAudio::Sink recordings;
    if (recording || IsMovieFileName(options.recordVideo))
        recordings = [&recording, &recorder](const uint8_t* samples, size_t count, AudioFormat format, double time) {
            if (recording) recording->Append(samples, count, format);
            if (recorder) recorder->AddMusic(samples, count, format, time);
        };
    MusicOutput audio = MusicOutputFor(options, *clock, std::move(recordings));
    // After the audio, so that on any way out the machine and its music go first.
    auto player = std::make_unique<EnginePlayer>(audio.Output());
    player->SetLoudness(options.volume);
    player->SetSmooth(options.smoothSound);
    pc::Machine machine(std::move(clock), options.soundCard ? pc::SoundCard::Present : pc::SoundCard::Absent,
                        std::move(player));
    std::unique_ptr<View> view;
    try {
        view = ViewFor(choice, machine, options.vsync);
    } catch (const std::runtime_error& error) {
        std::fprintf(stderr, "dorvane: %s\n", error.what());
        return UnavailableExitCode;
    }
    machine.SetDrive(drive);
    if (!options.recordVideo.empty())
        recorder = StartVideoRecording(options.recordVideo, {options.videoWidth, options.videoHeight,
                                                             1 / machine.FramePeriod(), machine.Time().Now()});
    // Lines for standard error: at once, or once the terminal is ours again.
    std::vector<std::string> later;
    const auto say = [&](const std::string& line) {
        if (choice == FrontEndChoice::Terminal) later.push_back(line);
        else std::fprintf(stderr, "dorvane: %s\n", line.c_str());
    };
    // A headless recording shows how far it is, up to the key's frame.
    std::optional<ProgressBar> progress;
    if (choice == FrontEndChoice::Headless && (recorder || recording)) progress.emplace(*options.keyAfterFrames);
    // The window's key records what it shows, with what the speakers play.
    std::optional<KeyRecording> keyRecording;
    if (choice == FrontEndChoice::Window) keyRecording.emplace(1 / machine.FramePeriod(), audio.speakers.get(), say);
    ProgramFrontEnd frontEnd(view.get(), audio.clocked.get(), recorder.get(), options.keyAfterFrames, say,
                             progress ? &*progress : nullptr, keyRecording ? &*keyRecording : nullptr);
    machine.Connect(frontEnd);
    int code = machine.Run(RunIntro);
    progress.reset();
    keyRecording.reset();  // its music tap goes before the speakers
    machine.Player().Stop();  // the music stops before the audio goes
    const std::string silence = audio.speakers ? audio.speakers->Problem() : "";
    audio = {};
    view.reset();  // the terminal is ours again before the program's output
    WriteStandardOutput(machine.Output());
    for (const std::string& line : later) std::fprintf(stderr, "dorvane: %s\n", line.c_str());
    if (code == pc::DosFiles::NotFound && !HoldsProgram(machine.Drive()))
        std::fprintf(stderr, "%s\n", MissingProgramHint(looked).c_str());
    if (!silence.empty()) std::fprintf(stderr, "dorvane: no audio device (%s); the intro ran silent\n", silence.c_str());
    if (recording && !recording->Finish()) {
        std::fprintf(stderr, "dorvane: cannot write the audio recording %s: %s\n", options.recordAudio.c_str(),
                     recording->Problem().c_str());
        if (code == 0) code = OutputFileExitCode;
    } else if (recording && recording->Full()) {
        std::fprintf(stderr, "dorvane: the audio recording %s stopped at WAV's 4 GiB limit; it holds the music up to there\n",
                     options.recordAudio.c_str());
        if (code == 0) code = OutputFileExitCode;
    }
    if (recorder && !recorder->Finish(machine.FramePeriod())) {
        const std::string& why = recorder->Problem();
        std::fprintf(stderr, "dorvane: cannot write the video %s%s%s\n", options.recordVideo.c_str(),
                     why.empty() ? "" : ": ", why.c_str());
        if (code == 0) code = OutputFileExitCode;
    }
    if (screenshot && !SaveScreenshot(machine, *screenshot, options.screenshot))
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
        errno = 0;
        std::fputs((parsed.options.help ? Usage() : Version()).c_str(), stdout);
        if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
        std::fprintf(stderr, "dorvane: cannot write to standard output: %s\n",
                     errno ? std::strerror(errno) : "a write failed");
        return OutputFileExitCode;
    }
    const Options& options = parsed.options;
    std::error_code error;
    if (!options.drive.empty() && !std::filesystem::is_directory(options.drive, error)) {
        std::fprintf(stderr, "dorvane: --drive %s is no folder\n", options.drive.c_str());
        return UsageExitCode;
    }
    const std::vector<std::filesystem::path> looked =
        options.drive.empty() ? DriveCandidates() : std::vector<std::filesystem::path>{options.drive};
    const std::filesystem::path drive = ChooseDrive(looked);
    const std::pair<const std::string&, const char*> outputs[] = {
        {options.screenshot, "screenshot"}, {options.recordAudio, "audio recording"}, {options.recordVideo, "video"}};
    for (const auto& [path, what] : outputs) {
        const std::string refusal = path.empty() ? "" : RefusedTarget(path, IntroFiles(drive));
        if (!refusal.empty()) {
            std::fprintf(stderr, "dorvane: cannot write the %s %s: %s\n", what, path.c_str(), refusal.c_str());
            return UsageExitCode;
        }
    }
    if (IsMovieFileName(options.recordVideo) && !MovieModuleProblem().empty()) {
        std::fprintf(stderr, "dorvane: cannot record the video %s: %s\n", options.recordVideo.c_str(),
                     MovieModuleProblem().c_str());
        return UnavailableExitCode;
    }
    return RunMachine(options, drive, looked);
}

}  // namespace host
