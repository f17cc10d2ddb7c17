/*
 * Prepares a folder on the host, runs a batch file in it under a headless DOSBox through a shell
 * command, and turns the files left behind into values the tests can check. The constructor lays
 * out the folder, AddFile and Line fill it, and Run writes the batch and configuration and waits
 * for the emulator to end. Text, Bytes, ExitCode, State and AudioCapture read from disk at each
 * call, so they mean something only after Run. LeftAsFound and ClockAgrees judge the records that
 * the DOS helpers wrote during the run.
 */
#include "dosbox_session.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include "hardware/dsp_ports.h"

namespace dosbox {
namespace fs = std::filesystem;
namespace {

const fs::path HelperDirectory = DOS_HELPER_DIR;
constexpr const char* ExitCodeBatch = "EXITCODE.BAT";
constexpr const char* RunBatch = "RUN.BAT";
constexpr const char* FinishedMark = "FINISHED.TXT";
constexpr uint8_t GraphicsFontVector = 0x43;
constexpr int TextMode = 0x03;
constexpr int TimedOut = 124;  // timeout(1)'s status
// 1029 bytes: 256 vectors of 4 bytes, the video mode in 1, then free paragraphs and the highest
// timer count in 2 each. State() reads them in this order.
constexpr std::size_t StateFileBytes = 256 * 4 + 1 + 2 + 2;
// A standard timer (divisor 65536) counts through nearly all 16 bits.
constexpr int LowestStandardCount = 0x8000;
// The BIOS clock: 1193182 / 65536 ticks a second, 1800B0h a day.
constexpr double BiosTicksPerSecond = 1193182.0 / 65536;
constexpr uint32_t BiosTicksPerDay = 0x1800B0;
constexpr double PeriodicInterruptRate = 1024;  // of the hooked helpers' clock
constexpr double ClockTolerance = 2;            // BIOS ticks
// Three 32-bit numbers, low byte first: BIOS ticks before, ticks after, and periodic interrupts
// counted.
constexpr std::size_t ClockFileBytes = 3 * 4;
// DOSBox's own wave capture: started by its key (wave_capture_key.c) once
// the batch file has made the file CaptureAsked, into CaptureFolder.
constexpr const char* CaptureAsked = "CAPTURE.ON";
constexpr const char* CaptureFolder = "capture";
constexpr std::size_t WavHeaderBytes = 44;
constexpr std::size_t WavRateOffset = 24;

// Where the sessions live: in the build tree, unless other users cannot
// reach it there (the read-only case runs DOSBox as user nobody).
fs::path RunsDirectory() {
    const fs::path runs = DOSBOX_RUNS_DIR;
    // Checks only the parents, because the runs folder may not exist yet and the constructor opens
    // that one itself. One parent without the execute bit for others is enough to move the
    // sessions to the temporary directory, where the hash of the build path keeps build trees
    // apart. A parent that stat cannot read does not count.
    for (fs::path folder = runs.parent_path(); folder != folder.parent_path(); folder = folder.parent_path()) {
        struct stat info;
        if (stat(folder.c_str(), &info) == 0 && !(info.st_mode & S_IXOTH))
            return fs::temp_directory_path() / ("dorvane-dosbox-" + std::to_string(std::hash<std::string>{}(runs)));
    }
    return runs;
}

std::string CurrentTestName() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // Names of parameterised tests contain slashes. Left in, they would nest the session deeper,
    // and root.parent_path() would no longer be the runs folder. A test must be running, or there
    // is no test info to read.
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    for (char& c : name)
        if (c == '/') c = '_';
    return name;
}

void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::optional<std::string> ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A missing file gives nullopt but an empty one gives "", so a test can tell a program that
    // printed nothing from one whose output file was never made.
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string DosLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    return text;
}

// EXITCODE file: "if errorlevel N" (exit code N or more) from 255 down; the
// first that holds writes N into the file.
std::string ExitCodeChain() {
    std::vector<std::string> lines{"@echo off"};
    // Errorlevel 0 holds for every exit code, so the last test always jumps and control never
    // falls through into the labels. With exit code 200, the tests for 255 to 201 fail and the one
    // for 200 goes to c200.
    for (int code = 255; code >= 0; --code)
        lines.push_back("if errorlevel " + std::to_string(code) + " goto c" + std::to_string(code));
    for (int code = 255; code >= 0; --code) {
        lines.push_back(":c" + std::to_string(code));
        lines.push_back("echo " + std::to_string(code) + ">%1");
        lines.push_back("goto end");
    }
    lines.push_back(":end");
    return DosLines(lines);
}

// No sound device: DOSBox's mixer then runs on the emulated clock alone.
// The capture key is matched by its symbol, whatever the keyboard.
std::string Config(const fs::path& root, const fs::path& drive, const SessionOptions& options) {
    std::ostringstream config;
    // The batch is started with "call" so that control comes back to the "exit" line, which closes
    // DOSBox. The base port is written in hex, and the stream is then set back to decimal.
    config << "[cpu]\ncore=normal\ncycles=" << options.cycles << "\n"
           << "[dosbox]\ncaptures=" << (root / CaptureFolder).string() << "\n"
           << "[sdl]\nusescancodes=false\n"
           << "[mixer]\nnosound=true\nrate=" << CaptureRate << "\n"
           << "[midi]\nmpu401=none\nmididevice=none\n"
           << "[sblaster]\nsbtype=" << (options.soundCard ? "sb16" : "none") << "\nsbbase=" << std::hex << dsp::StandardBase << std::dec << "\n"
           << "[autoexec]\n"
           << "mount c \"" << drive.string() << "\"\n"
           << "c:\n"
           << "set PATH=C:\\;Z:\\\n"
           << "call C:\\" << RunBatch << "\n"
           << "exit\n";
    return config.str();
}

// Hands the session's folders to user nobody; false when that fails.
bool GiveToNobody(const fs::path& root) {
    const passwd* user = getpwnam("nobody");
    const group* users = getgrnam("nogroup");
    if (!user || !users) return false;
    // lchown changes a symbolic link itself, not the file it points to.
    auto give = [&](const fs::path& path) { return lchown(path.c_str(), user->pw_uid, users->gr_gid) == 0; };
    bool given = give(root);
    // give() stands first so that it runs for each entry even after an earlier one has failed.
    for (const auto& entry : fs::recursive_directory_iterator(root)) given = give(entry.path()) && given;
    return given;
}

std::string Quoted(const fs::path& path) {
    std::string quoted = "'";
    quoted += path.string();
    return quoted += "'";
}

// Vectors that differ between two states, as "1Bh 23h ...".
std::string ChangedVectors(const MachineState& before, const MachineState& after) {
    std::string changed;
    for (int vector = 0; vector < 256; ++vector) {
        if (vector == GraphicsFontVector || before.vectors[vector] == after.vectors[vector]) continue;
        // Room for a space, two hex digits, "h" and the closing zero.
        char name[8];
        std::snprintf(name, sizeof name, "%s%02Xh", changed.empty() ? "" : " ", vector);
        changed += name;
    }
    return changed;
}
}  // namespace

bool Installed() { return std::system("command -v dosbox >/dev/null 2>&1") == 0; }

::testing::AssertionResult LeftAsFound(const Session& session, const std::string& before, const std::string& after) {
    const auto first = session.State(before);
    const auto last = session.State(after);
    if (!first || !last) return ::testing::AssertionFailure() << "no state in " << before << " or " << after;
    // Only the state after the run must be in text mode; a test may set another mode beforehand.
    if (last->videoMode != TextMode) return ::testing::AssertionFailure() << "video mode " << last->videoMode << " after the run";
    const std::string changed = ChangedVectors(*first, *last);
    if (!changed.empty()) return ::testing::AssertionFailure() << "vectors changed by the run: " << changed;
    if (last->freeParagraphs != first->freeParagraphs)
        return ::testing::AssertionFailure() << "free DOS memory " << first->freeParagraphs << " paragraphs before the run, "
                                             << last->freeParagraphs << " after";
    // A timer left at a fast rate shows up here: with a divisor of 99, for example, no count could
    // come near 8000h.
    if (first->highestTimerCount < LowestStandardCount || last->highestTimerCount < LowestStandardCount)
        return ::testing::AssertionFailure() << "timer counts up to " << first->highestTimerCount << " before the run, "
                                             << last->highestTimerCount << " after: not the standard rate";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ClockAgrees(const Session& session, const std::string& clock) {
    const auto bytes = session.Bytes(clock);
    if (!bytes || bytes->size() != ClockFileBytes) return ::testing::AssertionFailure() << "no clock record in " << clock;
    auto number = [&](int index) {
        uint32_t value = 0;
        // Goes from the highest byte down, so B0 00 18 00 becomes 1800B0h.
        for (int i = 3; i >= 0; --i) value = value << 8 | (*bytes)[index * 4 + i];
        return value;
    };
    const uint32_t before = number(0), after = number(1), periods = number(2);
    // Adding a day before subtracting keeps the unsigned difference from wrapping: from 1800A0h
    // before to 5 after gives 16 + 5 = 21 ticks. Runs of a day or more would not be told apart.
    const uint32_t ticks = (after + BiosTicksPerDay - before) % BiosTicksPerDay;  // across midnight too
    // 2048 periods are 2 s, or about 36.4 ticks, so a count from 35 to 38 passes.
    const double expected = periods / PeriodicInterruptRate * BiosTicksPerSecond;
    if (std::abs(ticks - expected) > ClockTolerance)
        return ::testing::AssertionFailure() << "the DOS clock counted " << ticks << " ticks over a run of "
                                             << periods / PeriodicInterruptRate << " s, which takes " << expected;
    return ::testing::AssertionSuccess();
}

// folder is built from root, so root must stay declared first in the class.
Session::Session() : root(RunsDirectory() / CurrentTestName()), folder(root / "C") {
    fs::remove_all(root);
    fs::create_directories(folder);
    fs::create_directories(root / "home");
    fs::permissions(root.parent_path(), fs::perms::others_exec, fs::perm_options::add);  // for user nobody
    for (const auto& helper : fs::directory_iterator(HelperDirectory)) {
        std::string name = helper.path().filename().string();
        // The cast to unsigned char is needed because toupper is undefined for negative values
        // other than EOF.
        for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        fs::copy_file(helper.path(), folder / name);
    }
    WriteText(folder / ExitCodeBatch, ExitCodeChain());
}

void Session::AddFile(const fs::path& from, const std::string& name) {
    const fs::path to = folder / name;
    fs::create_directories(to.parent_path());
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

void Session::Line(const std::string& line) { lines_.push_back(line); }

// Must come right after the program's line, since another program in between would replace the
// exit code. "call" lets the batch go on afterwards.
void Session::SaveExitCode(const std::string& file) { Line(std::string("call C:\\") + ExitCodeBatch + " C:\\" + file); }

::testing::AssertionResult Session::Run(const SessionOptions& options) {
    auto failure = [&](const std::string& what) {
        return ::testing::AssertionFailure() << what << "\n--- " << (folder / RunBatch).string() << "\n"
                                             << DosLines(lines_) << "--- " << (root / "dosbox.log").string() << "\n"
                                             << ReadText(root / "dosbox.log").value_or("(none)");
    };
    std::vector<std::string> batch{"@echo off"};
    if (options.captureAudio) batch.push_back(std::string("echo on>C:\\") + CaptureAsked);
    batch.insert(batch.end(), lines_.begin(), lines_.end());
    // Written last, so the mark exists only if the batch got past all of the test's lines.
    batch.push_back(std::string("echo done>C:\\") + FinishedMark);
    WriteText(folder / RunBatch, DosLines(batch));
    WriteText(root / "dosbox.conf", Config(root, folder, options));
    // Emptied before each run, because AudioCapture() joins whatever files it finds here.
    fs::remove_all(root / CaptureFolder);
    fs::create_directories(root / CaptureFolder);

    // Its own HOME keeps the user's DOSBox settings out of the run, and the dummy drivers remove
    // the need for a display or sound device. If DOSBox ignores the first signal at the timeout,
    // it is killed 5 seconds later.
    std::string command = "cd " + Quoted(root) + " && HOME=" + Quoted(root / "home") +
                          " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout -k 5 " +
                          std::to_string(options.timeout.count()) + " ";
    // Without root there are no rights to drop, and the run goes on as the current user. The
    // handover comes after the batch, configuration and capture folder are written, so it covers
    // them too.
    if (options.unprivileged && geteuid() == 0) {
        if (!GiveToNobody(root)) return failure("cannot hand the session's folders to user nobody");
        command += "setpriv --reuid=nobody --regid=nogroup --clear-groups ";
    }
    // env stands directly before dosbox, so the library is not preloaded into timeout or setpriv.
    if (options.captureAudio)
        command += "env LD_PRELOAD=" + Quoted(WAVE_CAPTURE_KEY) + " WAVE_CAPTURE_KEY_WHEN=" +
                   Quoted(folder / CaptureAsked) + " ";
    command += "dosbox -conf dosbox.conf -noconsole >dosbox.log 2>&1";

    const int status = std::system(command.c_str());
    const int exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (exitStatus == TimedOut)
        return failure("DOSBox did not finish within " + std::to_string(options.timeout.count()) + " s");
    if (exitStatus != 0) return failure("DOSBox failed, status " + std::to_string(exitStatus));
    // DOSBox can end with status 0 although the batch stopped early, so its status alone proves
    // too little.
    if (!fs::exists(folder / FinishedMark)) return failure("the batch file did not run to its end");
    return ::testing::AssertionSuccess();
}

std::optional<std::string> Session::Text(const std::string& file) const { return ReadText(folder / file); }

std::optional<std::vector<uint8_t>> Session::Bytes(const std::string& file) const {
    auto text = Text(file);
    if (!text) return std::nullopt;
    return std::vector<uint8_t>(text->begin(), text->end());
}

std::optional<int> Session::ExitCode(const std::string& file) const {
    auto text = Text(file);
    if (!text) return std::nullopt;
    try {
        // stoi stops at the line end, so "255\r\n" gives 255. Text with no leading number throws
        // and becomes nullopt.
        return std::stoi(*text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<MachineState> Session::State(const std::string& file) const {
    auto bytes = Bytes(file);
    // The exact size is required, so the reads below need no bounds checks of their own.
    if (!bytes || bytes->size() != StateFileBytes) return std::nullopt;
    const uint8_t* at = bytes->data();
    auto word = [&at] {
        const int value = at[0] | at[1] << 8;
        at += 2;
        return value;
    };
    MachineState state{};
    for (uint32_t& vector : state.vectors) {
        // The offset comes first in the file and needs a statement of its own, because each word()
        // call moves the pointer on. Bytes 53 FF 00 F0 give F000FF53h. The cast before the shift
        // keeps segments from 8000h up from overflowing an int.
        const uint32_t offset = word();
        vector = static_cast<uint32_t>(word()) << 16 | offset;
    }
    state.videoMode = *at++;
    state.freeParagraphs = word();
    state.highestTimerCount = word();
    return state;
}

std::vector<double> Session::AudioCapture() const {
    std::vector<double> mono;
    for (const auto& capture : fs::directory_iterator(root / CaptureFolder)) {
        const std::string wav = ReadText(capture.path()).value_or("");
        auto at = [&](std::size_t offset) { return static_cast<uint8_t>(wav[offset]); };
        // The size is tested first, so at() never reads past the end of a short file. Files that
        // are not RIFF or have another rate are skipped; 44100 is stored as 44 AC 00.
        if (wav.size() < WavHeaderBytes || !wav.starts_with("RIFF") ||
            (at(WavRateOffset) | at(WavRateOffset + 1) << 8 | at(WavRateOffset + 2) << 16) != CaptureRate)
            continue;
        // A frame is two 16-bit samples, left then right; an incomplete one at the end is dropped.
        for (std::size_t frame = WavHeaderBytes; frame + 4 <= wav.size(); frame += 4) {
            const auto left = static_cast<int16_t>(at(frame) | at(frame + 1) << 8);
            const auto right = static_cast<int16_t>(at(frame + 2) | at(frame + 3) << 8);
            // Dividing the sum by 65536 averages the channels and scales them in one step: 16384
            // in both gives 0.5, -32768 in both gives -1. Digital silence stays exactly 0.
            mono.push_back((left + right) / 65536.0);
        }
    }
    return mono;
}

}  // namespace dosbox
