/*
 * Writes mono PCM samples behind a 44-byte RIFF header. The constructor puts down a header for
 * zero bytes to hold the place, Append adds samples and counts their bytes, and Finish goes back
 * to write the header with the final count and format before it commits the file.
 */
#include "machines/linux/wav_file.h"

#include <cstring>

namespace host {
namespace {
constexpr uint16_t Channels = 1;
constexpr uint16_t Pcm = 1;
constexpr uint32_t FormatChunkBytes = 16;

template <size_t Size>
uint8_t* PutText(uint8_t* at, const char (&text)[Size]) {
    // Stops one short of Size, which counts the literal's terminating zero.
    for (size_t i = 0; i + 1 < Size; ++i) *at++ = static_cast<uint8_t>(text[i]);
    return at;
}

// Lowest byte first on any host: 0x1234 in 2 bytes becomes 34 12. Returns the place after the last
// byte written.
uint8_t* PutLittle(uint8_t* at, uint32_t value, size_t bytes) {
    for (size_t i = 0; i < bytes; ++i) *at++ = static_cast<uint8_t>(value >> (8 * i) & 0xFF);
    return at;
}
}  // namespace

std::array<uint8_t, WavHeaderBytes> WavHeader(uint32_t dataBytes, AudioFormat format) {
    const auto sampleBytes = static_cast<uint16_t>(format.SampleBytes());
    std::array<uint8_t, WavHeaderBytes> header{};
    uint8_t* at = PutText(header.data(), "RIFF");
    // The RIFF size leaves out its own first 8 bytes: 100 bytes of samples give 36 + 100 = 136.
    at = PutLittle(at, WavHeaderBytes - 8 + dataBytes, 4);
    at = PutText(at, "WAVEfmt ");
    at = PutLittle(at, FormatChunkBytes, 4);
    at = PutLittle(at, Pcm, 2);
    at = PutLittle(at, Channels, 2);
    at = PutLittle(at, format.rate, 4);
    at = PutLittle(at, format.rate * sampleBytes * Channels, 4);
    at = PutLittle(at, sampleBytes * Channels, 2);
    at = PutLittle(at, sampleBytes * 8, 2);
    at = PutText(at, "data");
    PutLittle(at, dataBytes, 4);
    return header;
}

WavFile::WavFile(const std::string& path, uint32_t dataLimit) : file_(path), dataLimit_(dataLimit) {
    if (IsOpen()) std::fwrite(WavHeader(0, SilentFileFormat).data(), 1, WavHeaderBytes, file_.Stream());
}

void WavFile::Append(const uint8_t* samples, size_t count, AudioFormat format) {
    if (!IsOpen()) return;
    // The header has room for one format, so the last one passed describes all samples in the
    // file.
    format_ = format;
    if (count == 0) return;  // the music's start: its format, no samples yet
    const size_t sampleBytes = format.SampleBytes();
    // Counted in whole samples: with 3 bytes left, 16-bit music gets room for 1 sample, not half
    // of a second.
    const size_t room = (dataLimit_ - dataBytes_) / sampleBytes;
    if (count > room) {
        count = room;
        full_ = true;
    }
    bytes_.resize(count * sampleBytes);
    if (format.encoding == AudioFormat::Unsigned8) {
        std::memcpy(bytes_.data(), samples, count);
    } else {
        for (size_t i = 0; i < count; ++i) {
            int16_t sample;
            // Copied out bytewise, as `samples` need not be aligned for int16_t.
            std::memcpy(&sample, samples + i * 2, 2);
            PutLittle(&bytes_[i * 2], static_cast<uint16_t>(sample), 2);
        }
    }
    std::fwrite(bytes_.data(), 1, bytes_.size(), file_.Stream());
    dataBytes_ += static_cast<uint32_t>(bytes_.size());
}

bool WavFile::Finish() {
    if (!IsOpen()) return false;
    std::FILE* file = file_.Stream();
    const bool placed = std::fseek(file, 0, SEEK_SET) == 0 &&
                        std::fwrite(WavHeader(dataBytes_, format_).data(), 1, WavHeaderBytes, file) == WavHeaderBytes;
    return placed && file_.Commit();  // else the new file goes with file_
}

}  // namespace host
