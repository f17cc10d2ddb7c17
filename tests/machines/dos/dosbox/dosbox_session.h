// One headless DOSBox session per test: a fresh folder mounted as C:, our DOS
// helpers in it, a batch file of the test's lines, run with a timeout.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace dosbox {

// DOSBox's speed in cycles per millisecond: its default real-mode speed, and
// a faster machine for the long runs.
constexpr int DefaultCycles = 3000;
constexpr int FastCycles = 40000;

// What the STATE helper records.
struct MachineState {
    std::array<uint32_t, 256> vectors;  // segment << 16 | offset
    int videoMode;
    int freeParagraphs;  // the largest block DOS can give
    int highestTimerCount;  // read from PIT channel 0 over two clock ticks
};

// Each run's sound: none, or DOSBox's mixer at CaptureRate, captured by
// DOSBox itself on the emulated clock from the start of the batch file.
constexpr int CaptureRate = 44100;

struct SessionOptions {
    int cycles = DefaultCycles;
    bool unprivileged = false;  // DOSBox run as user nobody, so file permissions hold
    bool soundCard = true;      // a Sound Blaster 16 at 220h
    bool captureAudio = false;  // into AudioCapture()
    std::chrono::seconds timeout{120};
};

class Session {
public:
    // The session's folders are named after the running test and emptied.
    Session();

    // Copies a host file into the folder, at `name` (upper case, may hold a
    // subfolder: "NOPIC/INTRO.EXE").
    void AddFile(const std::filesystem::path& from, const std::string& name);
    // A line of the batch file; the helpers are on the PATH.
    void Line(const std::string& line);
    // Lines that write the exit code of the program run last into `file`.
    void SaveExitCode(const std::string& file);

    ::testing::AssertionResult Run(const SessionOptions& options = {});

    // What the run left on drive C:; nullopt when the file is missing.
    std::optional<std::string> Text(const std::string& file) const;
    std::optional<std::vector<uint8_t>> Bytes(const std::string& file) const;
    std::optional<int> ExitCode(const std::string& file) const;
    std::optional<MachineState> State(const std::string& file) const;
    // What DOSBox played, as mono samples in -1..1 at CaptureRate.
    std::vector<double> AudioCapture() const;

    const std::filesystem::path root;    // config, log, DOSBox's home
    const std::filesystem::path folder;  // drive C:

private:
    std::vector<std::string> lines_;
};

// Whether a program run between the STATE files `before` and `after` left
// the machine as it found it: text mode 3, every interrupt vector as it was
// (but 43h, the video BIOS's graphics font, which belongs to the mode), as
// much free DOS memory, and the timer at its standard rate.
::testing::AssertionResult LeftAsFound(const Session& session, const std::string& before, const std::string& after);

// Whether the DOS clock kept time over a run of a hooked helper (FRAMES,
// CTRLCAT, ...), whose CLOCK.BIN file the batch renamed `clock`: the BIOS
// ticks counted within 2 of the emulated time the run took, as the
// real-time clock's periodic interrupt measured it.
::testing::AssertionResult ClockAgrees(const Session& session, const std::string& clock);

// Whether DOSBox can be run at all (the tests skip without it).
bool Installed();

}  // namespace dosbox
