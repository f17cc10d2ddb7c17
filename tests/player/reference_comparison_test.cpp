// Our engine against libxmp in ProTracker mode: every tick of every channel
// (period, note volume, instrument) and the song position, over the whole
// song and past its loop; and the loudness envelope of the audio.
#include <cmath>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine_run.h"
#include "fixture_modules.h"
#include "known_departures.h"
#include "libxmp_reference.h"
#include "loudness.h"

namespace {

using player_test::EngineRun;
using player_test::LibxmpRun;

constexpr int MixRate = 12000;
constexpr size_t EnvelopeWindow = MixRate / 100;  // 10 ms
constexpr double MinEnvelopeCorrelation = 0.95;
constexpr int MaxTicks = 40000;
constexpr int MaxReportedMismatches = 4;

// Generated to keep clear of every known departure, generated to show
// some, generated with tempo changes (which ours times a tick later than
// libxmp, as ProTracker: the ticks agree, their lengths and so the audio
// not), or music; where ours follows ProTracker on purpose, the loudness
// parts too.
enum class Kind { Clear, Departing, Retimed, Music };

struct ComparedModule {
    std::string name;
    std::vector<uint8_t> file;
    Kind kind;
};

void PrintTo(const ComparedModule& module, std::ostream* out) { *out << module.name; }

std::vector<ComparedModule> ComparedModules() {
    std::vector<ComparedModule> modules;
    for (const player_test::Fixture& fixture : player_test::SteadyTempoFamilies())
        modules.push_back({fixture.name, mod::WriteModule(fixture.module), Kind::Clear});
    for (const player_test::Fixture& fixture : player_test::TempoChanges())
        modules.push_back({fixture.name, mod::WriteModule(fixture.module), Kind::Retimed});
    modules.push_back({"GarbagePastTheSong", player_test::GarbagePastTheSong(), Kind::Clear});
    modules.push_back({"SoundTracker", player_test::SoundTrackerFile(player_test::SoundTrackerSong()), Kind::Clear});
    // libxmp reads its tempo byte 120 as 120 beats a minute, ProTracker's
    // clone and OpenMPT as ProTracker's 125.
    modules.push_back({"UltimateSoundTracker", player_test::SoundTrackerFile(player_test::UltimateSoundTrackerSong()),
                       Kind::Retimed});
    for (const player_test::Fixture& fixture : player_test::ProTrackerCases())
        modules.push_back({fixture.name, mod::WriteModule(fixture.module), Kind::Departing});
    std::istringstream files(REFERENCE_MODULE_FILES);
    for (std::string path; std::getline(files, path, ';');) {
        if (path.empty()) continue;
        std::ifstream in(path, std::ios::binary);
        std::string name = path.substr(path.find_last_of('/') + 1);
        for (char& c : name) if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        modules.push_back({name, {std::istreambuf_iterator<char>(in), {}}, Kind::Music});
    }
    return modules;
}

constexpr uint8_t NoInstrument = 0xFF;  // libxmp's, before a channel has one
constexpr double PeriodUnit = 4096.0;    // libxmp's periods are in 1/4096ths
// libxmp computes periods from the equal-tempered scale, ProTracker's table
// is rounded by hand: they differ by up to a period unit or a quarter of a
// percent (four cents) in the lowest octave.
constexpr double PeriodTolerance = 1.0;
constexpr double RelativePeriodTolerance = 0.0025;

bool SamePitch(double ours, double theirs) {
    return std::abs(ours - theirs) < PeriodTolerance || std::abs(ours - theirs) < theirs * RelativePeriodTolerance;
}

struct TickState {
    int position, row, tick;
    double period[mod::Channels];
    int volume[mod::Channels], instrument[mod::Channels];
    player_test::Departure departures[mod::Channels];  // ours: what libxmp is known to play otherwise
};

std::string Describe(const TickState& state) {
    std::ostringstream text;
    text << "position " << state.position << " row " << state.row << " tick " << state.tick << ":";
    for (int c = 0; c < mod::Channels; ++c)
        text << " [" << std::lround(state.period[c] * 10) / 10.0 << " v" << state.volume[c] << " i" << state.instrument[c] << "]";
    return text.str();
}

// `ours` against `theirs`, leaving out our known departures.
bool Agree(const TickState& ours, const TickState& theirs) {
    if (ours.position != theirs.position || ours.row != theirs.row || ours.tick != theirs.tick) return false;
    for (int c = 0; c < mod::Channels; ++c) {
        const player_test::Departure& departure = ours.departures[c];
        if (!departure.period && !SamePitch(ours.period[c], theirs.period[c])) return false;
        if (!departure.volume && ours.volume[c] != theirs.volume[c]) return false;
        if (!departure.instrument && ours.instrument[c] != theirs.instrument[c]) return false;
    }
    return true;
}

TickState TheirState(const xmp_frame_info& info) {
    TickState state{info.pos, info.row, info.frame, {}, {}, {}, {}};
    for (int c = 0; c < mod::Channels; ++c) {
        const xmp_channel_info& channel = info.channel_info[c];
        state.period[c] = channel.period / PeriodUnit;
        state.volume[c] = channel.volume;
        state.instrument[c] = channel.instrument == NoInstrument ? 0 : channel.instrument + 1;
    }
    return state;
}

TickState OurState(const player::Player& player, int tick, int playedTick, player_test::KnownDepartures& known) {
    TickState state{player.position, player.row, tick, {}, {}, {}, {}};
    for (int c = 0; c < mod::Channels; ++c) {
        const player::Channel& channel = player.channels[c];
        state.period[c] = channel.outputPeriod;
        // libxmp reports no volume for a sample that has played to its end.
        state.volume[c] = player.voices[c].playing ? channel.outputVolume : 0;
        state.instrument[c] = channel.instrument;
        state.departures[c] = known.After(player, c, playedTick);
    }
    return state;
}

class AgainstLibxmp : public testing::TestWithParam<ComparedModule> {};

TEST_P(AgainstLibxmp, EveryTickAndTheLoudnessAgree) {
    const ComparedModule& module = GetParam();
    ASSERT_GE(module.file.size(), mod::HeaderBytes) << "module file missing";
    EngineRun ours(module.file, MixRate);
    LibxmpRun theirs(module.file, MixRate);

    std::vector<double> ourAudio, theirAudio;
    player_test::KnownDepartures known;
    int mismatches = 0, departures = 0, ticks = 0, loopTick = 0, rowTick = 0;
    for (; ticks < MaxTicks && (!loopTick || ticks < loopTick * 3 / 2); ++ticks) {
        player::Player& player = ours.player();
        // libxmp counts the ticks of a delayed row on.
        const bool newRow = player.tick == 0 && !player.delayedRows;
        rowTick = newRow ? 0 : rowTick + 1;
        const int playedTick = player.tick;
        player::PlayTick(player);
        // libxmp reports a tick's state before mixing it.
        const TickState mine = OurState(player, rowTick, playedTick, known);
        for (const player_test::Departure& departure : mine.departures) departures += departure.any();
        for (uint8_t sample : ours.Render(player.samplesLeft)) ourAudio.push_back(sample - 128.0);
        theirs.PlayTick();
        for (int16_t sample : theirs.TickSamples()) theirAudio.push_back(sample / 256.0);
        if (theirs.info().loop_count && !loopTick) loopTick = ticks;

        const TickState reference = TheirState(theirs.info());
        if (!Agree(mine, reference) && ++mismatches <= MaxReportedMismatches) {
            ADD_FAILURE() << "tick " << ticks << "\n  ours:   " << Describe(mine) << "\n  libxmp: " << Describe(reference);
        }
    }
    EXPECT_EQ(mismatches, 0) << "of " << ticks << " ticks";
    if (module.kind == Kind::Clear || module.kind == Kind::Retimed) {
        EXPECT_EQ(departures, 0) << "channel ticks left out of the comparison";
    }
    if (module.kind == Kind::Departing) {
        EXPECT_GT(departures, 0) << "no departure shown";
    }
    RecordProperty("channel ticks left out as known departures", departures);
    EXPECT_GT(loopTick, 0) << "the song never looped";
    if (module.kind == Kind::Departing || module.kind == Kind::Retimed) return;  // what is heard departs

    const auto ourEnvelope = player_test::LoudnessEnvelope(ourAudio, EnvelopeWindow);
    const auto theirEnvelope = player_test::LoudnessEnvelope(theirAudio, EnvelopeWindow);
    const double correlation = player_test::Correlation(ourEnvelope, theirEnvelope);
    RecordProperty("loudness correlation", std::to_string(correlation));
    EXPECT_GE(correlation, MinEnvelopeCorrelation);
}

INSTANTIATE_TEST_SUITE_P(Modules, AgainstLibxmp, testing::ValuesIn(ComparedModules()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
