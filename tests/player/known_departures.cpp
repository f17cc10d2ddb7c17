#include "known_departures.h"

#include <algorithm>
#include <cstdlib>

namespace player_test {
namespace {

constexpr uint8_t RampWaveform = 1;
constexpr uint8_t WaveformBits = 3;
constexpr uint8_t KeepVibratoPosition = 0x04;
constexpr uint8_t KeepTremoloPosition = 0x40;

// The instrument number of the channel's cell in the row playing.
uint8_t CellInstrument(const player::Player& player, int channel) {
    const uint8_t* cell = player.memory +
                          (uint32_t{player.song->order[player.position]} * player::PatternParagraphs + player.row) *
                              player::ParagraphBytes +
                          channel * mod::CellBytes;
    return static_cast<uint8_t>((cell[0] & 0xF0) | cell[2] >> 4);
}

// libxmp's glissando: the nearest note of the channel's row.
uint16_t NearestInPitch(const player::Player& player, const player::Channel& channel) {
    const uint16_t* row = player.periods + channel.finetune * mod::PeriodRowWords;
    uint16_t nearest = row[0];
    for (int note = 1; note < mod::NoteCount; ++note)
        if (std::abs(row[note] - channel.period) < std::abs(nearest - channel.period)) nearest = row[note];
    return nearest;
}

bool Is(const player::Channel& channel, uint8_t effect) {
    return channel.effect == effect || (effect == mod::TonePorta && channel.effect == mod::TonePortaVolumeSlide);
}

bool Vibrating(uint8_t effect) { return effect == mod::Vibrato || effect == mod::VibratoVolumeSlide; }
bool Porting(uint8_t effect) { return effect == mod::TonePorta || effect == mod::TonePortaVolumeSlide; }

}  // namespace

Departure KnownDepartures::After(const player::Player& player, int index, int playedTick) {
    const player::Channel& channel = player.channels[index];
    const player::Voice& voice = player.voices[index];
    const uint8_t effect = channel.effect, command = channel.parameter >> 4;
    Departure departure;

    // A row's first tick without a slide (and E effects on every tick)
    // keeps the last arpeggio or vibrato period; libxmp goes back to the note.
    // (Both keep the old note's period until a delayed note starts.)
    const bool delayedNote = effect == mod::Extended && command == mod::NoteDelay && channel.note;
    const bool keepsPeriod = (effect == mod::Extended && !delayedNote) ||
                             (playedTick == 0 && !channel.note && effect >= mod::SampleOffset &&
                              effect != mod::VolumeSlide);
    departure.period |= keepsPeriod && channel.outputPeriod != channel.period;
    // Slides stop at 113 and 856 whatever the finetune; libxmp at the
    // finetune's B-3 and C-1.
    const uint16_t* row = player.periods + channel.finetune * mod::PeriodRowWords;
    departure.period |= channel.period && (channel.period < row[mod::NoteCount - 1] || channel.period > row[0]);
    // An arpeggio past B-3 reads ProTracker's table on: the 0 after the row,
    // then the next finetune's lowest notes; libxmp goes on up.
    if (effect == mod::Arpeggio && channel.parameter) {
        int note = 0;
        while (note < mod::NoteCount && channel.period < row[note]) ++note;
        departure.period |= note + std::max(command, uint8_t(channel.parameter & 0x0F)) >= mod::NoteCount;
    }
    // Glissando to the note at or above; the ramp; positions kept over notes.
    departure.period |= channel.glissando && Porting(effect) && channel.outputPeriod != NearestInPitch(player, channel);
    departure.period |= Vibrating(effect) &&
                        ((channel.waveforms & WaveformBits) == RampWaveform || channel.waveforms & KeepVibratoPosition);

    // A tremolo's last volume stays until a volume is set; its ramp and kept position.
    const bool tremolo = effect == mod::Tremolo;
    departure.volume |= channel.outputVolume != channel.volume && !(tremolo && playedTick > 0);
    departure.volume |= tremolo && ((channel.waveforms >> 4 & WaveformBits) == RampWaveform ||
                                    channel.waveforms & KeepTremoloPosition);

    // A delayed note's instrument counts at once.
    if (delayedNote && CellInstrument(player, index) && playedTick < (channel.parameter & 0x0F))
        departure.period = departure.volume = departure.instrument = true;

    // A sample that ended goes on with the loop of an instrument given since;
    // one that has ended starts the loop of an instrument given later, from
    // its row on, until a note starts the channel again. libxmp lets the
    // sample end in silence.
    if (voice.playing && channel.instrument &&
        voice.paragraph != player.song->samples[channel.instrument - 1].paragraph)
        departure.volume = true;
    if (channel.trigger || !voice.playing) loopGiven_[index] = false;
    else if (!playing_[index]) loopGiven_[index] = true;
    playing_[index] = voice.playing;
    departure.volume |= loopGiven_[index];

    // A tone-portamento note with another instrument than the one sounding:
    // ProTracker takes it (its volume, finetune and loop) for the glide,
    // libxmp keeps the channel's.
    if (channel.note && playedTick == 0) {
        const uint8_t given = CellInstrument(player, index);
        glideTakes_[index] = Porting(effect) && given && given <= mod::InstrumentCount &&
                             (loopGiven_[index] || voice.paragraph != player.song->samples[given - 1].paragraph);
    }
    if (glideTakes_[index]) departure.period = departure.volume = departure.instrument = true;

    // A note of an empty instrument: libxmp takes no instrument, and no
    // period until the next note.
    const bool empty = channel.instrument && !player.song->samples[channel.instrument - 1].words;
    if (channel.note && !Is(channel, mod::TonePorta)) periodless_[index] = empty;
    departure.instrument |= empty;
    departure.period |= periodless_[index];
    return departure;
}

}  // namespace player_test
