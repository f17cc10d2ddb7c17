#include "player/smooth_mixer.h"

#include "player/voices.h"

namespace player {
namespace {

constexpr uint8_t FractionBits = 16;

int8_t ByteAt(const Player& player, const Voice& voice, uint32_t position) {
    return static_cast<int8_t>(*WindowAt(player.memory, voice.paragraph, position));
}

// The byte the voice plays after the one at its position: the next in the
// pass, or at its end the loop's first, or silence.
int8_t NextByte(const Player& player, const Channel& channel, const Voice& voice) {
    if (voice.position + 1 < voice.end) return ByteAt(player, voice, voice.position + 1);
    if (!channel.loopLength || !channel.instrument) return 0;
    const Sample& sample = player.song->samples[channel.instrument - 1];
    return static_cast<int8_t>(*WindowAt(player.memory, sample.paragraph, uint32_t{sample.loopStart} * 2));
}

// Adds `count` samples of one voice, each between its two bytes as far as
// its fraction says, to `sums`.
void MixSmoothVoice(const Player& player, const Channel& channel, Voice& voice, int32_t* sums, uint32_t count) {
    for (uint32_t i = 0; i < count && voice.step; ++i) {
        const int32_t here = ByteAt(player, voice, voice.position), next = NextByte(player, channel, voice);
        const int32_t level = here * (1 << FractionBits) + (next - here) * voice.fraction;  // 8.16
        sums[i] += level * voice.volume >> FractionBits;
        voice.at = ((voice.position & (ParagraphBytes - 1)) << FractionBits | voice.fraction) + voice.step;
        Advance(player, channel, voice);
    }
}

int16_t Clamped(int32_t sum) {
    return static_cast<int16_t>(sum < INT16_MIN ? INT16_MIN : sum > INT16_MAX ? INT16_MAX : sum);
}

}  // namespace

void RenderSmoothSamples(Player& player, int16_t* samples, uint32_t count) {
    int32_t sums[MixChunk];
    while (count) {
        if (!player.samplesLeft) PlayTick(player);
        uint32_t block = count < player.samplesLeft ? count : player.samplesLeft;
        if (block > MixChunk) block = MixChunk;
        for (uint32_t i = 0; i < block; ++i) sums[i] = 0;
        for (uint8_t i = 0; i < mod::Channels; ++i)
            MixSmoothVoice(player, player.channels[i], player.voices[i], sums, block);
        for (uint32_t i = 0; i < block; ++i) samples[i] = Clamped(sums[i]);
        samples += block;
        count -= block;
        player.samplesLeft = static_cast<uint16_t>(player.samplesLeft - block);
    }
}

}  // namespace player
