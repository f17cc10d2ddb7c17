#include "player/effects.h"

#include "player/handler_table.h"
#include "player/periods.h"

namespace player {
namespace {

// The handlers of the tables at the end: E effects by their first
// parameter digit (E0x, the Amiga's filter, and E8x do nothing here), the
// effects from 9xx on for the row's first tick (the others keep the
// period), and every effect for the other ticks.
#define EXTENDED_EFFECTS(X)                                                                                    \
    X(Nothing) X(FinePortaUpEffect) X(FinePortaDownEffect) X(GlissandoEffect) X(VibratoWaveformEffect)         \
    X(FinetuneEffect) X(PatternLoopEffect) X(TremoloWaveformEffect) X(Nothing) X(RetriggerEffect)              \
    X(FineVolumeUpEffect) X(FineVolumeDownEffect) X(NoteCutEffect) X(NoteDelayEffect) X(PatternDelayEffect)    \
    X(FunkEffect)
#define ROW_EFFECTS(X)                                                                                         \
    X(SampleOffsetEffect) X(KeepPeriod) X(PositionJumpEffect) X(SetVolumeEffect) X(PatternBreakEffect)         \
    X(ExtendedEffect) X(SetSpeedEffect)
#define TICK_EFFECTS(X)                                                                                        \
    X(ArpeggioEffect) X(PortaUpEffect) X(PortaDownEffect) X(TonePortaEffect) X(VibratoEffect)                  \
    X(TonePortaVolumeSlideEffect) X(VibratoVolumeSlideEffect) X(TremoloEffect) X(KeepPeriod) X(KeepPeriod)     \
    X(VolumeSlideEffect) X(KeepPeriod) X(KeepPeriod) X(KeepPeriod) X(ExtendedEffect) X(KeepPeriod)
EXTENDED_EFFECTS(PLAYER_HANDLER_DECLARE)
ROW_EFFECTS(PLAYER_HANDLER_DECLARE)
TICK_EFFECTS(PLAYER_HANDLER_DECLARE)

constexpr uint8_t High(uint8_t value) { return value >> 4; }
constexpr uint8_t Low(uint8_t value) { return value & 0x0F; }

// Tremolo and vibrato: sine, ramp down, square (3, ProTracker's "random",
// is a square too).
constexpr uint8_t RampDown = 1;
constexpr uint8_t WaveformBits = 3;
constexpr uint8_t WaveAmplitude = 255;
constexpr uint8_t WaveSpeedMask = 0x3C;
constexpr uint8_t VibratoShift = 7;  // tremolo's is one less: twice the depth
constexpr uint8_t SampleOffsetShift = 7;  // 9xx: xx * 256 bytes, in words
constexpr uint16_t OffsetPastEndWords = 1;
constexpr uint8_t ArpeggioPhases = 3;
constexpr uint8_t DecimalBase = 10;

void KeepPeriod(Player&, Channel& channel) { channel.outputPeriod = channel.period; }
void Nothing(Player&, Channel&) {}

uint8_t ClampVolume(int16_t volume) {
    if (volume < 0) return 0;
    return volume > mod::MaxVolume ? mod::MaxVolume : static_cast<uint8_t>(volume);
}

void SetVolumeTo(Channel& channel, int16_t volume) { channel.volume = channel.outputVolume = ClampVolume(volume); }
void ChangeVolume(Channel& channel, int16_t by) { SetVolumeTo(channel, channel.volume + by); }

void SlideVolume(Channel& channel, uint8_t parameter) {
    ChangeVolume(channel, High(parameter) ? High(parameter) : -Low(parameter));
}

// Slides move nothing before a channel's first note; up (by < 0) they stop
// at MinPeriod, down at MaxPeriod.
void SlidePeriod(Channel& channel, int16_t by) {
    if (!channel.period) return;
    int16_t period = static_cast<int16_t>(channel.period + by);
    if (by < 0 && period < int16_t{mod::MinPeriod}) period = mod::MinPeriod;
    if (by > 0 && period > int16_t{mod::MaxPeriod}) period = mod::MaxPeriod;
    channel.period = channel.outputPeriod = static_cast<uint16_t>(period);
}

// 4xy and 7xy keep the speed x and the depth y of an earlier one where zero.
void MergeWave(uint8_t& wave, uint8_t parameter) {
    const uint8_t kept = static_cast<uint8_t>((Low(parameter) ? 0 : 0x0F) | (High(parameter) ? 0 : 0xF0));
    wave = static_cast<uint8_t>((wave & kept) | parameter);
}

// The vibrato's (or the tremolo's) offset at its position, scaled by its
// depth, after `parameter` is merged in (0 keeps both); then the position
// moves on. ProTracker's ramp takes its sign from the vibrato position, for
// tremolo too.
int16_t Oscillate(Channel& channel, bool tremolo, uint8_t parameter) {
    Oscillator& oscillator = (&channel.vibrato)[tremolo];  // the tremolo's follows
    MergeWave(oscillator.wave, parameter);
    const uint8_t position = oscillator.position;
    const uint8_t step = (position >> 2) & (mod::SineSteps - 1);
    uint8_t amplitude = WaveAmplitude;
    switch (channel.waveforms >> (tremolo * 4) & WaveformBits) {
    case 0: amplitude = mod::VibratoSine[step]; break;
    case RampDown:
        amplitude = static_cast<uint8_t>(step << 3);
        if (static_cast<int8_t>(channel.vibrato.position) < 0) amplitude = WaveAmplitude - amplitude;
        break;
    }
    const int16_t offset = static_cast<int16_t>(amplitude * Low(oscillator.wave) >> (VibratoShift - tremolo));
    oscillator.position = static_cast<uint8_t>(position + ((oscillator.wave >> 2) & WaveSpeedMask));
    return static_cast<int8_t>(position) < 0 ? -offset : offset;
}

// Row effects.

void SampleOffsetEffect(Player&, Channel& channel) {
    if (channel.parameter) channel.sampleOffset = channel.parameter;
    const uint16_t offset = static_cast<uint16_t>(channel.sampleOffset << SampleOffsetShift);
    if (offset >= channel.length) {
        channel.length = OffsetPastEndWords;
    } else {
        channel.length -= offset;
        channel.start += offset;
    }
}

void PositionJumpEffect(Player& player, Channel& channel) {
    player.songPosition = static_cast<uint8_t>(channel.parameter - 1);
    player.breakRow = 0;
    player.nextPositionDue = true;
}

void PatternBreakEffect(Player& player, Channel& channel) {
    const uint8_t row = static_cast<uint8_t>(High(channel.parameter) * DecimalBase + Low(channel.parameter));
    player.breakRow = row < mod::Rows ? row : 0;
    player.nextPositionDue = true;
}

void SetVolumeEffect(Player&, Channel& channel) { SetVolumeTo(channel, channel.parameter); }

// F00 would stop ProTracker; our songs play on. SoundTracker's songs mask
// the parameter to a speed.
void SetSpeedEffect(Player& player, Channel& channel) {
    const uint8_t parameter = channel.parameter & player.song->speedMask;
    if (parameter >= mod::FirstTempo) player.tempo = parameter;
    else if (parameter) player.speed = parameter;
}

// E effects; FirstTickOnly says which act on the row's first tick only
// (tick 0, which a delayed row's repeats have too).

void FinePortaUpEffect(Player&, Channel& channel) { SlidePeriod(channel, -Low(channel.parameter)); }
void FinePortaDownEffect(Player&, Channel& channel) { SlidePeriod(channel, Low(channel.parameter)); }

void GlissandoEffect(Player&, Channel& channel) { channel.glissando = Low(channel.parameter); }

void VibratoWaveformEffect(Player&, Channel& channel) {
    channel.waveforms = static_cast<uint8_t>((channel.waveforms & 0xF0) | Low(channel.parameter));
}

void TremoloWaveformEffect(Player&, Channel& channel) {
    channel.waveforms = static_cast<uint8_t>((channel.waveforms & 0x0F) | Low(channel.parameter) << 4);
}

void FinetuneEffect(Player&, Channel& channel) { channel.finetune = Low(channel.parameter); }

// Each channel keeps its own loop row and count.
void PatternLoopEffect(Player& player, Channel& channel) {
    const uint8_t times = Low(channel.parameter);
    if (!times) {
        channel.loopRow = player.nextRow;
        return;
    }
    if (channel.loopCount) {
        if (--channel.loopCount == 0) return;
    } else {
        channel.loopCount = times;
    }
    player.breakRow = channel.loopRow;
    player.breakToRow = true;
}

void RetriggerEffect(Player& player, Channel& channel) {
    const uint8_t interval = Low(channel.parameter);
    if (!interval || (!player.tick && channel.note) || player.tick % interval) return;
    Retrigger(channel);
}

// As volume slides: EAx as Ax0, EBx as A0x.
void FineVolumeUpEffect(Player&, Channel& channel) {
    SlideVolume(channel, static_cast<uint8_t>(channel.parameter << 4));
}
void FineVolumeDownEffect(Player&, Channel& channel) { SlideVolume(channel, Low(channel.parameter)); }

void NoteCutEffect(Player& player, Channel& channel) {
    if (Low(channel.parameter) == player.tick) SetVolumeTo(channel, 0);
}

void NoteDelayEffect(Player& player, Channel& channel) {
    if (Low(channel.parameter) == player.tick && channel.note) Retrigger(channel);
}

void PatternDelayEffect(Player& player, Channel& channel) {
    if (!player.delayedRows) player.patternDelay = Low(channel.parameter) + 1;
}

// ProTracker's funk repeat: at its speed, once the count passes 127, the
// next byte of the instrument's loop (of its first word, without one) is
// inverted in the sample itself, and in each repeat of a short loop as
// module memory holds it.
constexpr uint8_t FunkSpeeds[] = {0, 5, 6, 7, 8, 10, 11, 13, 16, 19, 22, 26, 32, 43, 64, 128};
constexpr uint8_t FunkDue = 0x80;

void UpdateFunk(Player& player, Channel& channel) {
    // Speed 0 adds 0: the count never gets there.
    channel.funkCount = static_cast<uint8_t>(channel.funkCount + FunkSpeeds[channel.funkSpeed]);
    if (!(channel.funkCount & FunkDue) || !channel.instrument) return;
    channel.funkCount = 0;
    const Sample& sample = player.song->samples[channel.instrument - 1];
    if (!sample.words) return;  // nothing of its own to invert
    const uint32_t loopStart = uint32_t{sample.loopStart} * 2;
    uint32_t loopBytes = uint32_t{sample.loopLength} * 2, placedEnd = uint32_t{sample.placedLoop} * 2;
    if (!loopBytes) loopBytes = placedEnd = mod::NoLoopWords * 2;
    if (++channel.funkAt >= loopBytes) channel.funkAt = 0;
    InvertEvery(player.memory, sample.paragraph, loopStart + channel.funkAt, loopBytes, loopStart + placedEnd);
}

void FunkEffect(Player& player, Channel& channel) {
    channel.funkSpeed = Low(channel.parameter);
    UpdateFunk(player, channel);
}

PLAYER_HANDLER_TABLE(ExtendedEffects, EXTENDED_EFFECTS)

// The E effects that act on the row's first tick only.
constexpr uint16_t FirstTickOnly = 1 << mod::FinePortaUp | 1 << mod::FinePortaDown | 1 << mod::PatternLoop |
                                   1 << mod::FineVolumeUp | 1 << mod::FineVolumeDown | 1 << mod::PatternDelay |
                                   1 << mod::InvertLoop;

void ExtendedEffect(Player& player, Channel& channel) {
    const uint8_t command = High(channel.parameter);
    if (player.tick && (FirstTickOnly >> command & 1)) return;
    HandlerAt(ExtendedEffects, command)(player, channel);
}

PLAYER_HANDLER_TABLE(RowEffects, ROW_EFFECTS)

// Tick effects.

// ProTracker reads past the row without a bound: past B-3 come a 0 and the
// next finetune's lowest notes.
void ArpeggioEffect(Player& player, Channel& channel) {
    const uint8_t phase = player.tick % ArpeggioPhases;
    if (!channel.parameter || !phase) {
        KeepPeriod(player, channel);
        return;
    }
    const uint8_t semitones = phase == 1 ? High(channel.parameter) : Low(channel.parameter);
    const uint16_t* row = PeriodRow(player, channel);
    channel.outputPeriod = row[NoteAtOrAbove(row, channel.period) + semitones];
}

void PortaUpEffect(Player&, Channel& channel) { SlidePeriod(channel, -channel.parameter); }
void PortaDownEffect(Player&, Channel& channel) { SlidePeriod(channel, channel.parameter); }

void SlideToWantedPeriod(const Player& player, Channel& channel) {
    if (!channel.wantedPeriod) return;
    int16_t period = static_cast<int16_t>(channel.period);
    if (channel.portaUp) {
        period -= channel.portaSpeed;
        if (period <= channel.wantedPeriod) period = channel.wantedPeriod;
    } else {
        period += channel.portaSpeed;
        if (period >= channel.wantedPeriod) period = channel.wantedPeriod;
    }
    channel.period = static_cast<uint16_t>(period);
    if (channel.period == channel.wantedPeriod) channel.wantedPeriod = 0;
    const uint16_t* row = PeriodRow(player, channel);
    channel.outputPeriod = channel.glissando ? row[NoteAtOrAbove(row, channel.period)] : channel.period;
}

void TonePortaEffect(Player& player, Channel& channel) {
    if (channel.parameter) {
        channel.portaSpeed = channel.parameter;
        channel.parameter = 0;
    }
    SlideToWantedPeriod(player, channel);
}

void ShakePeriod(Channel& channel, uint8_t parameter) {
    channel.outputPeriod = static_cast<uint16_t>(channel.period + Oscillate(channel, false, parameter));
}

void VibratoEffect(Player&, Channel& channel) { ShakePeriod(channel, channel.parameter); }

void TonePortaVolumeSlideEffect(Player& player, Channel& channel) {
    SlideToWantedPeriod(player, channel);
    SlideVolume(channel, channel.parameter);
}

void VibratoVolumeSlideEffect(Player&, Channel& channel) {
    ShakePeriod(channel, 0);
    SlideVolume(channel, channel.parameter);
}

void TremoloEffect(Player& player, Channel& channel) {
    KeepPeriod(player, channel);
    const int16_t offset = Oscillate(channel, true, channel.parameter);
    channel.outputVolume = ClampVolume(static_cast<int16_t>(channel.volume + offset));
}

void VolumeSlideEffect(Player& player, Channel& channel) {
    KeepPeriod(player, channel);
    SlideVolume(channel, channel.parameter);
}

PLAYER_HANDLER_TABLE(TickEffects, TICK_EFFECTS)

}  // namespace

void RunRowEffect(Player& player, Channel& channel) {
    if (channel.effect < mod::SampleOffset) KeepPeriod(player, channel);
    else HandlerAt(RowEffects, static_cast<uint8_t>(channel.effect - mod::SampleOffset))(player, channel);
}
void RunTickEffect(Player& player, Channel& channel) {
    if (channel.funkSpeed) UpdateFunk(player, channel);
    HandlerAt(TickEffects, channel.effect)(player, channel);
}

// ProTracker looks the note up in the channel's own row; a negative
// finetune's row starts a note lower, so it steps back one. A note below
// the row's B-3 finds the 0 after it: no slide.
void AimTonePorta(const Player& player, Channel& channel) {
    const uint16_t* row = PeriodRow(player, channel);
    uint8_t note = NoteAtOrAbove(row, channel.note);
    if ((channel.finetune & 8) && note) --note;
    channel.wantedPeriod = row[note];
    channel.portaUp = channel.wantedPeriod < channel.period;
    if (channel.wantedPeriod == channel.period) channel.wantedPeriod = 0;
}

// Out of line: one copy serves four callers.
[[gnu::noinline]] const uint16_t* PeriodRow(const Player& player, const Channel& channel) {
    return player.periods + (channel.finetune & (mod::FinetuneCount - 1)) * mod::PeriodRowWords;
}

void Retrigger(Channel& channel) {
    channel.trigger = true;
    channel.triggerStart = channel.start;
    channel.triggerLength = channel.length;
    channel.outputPeriod = channel.period;
}

}  // namespace player
