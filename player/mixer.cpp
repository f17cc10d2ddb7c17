// Voices and the block mixer: 8-bit signed sample data times the volume,
// four channels summed with headroom for 8-bit unsigned output, two voices
// at a time and each at the same cost whatever it plays.
#include <stddef.h>

#include "player/mix_pair.h"
#include "player/player.h"
#include "player/voices.h"

namespace player {
namespace {

constexpr uint8_t FractionBits = 16;
constexpr uint32_t ParagraphMask = ParagraphBytes - 1;
constexpr uint16_t MinStepPeriod = 56;      // keeps the step's arithmetic in 32 bits
constexpr uint16_t MaxStepPeriod = 0xFFF;
constexpr uint8_t TicksPerBeatTimesTwo = 5; // a tick lasts 5 / (2 * tempo) seconds
constexpr uint16_t MaxSpan = 1024;          // samples: a window's offsets stay below 16 KB, steps being below 16 bytes

// Bytes a sample of output at `period`, 16.16: the bytes a second in 24.8,
// made 16.16 and divided by the rate, in steps that keep to 32 bits.
// Period 0 (ProTracker's arpeggio past the table) holds the sample still.
[[gnu::noinline]] uint32_t Step(uint16_t period, const Player& player) {
    if (!period) return 0;
    if (period < MinStepPeriod) period = MinStepPeriod;
    if (period > MaxStepPeriod) period = MaxStepPeriod;
    const uint32_t bytesPerSecond = (mod::PaulaClock << 8) / period << 8;
    const uint32_t clock = player.rateClock, divisor = player.rateDivisor;
    return bytesPerSecond / clock * divisor + bytesPerSecond % clock * divisor / clock;
}

// Silence: still, at the start of module memory (every field from the
// step to `playing`).
[[gnu::noinline]] void Stop(Voice& voice) {
    __builtin_memset(&voice.step, 0, offsetof(Voice, started) - offsetof(Voice, step));
}

void UpdateVoice(Player& player, const Channel& channel, Voice& voice, uint8_t channelVolume) {
    // ProTracker gives every channel its instrument's loop at each row: a
    // loop given since the sample ended plays.
    if (channel.instrument && (channel.trigger || (!voice.playing && voice.started && channel.loopLength))) {
        const Sample& sample = player.song->samples[channel.instrument - 1];
        const uint32_t start = channel.triggerStart;
        uint32_t end = start + channel.triggerLength;
        if (end > sample.words) end = sample.words;  // within the sample
        voice.started = true;
        if (start >= end) {
            Stop(voice);
            return;
        }
        voice.playing = true;
        voice.paragraph = sample.paragraph;
        voice.position = start * 2;
        voice.fraction = 0;
        voice.end = end * 2;
    }
    // A voice that plays nothing has no step, nor its period, nor a volume.
    if (!voice.playing) return;
    const uint16_t period = channel.outputPeriod;
    if (period != voice.stepPeriod) {
        voice.step = Step(period, player);
        voice.stepPeriod = period;
    }
    voice.volume = period ? static_cast<uint8_t>(channel.outputVolume * channelVolume >> 8) : 0;
}

// Places the voice's window for a span of `span` samples and returns how
// many of them the pass still has: a division only when its end is near.
[[gnu::noinline]] uint16_t PlaceWindow(ModuleMemory memory, Voice& voice, uint16_t span) {
    voice.window = WindowAt(memory, voice.paragraph, voice.position & ~ParagraphMask);
    voice.at = (voice.position & ParagraphMask) << FractionBits | voice.fraction;
    const uint32_t toEnd = voice.end - voice.position;
    if (!voice.step || toEnd > uint32_t{span} * ((voice.step >> FractionBits) + 1)) return span;
    const uint32_t samples = ((toEnd << FractionBits) - voice.fraction + voice.step - 1) / voice.step;
    return samples < span ? static_cast<uint16_t>(samples) : span;
}

// Two voices and their channels, in spans that end where either pass ends.
[[gnu::noinline]] void MixTwoVoices(const Player& player, Voice* voice, const Channel* channel, uint16_t* first,
                                    uint16_t count) {
    const ModuleMemory table = MixTableOf(player.memory, player.song->paragraphs);
    while (count) {
        uint16_t span = count < MaxSpan ? count : MaxSpan;
        for (uint8_t i = 0; i < 2; ++i) span = PlaceWindow(player.memory, voice[i], span);
        MixPair(voice[0], voice[1], first, span, table);
        first -= span;
        count = static_cast<uint16_t>(count - span);
        for (uint8_t i = 0; i < 2; ++i) Advance(player, channel[i], voice[i]);
    }
}

}  // namespace

// After a span: the position the window reached and, at the pass's end,
// the loop of the channel's instrument in constant time whatever the
// loop's length and the step, or silence.
[[gnu::noinline]] void Advance(const Player& player, const Channel& channel, Voice& voice) {
    voice.position = (voice.position & ~ParagraphMask) + (voice.at >> FractionBits);
    voice.fraction = static_cast<uint16_t>(voice.at);
    if (voice.position < voice.end) return;
    if (!voice.playing || !channel.loopLength) {
        Stop(voice);
        return;
    }
    const Sample& sample = player.song->samples[channel.instrument - 1];
    const uint32_t loopStart = uint32_t{sample.loopStart} * 2, loopBytes = uint32_t{sample.placedLoop} * 2;
    voice.paragraph = sample.paragraph;
    voice.position = loopStart + (voice.position - voice.end) % loopBytes;
    voice.end = loopStart + loopBytes;
}

void TimeTick(Player& player) {
    const uint32_t total = player.rateClock * TicksPerBeatTimesTwo + player.tickRemainder;
    const uint32_t divisor = uint32_t{2} * player.tempo * player.rateDivisor;
    player.tickRemainder = total % divisor;
    player.samplesLeft = static_cast<uint16_t>(total / divisor);
}

void UpdateVoices(Player& player) {
    for (uint8_t i = 0; i < mod::Channels; ++i)
        UpdateVoice(player, player.channels[i], player.voices[i], player.channelVolumes[i]);
}

void MixSamples(Player& player, uint16_t* first, uint16_t count) {
    while (count) {
        if (!player.samplesLeft) PlayTick(player);
        const uint16_t block = count < player.samplesLeft ? count : player.samplesLeft;
        for (uint8_t i = 0; i < mod::Channels; i += 2) MixTwoVoices(player, player.voices + i, player.channels + i, first, block);
        first -= block;
        count -= block;
        player.samplesLeft = static_cast<uint16_t>(player.samplesLeft - block);
    }
}

void RenderSamples(Player& player, uint8_t* samples, uint16_t count) {
    uint16_t* const first = player.mix + MixChunk - 1;
    while (count) {
        const uint16_t block = count < MixChunk ? count : MixChunk;
        for (int16_t i = 0; i < block; ++i) first[-i] = MixBias;
        MixSamples(player, first, block);
        for (int16_t i = 0; i < block; ++i) samples[i] = static_cast<uint8_t>(first[-i] >> 8);
        samples += block;
        count = static_cast<uint16_t>(count - block);
    }
}

}  // namespace player
