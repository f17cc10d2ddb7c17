// dorvane.exe's music under DOS: what DOSBox plays against our engine's own
// render of the module, silence without a card or a module, and the timer,
// its vector, DOS memory and the DOS clock after runs that end every way.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "dosbox_test.h"
#include "player/engine_run.h"  // tests/player
#include "player/loudness.h"

namespace {

namespace fs = std::filesystem;

constexpr int MixRate = 12000;
// The DOS program plays at the timer's rate, 1193182 / 99 interrupts a
// second, and its engine mixes for that rate.
constexpr uint32_t PitClock = 1193182;
constexpr uint16_t Divisor = PitClock / MixRate;
constexpr double PlaybackRate = static_cast<double>(PitClock) / Divisor;
// Envelope windows of about 50 ms that span the same music in both.
constexpr size_t RenderWindow = 603;
const size_t CaptureWindow = static_cast<size_t>(std::lround(RenderWindow * dosbox::CaptureRate / PlaybackRate));
constexpr double MinEnvelopeCorrelation = 0.99;
constexpr double Audible = 0.01;  // RMS of a window with music in it
constexpr size_t AlignmentStep = dosbox::CaptureRate / 1000;

std::vector<uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Our engine's render of the module on the host at the DOS program's rate, as -1..1.
std::vector<double> HostRender(double seconds) {
    const std::vector<uint8_t> module = ReadBytes(TOLVU_MODULE);
    player_test::EngineRun run(module, player::MixRate{PitClock, Divisor});
    std::vector<double> signal;
    for (uint8_t sample : run.Render(static_cast<size_t>(seconds * PlaybackRate))) signal.push_back((sample - 128) / 128.0);
    return signal;
}

// The best correlation of the envelope of `played` with `reference` when
// `played` starts anywhere within a window of its first audible one.
double AlignedCorrelation(const std::vector<double>& played, const std::vector<double>& reference) {
    const auto coarse = player_test::LoudnessEnvelope(played, CaptureWindow);
    const auto audible = std::find_if(coarse.begin(), coarse.end(), [](double rms) { return rms > Audible; });
    if (audible == coarse.end()) return 0;
    const size_t first = static_cast<size_t>(audible - coarse.begin()) * CaptureWindow;
    double best = -1;
    for (size_t from = first > CaptureWindow ? first - CaptureWindow : 0; from < first + CaptureWindow;
         from += AlignmentStep) {
        const auto envelope = player_test::LoudnessEnvelope(std::span(played).subspan(from), CaptureWindow);
        // Up to where the music stopped.
        const auto last = std::find_if(envelope.rbegin(), envelope.rend(), [](double rms) { return rms > Audible; });
        best = std::max(best, player_test::Correlation(std::span(envelope.begin(), last.base()), reference));
    }
    return best;
}

double PeakOf(const std::vector<double>& signal) {
    double peak = 0;
    for (double sample : signal) peak = std::max(peak, std::abs(sample));
    return peak;
}

class DosMusic : public DosBoxTest {
protected:
    void AddModule() { session.AddFile(TOLVU_MODULE, "TOLVU.MOD"); }

    // The intro for `keyTests` x 8 frames between two STATE files.
    void RunIntro(int keyTests) {
        session.Line("STATE BEFORE.BIN");
        session.Line("FRAMES " + std::to_string(keyTests) + " DORVANE.EXE >OUT.TXT");
        session.SaveExitCode("CODE.TXT");
        session.Line("STATE AFTER.BIN");
    }

    void ExpectANormalEnd() {
        EXPECT_EQ(session.ExitCode("CODE.TXT"), 0);
        EXPECT_EQ(session.Text("OUT.TXT"), "");
        EXPECT_TRUE(dosbox::LeftAsFound(session, "BEFORE.BIN", "AFTER.BIN"));
        EXPECT_TRUE(dosbox::ClockAgrees(session, "CLOCK.BIN"));
    }
};

// With a Sound Blaster and the module, DOSBox plays what our engine renders
// on the host; afterwards the timer, vector 08h, DOS memory and the clock
// are as they were.
TEST_F(DosMusic, PlaysWhatOurEngineRendersAndGivesEverythingBack) {
    AddModule();
    RunIntro(60);
    ASSERT_TRUE(session.Run({.captureAudio = true}));
    ExpectANormalEnd();

    const auto rendered = player_test::LoudnessEnvelope(HostRender(60 * 8 / 70.0), RenderWindow);
    const double correlation = AlignedCorrelation(session.AudioCapture(), rendered);
    EXPECT_GE(correlation, MinEnvelopeCorrelation);
    RecordProperty("envelope_correlation", std::to_string(correlation));
}

// Without a card, or with a card but no module, the intro runs silently to
// the key and touches neither the timer nor DOS memory.
struct SilentCase {
    const char* name;
    bool soundCard, module;
};
void PrintTo(const SilentCase& silent, std::ostream* out) { *out << silent.name; }

class SilentIntro : public DosMusic, public ::testing::WithParamInterface<SilentCase> {};

TEST_P(SilentIntro, RunsToTheKeyAndLeavesTheTimerAlone) {
    if (GetParam().module) AddModule();
    RunIntro(10);
    ASSERT_TRUE(session.Run({.soundCard = GetParam().soundCard, .captureAudio = true}));
    ExpectANormalEnd();
    const auto capture = session.AudioCapture();
    EXPECT_GT(capture.size(), size_t{dosbox::CaptureRate}) << "no capture";
    EXPECT_EQ(PeakOf(capture), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Silent, SilentIntro,
                         ::testing::Values(SilentCase{"NoCard", false, true}, SilentCase{"NoModule", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Ctrl-C, Ctrl-Break and a run-time error while the music plays: each ends
// the intro with its code, the next batch line runs, and the timer, its
// vector and DOS memory are as before. Ctrl-C leaves the screen as it is.
TEST_F(DosMusic, EndsWhilePlayingLeaveAWorkingMachine) {
    struct Case {
        const char* helper;
        const char* tag;  // of its files, within DOS's 8.3 names
        int exitCode;
        const char* outputStart;
        bool leavesGraphicsMode;
    };
    const Case cases[] = {{"CTRLCAT", "C", 255, "", true},
                          {"BREAKAT", "B", 255, "^C\r\n", false},
                          {"DIVIDEAT", "D", 200, "Runtime error 200 at ", false}};
    AddModule();
    for (const Case& end : cases) {
        const std::string tag = end.tag;
        session.Line("STATE BEFORE" + tag + ".BIN");
        session.Line(std::string(end.helper) + " 20 DORVANE.EXE >OUT" + tag + ".TXT");
        session.SaveExitCode("CODE" + tag + ".TXT");
        session.Line("ren CLOCK.BIN CLOCK" + tag + ".BIN");
        if (end.leavesGraphicsMode) session.Line("SETMODE 3");
        session.Line("STATE AFTER" + tag + ".BIN");
    }
    ASSERT_TRUE(session.Run());
    for (const Case& end : cases) {
        const std::string tag = end.tag;
        SCOPED_TRACE(end.helper);
        EXPECT_EQ(session.ExitCode("CODE" + tag + ".TXT"), end.exitCode);
        EXPECT_TRUE(session.Text("OUT" + tag + ".TXT").value_or("").starts_with(end.outputStart))
            << session.Text("OUT" + tag + ".TXT").value_or("(none)");
        EXPECT_TRUE(dosbox::LeftAsFound(session, "BEFORE" + tag + ".BIN", "AFTER" + tag + ".BIN"));
        EXPECT_TRUE(dosbox::ClockAgrees(session, "CLOCK" + tag + ".BIN"));
    }
}

}  // namespace
