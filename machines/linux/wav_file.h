// A recording of the music as a WAV file: 16-bit stereo PCM at the rate the
// music played at, written as an OutputFile. The header is written last, by
// Finish. WAV's sizes are 32-bit: at that limit the file stops growing and
// holds the music up to there.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "machines/linux/output_file.h"

namespace host {

constexpr uint32_t WavHeaderBytes = 44;
constexpr uint32_t WavFrameBytes = 4;  // a left and a right sample
// The most sample bytes the RIFF chunk's size, which counts the rest of the
// header too, can describe, in whole frames.
constexpr uint32_t WavMostDataBytes = (UINT32_MAX - (WavHeaderBytes - 8)) / WavFrameBytes * WavFrameBytes;

// The header of a file of `dataBytes` bytes of samples at `rate`.
std::array<uint8_t, WavHeaderBytes> WavHeader(uint32_t dataBytes, uint32_t rate);

class WavFile {
public:
    // A file with no music still needs a rate; any will do.
    static constexpr uint16_t SilentFileRate = 44100;
    // At most `dataLimit` bytes of samples, rounded down to whole frames.
    explicit WavFile(const std::string& path, uint32_t dataLimit = WavMostDataBytes);
    bool IsOpen() const { return file_.Stream() != nullptr; }
    // Frames past the limit are dropped.
    void Append(const int16_t* samples, size_t frames, uint16_t rate);
    bool Full() const { return full_; }  // frames were dropped
    // False when the file could not be written in full; Problem() says why.
    bool Finish();
    const std::string& Problem() const { return file_.Problem(); }

private:
    OutputFile file_;
    uint32_t dataLimit_;
    uint32_t dataBytes_ = 0;
    bool full_ = false;
    uint16_t rate_ = 0;
    std::vector<uint8_t> bytes_;  // of one Append, little-endian
};

}  // namespace host
