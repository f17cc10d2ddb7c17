/*
 * Writes samples behind a header whose sizes are known only at the end. The constructor puts down
 * a header for zero bytes, Append adds samples after it and counts them in dataBytes_, and Finish
 * goes back to the start to write the real header before it commits the file.
 */
#include "machines/linux/wav_file.h"

namespace host {
namespace {
constexpr uint16_t Channels = 2;
constexpr uint16_t BitsPerSample = 16;
constexpr uint16_t BytesPerFrame = Channels * BitsPerSample / 8;
static_assert(BytesPerFrame == WavFrameBytes);
constexpr uint16_t Pcm = 1;
constexpr uint32_t FormatChunkBytes = 16;

template <size_t Size>
uint8_t* PutText(uint8_t* at, const char (&text)[Size]) {
    // Stops before the literal's closing null, which must not reach the file.
    for (size_t i = 0; i + 1 < Size; ++i) *at++ = static_cast<uint8_t>(text[i]);
    return at;
}

// Lowest byte first whatever the host's order: 44100, 0xAC44, in 4 bytes becomes 44 AC 00 00.
uint8_t* PutLittle(uint8_t* at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) *at++ = static_cast<uint8_t>(value >> (8 * i) & 0xFF);
    return at;
}
}  // namespace

std::array<uint8_t, WavHeaderBytes> WavHeader(uint32_t dataBytes, uint32_t rate) {
    std::array<uint8_t, WavHeaderBytes> header{};
    uint8_t* at = PutText(header.data(), "RIFF");
    // The RIFF size leaves out its own 8 bytes, the tag and this field: 36 plus the samples.
    at = PutLittle(at, WavHeaderBytes - 8 + dataBytes, 4);
    at = PutText(at, "WAVEfmt ");
    at = PutLittle(at, FormatChunkBytes, 4);
    at = PutLittle(at, Pcm, 2);
    at = PutLittle(at, Channels, 2);
    at = PutLittle(at, rate, 4);
    at = PutLittle(at, rate * BytesPerFrame, 4);
    at = PutLittle(at, BytesPerFrame, 2);
    at = PutLittle(at, BitsPerSample, 2);
    at = PutText(at, "data");
    PutLittle(at, dataBytes, 4);
    return header;
}

WavFile::WavFile(const std::string& path, uint32_t dataLimit)
    : file_(path), dataLimit_(dataLimit / BytesPerFrame * BytesPerFrame) {
    if (IsOpen()) std::fwrite(WavHeader(0, SilentFileRate).data(), 1, WavHeaderBytes, file_.Stream());
}

void WavFile::Append(const int16_t* samples, size_t frames, uint16_t rate) {
    if (!IsOpen()) return;
    rate_ = rate;
    // Cannot wrap: dataBytes_ grows by no more than the room left. With a limit of 8 and 4 bytes
    // written, one frame fits.
    const size_t room = (dataLimit_ - dataBytes_) / BytesPerFrame;
    if (frames > room) {
        frames = room;
        full_ = true;
    }
    bytes_.resize(frames * BytesPerFrame);
    for (size_t i = 0; i < frames * Channels; ++i) PutLittle(&bytes_[i * 2], static_cast<uint16_t>(samples[i]), 2);
    std::fwrite(bytes_.data(), 1, bytes_.size(), file_.Stream());
    dataBytes_ += static_cast<uint32_t>(bytes_.size());
}

bool WavFile::Finish() {
    if (!IsOpen()) return false;
    std::FILE* file = file_.Stream();
    const bool placed =
        std::fseek(file, 0, SEEK_SET) == 0 &&
        std::fwrite(WavHeader(dataBytes_, rate_ ? rate_ : SilentFileRate).data(), 1, WavHeaderBytes, file) ==
            WavHeaderBytes;
    return placed && file_.Commit();  // else the new file goes with file_
}

}  // namespace host
