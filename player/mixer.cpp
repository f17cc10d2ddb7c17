// Voices and the block mixer: 8-bit signed sample data times the volume,
// four channels summed with headroom for 8-bit unsigned output.
#include "player/player.h"
#include "player/voices.h"

namespace player {
namespace {

constexpr uint8_t FractionBits = 16;
constexpr uint32_t WindowBytes = 0x7FFF;    // of a sample mixed through one window
constexpr uint32_t ParagraphMask = ParagraphBytes - 1;
constexpr uint16_t MinStepPeriod = 56;      // keeps the step's arithmetic in 32 bits
constexpr uint16_t MaxStepPeriod = 0xFFF;
constexpr uint8_t TicksPerBeatTimesTwo = 5; // a tick lasts 5 / (2 * tempo) seconds
constexpr uint8_t OutputShift = 8;
constexpr uint8_t Silence = 128;

// Bytes a sample of output at `period`, 16.16; in two steps so that no
// product leaves 32 bits.
uint32_t Step(uint16_t period, uint16_t mixRate) {
    if (period < MinStepPeriod) period = MinStepPeriod;
    if (period > MaxStepPeriod) period = MaxStepPeriod;
    const uint32_t bytesPerSecond = (mod::PaulaClock << 8) / period;  // 24.8
    return (bytesPerSecond << 8) / mixRate;
}

void StartVoice(Voice& voice, const Sample& sample, const Channel& channel) {
    voice.paragraph = sample.paragraph;
    uint32_t end = uint32_t{channel.triggerStart} + channel.triggerLength;
    if (end > sample.words) end = sample.words;
    voice.position = uint32_t{channel.triggerStart} * 2;
    voice.fraction = 0;
    voice.end = end * 2;
    voice.playing = voice.position < voice.end;
}

void UpdateVoice(Player& player, uint8_t index) {
    const Channel& channel = player.channels[index];
    Voice& voice = player.voices[index];
    if (channel.instrument && channel.trigger) StartVoice(voice, player.song->samples[channel.instrument - 1], channel);
    if (!channel.outputPeriod) voice.playing = false;  // no note yet, no pitch: nothing sounds
    if (channel.outputPeriod != voice.stepPeriod) {
        voice.step = Step(channel.outputPeriod, player.mixRate);
        voice.stepPeriod = channel.outputPeriod;
    }
    voice.volume = static_cast<uint8_t>(channel.outputVolume * player.channelVolumes[index] >> 8);
}

// The pass has reached its end: on into the loop of the channel's
// instrument, or silence.
void EndPass(Player& player, uint8_t index) {
    const Channel& channel = player.channels[index];
    Voice& voice = player.voices[index];
    if (!channel.loopLength) {
        voice.playing = false;
        return;
    }
    const uint32_t loopBytes = uint32_t{channel.loopLength} * 2;
    voice.paragraph = player.song->samples[channel.instrument - 1].paragraph;
    voice.position = uint32_t{channel.loopStart} * 2 + (voice.position - voice.end) % loopBytes;
    voice.end = uint32_t{channel.loopStart} * 2 + loopBytes;
}

// Each span stops at the end of the pass or of the window.
void MixVoice(Player& player, uint8_t index, uint16_t count) {
    Voice& voice = player.voices[index];
    int16_t* mix = player.mix;
    int16_t* const end = mix + count;
    while (mix != end && voice.playing) {
        const uint32_t windowStart = voice.position & ~ParagraphMask;
        uint32_t limit = voice.end - windowStart;
        if (limit > WindowBytes) limit = WindowBytes;
        const uint32_t start = (voice.position & ParagraphMask) << FractionBits | voice.fraction;
        const uint32_t at = MixSpan(mix, end, player.memory, voice.paragraph + voice.position / ParagraphBytes, start,
                                    voice.step, voice.volume, static_cast<uint16_t>(limit));
        voice.position = windowStart + (at >> FractionBits);
        voice.fraction = static_cast<uint16_t>(at);
        if (voice.position >= voice.end) EndPass(player, index);
    }
}

// The mix buffer is left cleared for the next block.
void MixBlock(Player& player, uint8_t* samples, uint16_t count) {
    for (uint8_t i = 0; i < mod::Channels; ++i) MixVoice(player, i, count);
    for (uint16_t i = 0; i < count; ++i) {
        samples[i] = static_cast<uint8_t>((player.mix[i] >> OutputShift) + Silence);
        player.mix[i] = 0;
    }
}

}  // namespace

void TimeTick(Player& player) {
    const uint32_t total = uint32_t{player.mixRate} * TicksPerBeatTimesTwo + player.tickRemainder;
    const uint16_t divisor = static_cast<uint16_t>(2 * player.tempo);
    player.tickRemainder = static_cast<uint16_t>(total % divisor);
    player.samplesLeft = static_cast<uint16_t>(total / divisor);
}

void UpdateVoices(Player& player) {
    for (uint8_t i = 0; i < mod::Channels; ++i) UpdateVoice(player, i);
}

void SilenceVoices(Player& player) {
    for (Voice& voice : player.voices) voice.playing = false;
}

void RenderSamples(Player& player, uint8_t* samples, uint16_t count) {
    while (count) {
        if (!player.samplesLeft) PlayTick(player);
        uint16_t block = count < player.samplesLeft ? count : player.samplesLeft;
        if (block > MixChunk) block = MixChunk;
        MixBlock(player, samples, block);
        samples += block;
        count -= block;
        player.samplesLeft -= block;
    }
}

}  // namespace player
