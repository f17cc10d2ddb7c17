// Our MOD engine: a song and its module memory in, 8-bit unsigned mono
// samples out. The caller owns the Player and decides when mixing runs.
//
//   Song song;                                  // from the 1084-byte header
//   ReadModuleHeader(header, fileBytes, song);  // false: not a module we play
//   ... the patterns and each sample into module memory (see song.h) ...
//   StartPlayer(player, song, memory, 12000, true);
//   RenderSamples(player, buffer, count);       // as often as needed
//
// The DOS program mixes into its ring itself (MixSamples), at the rate its
// timer really runs at: MixRate{1193182, 99}.
#pragma once

// A mixed word's start: its high byte is then the 8-bit unsigned sample.
// A macro for the DOS assembly too.
#define PLAYER_MIX_BIAS 0x8000

#ifndef __ASSEMBLER__
#include <stdint.h>

#include "player/mod_format.h"
#include "player/module_memory.h"
#include "player/song.h"

namespace player {

constexpr uint16_t MixChunk = 256;       // samples RenderSamples mixes in one pass
constexpr uint16_t MinMixRate = 4000;    // lower rates are raised to this
constexpr uint8_t FullChannelVolume = 255;
constexpr uint16_t MixBias = PLAYER_MIX_BIAS;

// Samples a second: clock / divisor.
struct MixRate {
    constexpr MixRate(uint32_t hz, uint16_t over = 1) : clock(hz), divisor(over) {}
    uint32_t clock;
    uint16_t divisor;
};

// What one channel sounds: where in which sample, how fast, how loud. The
// mixer reads the sample through a window of module memory from the
// paragraph at or before the position, placed anew for every span it
// mixes (the first four fields, the DOS mixer's). When a pass ends, the
// loop of the channel's instrument follows; a voice that plays nothing
// mixes nothing at step 0.
struct Voice {
    SampleWindow window;
    uint32_t at;            // bytes into the window, 16.16
    uint32_t step;          // bytes an output sample, 16.16
    uint8_t volume;         // as mixed: 0-63 with the channel volume; 0 at period 0
    uint16_t paragraph;     // of the sample this pass plays
    uint32_t position;      // bytes into it
    uint16_t fraction;      // and 1/65536ths of a byte
    uint32_t end;           // where the pass ends
    uint16_t stepPeriod;    // the period `step` is for
    bool playing;  // the last of what a stop clears, from `step` on
    bool started;  // a sample has been started: a loop given later plays (ProTracker's DMA is on)
};

// Vibrato or tremolo: speed (high nibble) and depth, and where in its wave.
struct Oscillator {
    uint8_t wave;
    uint8_t position;
};

// A channel's sequencer state, as ProTracker keeps it.
struct Channel {
    // The cell of the current row.
    uint16_t note;  // period, 0: none
    uint8_t effect;
    uint8_t parameter;

    uint8_t instrument;   // 1-31, 0: none yet
    uint16_t start;       // word of the sample a note starts at
    uint16_t length;      // and how many words it plays before the loop
    uint16_t loopStart;
    uint16_t loopLength;  // 0: no loop
    uint8_t finetune;
    uint8_t volume;       // 0-64
    uint16_t period;

    uint16_t wantedPeriod;  // of tone portamento, 0: reached
    uint8_t portaSpeed;
    bool portaUp;
    uint8_t glissando;
    Oscillator vibrato;
    Oscillator tremolo;  // right after the vibrato's: effects.cpp indexes them
    uint8_t waveforms;  // vibrato's in the low nibble, tremolo's in the high
    uint8_t sampleOffset;
    uint8_t loopRow;
    uint8_t loopCount;
    uint8_t funkSpeed;  // the funk repeat's (EFx), 0: off
    uint8_t funkCount;
    uint32_t funkAt;    // the loop's byte it inverted last

    // What sounds this tick.
    uint16_t outputPeriod;
    uint8_t outputVolume;
    bool trigger;  // the sample starts again this tick
    uint16_t triggerStart;   // from this word, for this many before the loop
    uint16_t triggerLength;
};

// The scalars come first: on DOS a field within 128 bytes of the start
// takes a shorter instruction.
struct Player {
    const Song* song;
    ModuleMemory memory;
    uint32_t rateClock;  // samples a second: rateClock / rateDivisor
    uint16_t rateDivisor;
    bool repeat;  // after the last position go on from the first
    bool ended;

    // The row that plays, and the tick of it.
    uint8_t position;
    uint8_t row;
    uint8_t tick;
    uint8_t speed;
    uint8_t tempo;

    // Where the next row comes from.
    uint8_t songPosition;
    uint8_t nextRow;
    uint8_t breakRow;
    bool breakToRow;      // pattern loop: go to breakRow in this pattern
    bool nextPositionDue; // position jump or pattern break
    uint8_t patternDelay;
    uint8_t delayedRows;

    uint16_t samplesLeft;  // of the current tick
    uint32_t tickRemainder;
    uint8_t channelVolumes[mod::Channels];  // value / 256 of every note volume

    Channel channels[mod::Channels];
    Voice voices[mod::Channels];
    uint16_t mix[MixChunk];  // RenderSamples' block, last sample first
    mod::PeriodWords periods;
};

// Starts `song`, placed at `memory`, from its first position; every channel
// at full volume. The song must outlive the playing.
void StartPlayer(Player& player, const Song& song, ModuleMemory memory, MixRate rate, bool repeat);

void SetChannelVolume(Player& player, uint8_t channel, uint8_t volume);

// The next `count` samples of the music, 8-bit unsigned, 128 = silence.
void RenderSamples(Player& player, uint8_t* samples, uint16_t count);

// Adds the next `count` samples to the words from `first` downwards (the
// first sample at first[0], the next at first[-1]); each word started at
// MixBias, and its high byte becomes the 8-bit unsigned sample.
void MixSamples(Player& player, uint16_t* first, uint16_t count);

// One tick of the sequencer, and how many samples it lasts (samplesLeft);
// RenderSamples calls it when a tick is due.
void PlayTick(Player& player);

}  // namespace player
#endif
