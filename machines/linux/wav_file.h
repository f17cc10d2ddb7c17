// A recording of the music as a WAV file: 16-bit stereo PCM at the rate the
// music played at, written as an OutputFile. The header is written last, by
// Finish.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "machines/linux/output_file.h"

namespace host {

constexpr uint32_t WavHeaderBytes = 44;

// The header of a file of `dataBytes` bytes of samples at `rate`.
std::array<uint8_t, WavHeaderBytes> WavHeader(uint32_t dataBytes, uint32_t rate);

class WavFile {
public:
    // A file with no music still needs a rate; any will do.
    static constexpr uint16_t SilentFileRate = 44100;
    explicit WavFile(const std::string& path);
    bool IsOpen() const { return file_.Stream() != nullptr; }
    void Append(const int16_t* samples, size_t frames, uint16_t rate);
    // False when the file could not be written in full; Problem() says why.
    bool Finish();
    const std::string& Problem() const { return file_.Problem(); }

private:
    OutputFile file_;
    uint32_t dataBytes_ = 0;
    uint16_t rate_ = 0;
    std::vector<uint8_t> bytes_;  // of one Append, little-endian
};

}  // namespace host
