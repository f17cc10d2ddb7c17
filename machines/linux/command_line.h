// The host program's command line: machine options only, the intro itself
// takes none.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace host {

enum class FrontEndChoice { Automatic, Window, Terminal, Headless };

constexpr int FullVolume = 100;  // percent

struct Options {
    FrontEndChoice frontEnd = FrontEndChoice::Automatic;
    std::optional<uint64_t> keyAfterFrames;  // a key into the buffer after this frame
    std::string screenshot;                  // PNG of the last frame, if not empty
    bool vsync = false;                      // the retrace at the display's rate
    std::string recordVideo;                 // the frames shown (and the music), if not empty
    int videoWidth = 0, videoHeight = 0;     // the video's picture; 0: its format's own
    std::string drive;                       // the DOS's current directory, if not empty
    bool soundCard = true;                   // a Sound Blaster at the standard base
    int volume = FullVolume;                 // the music's loudness, percent
    bool smoothSound = false;                // each voice interpolated at the device's rate
    std::string recordAudio;                 // WAV of the music, if not empty
    bool help = false;
    bool version = false;
};

struct ParsedCommandLine {
    Options options;
    std::string error;  // empty when the command line is good
};

// `arguments` without the program name. An option's value follows it as the
// next argument or after an equals sign: --volume 50, --volume=50.
ParsedCommandLine ParseCommandLine(std::span<const char* const> arguments);

std::string Usage();    // --help's text
std::string Version();  // --version's text

}  // namespace host
