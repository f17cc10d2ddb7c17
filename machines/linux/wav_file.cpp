#include "machines/linux/wav_file.h"

#include <array>

namespace host {
namespace {
constexpr uint32_t HeaderBytes = 44;
constexpr uint16_t Channels = 2;
constexpr uint16_t BitsPerSample = 16;
constexpr uint16_t BytesPerFrame = Channels * BitsPerSample / 8;
constexpr uint16_t Pcm = 1;

void PutLittle(std::ofstream& file, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) file.put(static_cast<char>(value >> (8 * i) & 0xFF));
}
}  // namespace

WavFile::WavFile(const std::string& path) : file_(path, std::ios::binary | std::ios::trunc) {
    for (uint32_t i = 0; i < HeaderBytes; ++i) file_.put(0);
}

void WavFile::Append(const int16_t* samples, size_t frames, uint16_t rate) {
    rate_ = rate;
    for (size_t i = 0; i < frames * Channels; ++i) PutLittle(file_, static_cast<uint16_t>(samples[i]), 2);
    dataBytes_ += static_cast<uint32_t>(frames * BytesPerFrame);
}

bool WavFile::Finish() {
    const uint32_t rate = rate_ ? rate_ : SilentFileRate;
    file_.seekp(0);
    file_.write("RIFF", 4);
    PutLittle(file_, HeaderBytes - 8 + dataBytes_, 4);
    file_.write("WAVEfmt ", 8);
    PutLittle(file_, 16, 4);  // the format chunk's size
    PutLittle(file_, Pcm, 2);
    PutLittle(file_, Channels, 2);
    PutLittle(file_, rate, 4);
    PutLittle(file_, rate * BytesPerFrame, 4);
    PutLittle(file_, BytesPerFrame, 2);
    PutLittle(file_, BitsPerSample, 2);
    file_.write("data", 4);
    PutLittle(file_, dataBytes_, 4);
    file_.close();
    return !file_.fail();
}

}  // namespace host
