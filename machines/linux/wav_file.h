// A recording of the music as a WAV file: 16-bit stereo PCM at the rate the
// music played at. The header is written last, by Finish.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

namespace host {

class WavFile {
public:
    // A file with no music still needs a rate; any will do.
    static constexpr uint16_t SilentFileRate = 44100;
    explicit WavFile(const std::string& path);
    bool IsOpen() const { return file_.is_open(); }
    void Append(const int16_t* samples, size_t frames, uint16_t rate);
    bool Finish();  // false when the file could not be written in full

private:
    std::ofstream file_;
    uint32_t dataBytes_ = 0;
    uint16_t rate_ = 0;
};

}  // namespace host
