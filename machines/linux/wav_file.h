// A recording of the music as a WAV file: mono PCM in the format the music
// played in (the Sound Blaster's 8-bit samples, or 16-bit ones), written as
// an OutputFile. The header is written last, by Finish. WAV's sizes are
// 32-bit: at that limit the file stops growing and holds the music up to
// there.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "machines/linux/audio_output.h"
#include "machines/linux/output_file.h"

namespace host {

constexpr uint32_t WavHeaderBytes = 44;
constexpr uint32_t WavLargestSampleBytes = 2;
// The most sample bytes the RIFF chunk's size, which counts the rest of the
// header too, can describe, in whole samples of either format.
constexpr uint32_t WavMostDataBytes =
    (UINT32_MAX - (WavHeaderBytes - 8)) / WavLargestSampleBytes * WavLargestSampleBytes;

// The header of a file of `dataBytes` bytes of samples in `format`.
std::array<uint8_t, WavHeaderBytes> WavHeader(uint32_t dataBytes, AudioFormat format);

class WavFile {
public:
    // A file with no music still needs a format; this one will do.
    static constexpr AudioFormat SilentFileFormat = {AudioFormat::Unsigned8, 12000};
    // At most `dataLimit` bytes of samples, rounded down to whole samples.
    explicit WavFile(const std::string& path, uint32_t dataLimit = WavMostDataBytes);
    bool IsOpen() const { return file_.Stream() != nullptr; }
    // Samples past the limit are dropped.
    void Append(const uint8_t* samples, size_t count, AudioFormat format);
    bool Full() const { return full_; }  // samples were dropped
    // False when the file could not be written in full; Problem() says why.
    bool Finish();
    const std::string& Problem() const { return file_.Problem(); }

private:
    OutputFile file_;
    uint32_t dataLimit_;
    uint32_t dataBytes_ = 0;
    bool full_ = false;
    AudioFormat format_ = SilentFileFormat;
    std::vector<uint8_t> bytes_;  // of one Append, little-endian
};

}  // namespace host
