#include "machines/linux/command_line.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>
#include <utility>

#include "machines/linux/video_recorder.h"

namespace host {
namespace {

struct Option {
    std::string_view name;
    std::string_view valueName;  // empty for a flag
    // Takes the option into `options`; returns an error or nothing.
    std::string (*take)(Options& options, std::string_view value);
};

std::string ChooseFrontEnd(Options& options, FrontEndChoice choice) {
    if (options.frontEnd != FrontEndChoice::Automatic && options.frontEnd != choice)
        return "choose only one of --window, --terminal and --headless";
    options.frontEnd = choice;
    return {};
}

std::string TakeFileName(std::string& name, std::string_view value, std::string_view option) {
    if (value.empty()) return std::string(option) + " needs a file name";
    name = value;
    return {};
}

constexpr std::array Table = {
    Option{"--window", "", [](Options& o, std::string_view) { return ChooseFrontEnd(o, FrontEndChoice::Window); }},
    Option{"--terminal", "", [](Options& o, std::string_view) { return ChooseFrontEnd(o, FrontEndChoice::Terminal); }},
    Option{"--headless", "", [](Options& o, std::string_view) { return ChooseFrontEnd(o, FrontEndChoice::Headless); }},
    Option{"--key-after-frames", "N",
           [](Options& o, std::string_view value) -> std::string {
               uint64_t frames = 0;
               const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), frames);
               if (error != std::errc() || end != value.data() + value.size() || value.empty())
                   return "--key-after-frames needs a whole number of frames, not '" + std::string(value) + "'";
               o.keyAfterFrames = frames;
               return {};
           }},
    Option{"--screenshot", "FILE.png",
           [](Options& o, std::string_view value) { return TakeFileName(o.screenshot, value, "--screenshot"); }},
    Option{"--no-sound-card", "", [](Options& o, std::string_view) -> std::string {
               o.soundCard = false;
               return {};
           }},
    Option{"--record-audio", "FILE.wav",
           [](Options& o, std::string_view value) { return TakeFileName(o.recordAudio, value, "--record-audio"); }},
    Option{"--vsync", "", [](Options& o, std::string_view) -> std::string {
               o.vsync = true;
               return {};
           }},
    Option{"--record-video", "FILE",
           [](Options& o, std::string_view value) -> std::string {
               if (!IsVideoFileName(std::string(value)))
                   return "--record-video writes FILE.gif or FILE.webp, not '" + std::string(value) + "'";
               o.recordVideo = value;
               return {};
           }},
    Option{"--drive", "DIR",
           [](Options& o, std::string_view value) -> std::string {
               if (value.empty()) return "--drive needs a folder";
               o.drive = value;
               return {};
           }},
    Option{"--help", "", [](Options& o, std::string_view) -> std::string {
               o.help = true;
               return {};
           }},
};

}  // namespace

ParsedCommandLine ParseCommandLine(std::span<const char* const> arguments) {
    ParsedCommandLine parsed;
    std::array<bool, Table.size()> given{};
    for (size_t i = 0; i < arguments.size() && parsed.error.empty(); ++i) {
        const std::string_view argument = arguments[i];
        const auto option = std::ranges::find(Table, argument, &Option::name);
        if (option == Table.end()) {
            parsed.error = "unknown option '" + std::string(argument) + "'";
        } else if (std::exchange(given[static_cast<size_t>(option - Table.begin())], true)) {
            parsed.error = std::string(argument) + " given twice";
        } else if (option->valueName.empty()) {
            parsed.error = option->take(parsed.options, {});
        } else if (i + 1 == arguments.size()) {
            parsed.error = std::string(argument) + " needs " + std::string(option->valueName);
        } else {
            parsed.error = option->take(parsed.options, arguments[++i]);
        }
    }
    if (parsed.error.empty() && parsed.options.frontEnd == FrontEndChoice::Headless &&
        !parsed.options.keyAfterFrames && !parsed.options.help)
        parsed.error = "--headless needs --key-after-frames N: no key can end it otherwise";
    return parsed;
}

std::string Usage() {
    return "usage: dorvane [--window | --terminal | --headless] [--key-after-frames N]\n"
           "               [--screenshot FILE.png] [--no-sound-card] [--record-audio FILE.wav]\n"
           "               [--vsync] [--record-video FILE] [--drive DIR]\n"
           "  --window             an SDL2 window (the default where a display exists);\n"
           "                       Alt+Enter or F11 toggles full screen, F12 or\n"
           "                       PrintScreen writes dorvane-NNNN.png here\n"
           "  --terminal           truecolour half-block characters in this terminal\n"
           "  --headless           no output, virtual time, as fast as the CPU allows\n"
           "  --key-after-frames N a key press after frame N\n"
           "  --screenshot FILE    the last frame shown in mode 13h, as a PNG\n"
           "  --no-sound-card      a machine without a Sound Blaster: no music\n"
           "  --record-audio FILE  the music into a WAV file instead of the speakers\n"
           "  --vsync              in the window, frames at the display's refresh rate\n"
           "                       instead of the VGA's 70.086 Hz: smooth text on a\n"
           "                       60 Hz display, which shows every 7th frame twice\n"
           "                       otherwise; the text then moves at the display's\n"
           "                       rate, the music keeps its tempo. Leave it off for\n"
           "                       the speed of the original, or on a 70 Hz display\n"
           "  --record-video FILE  the frames shown, as an animated FILE.gif or\n"
           "                       FILE.webp, with their timing\n"
           "  --drive DIR          the folder DOS sees as its current directory, where\n"
           "                       the intro reads dorvane.exe and tolvu.mod (default:\n"
           "                       this folder if it holds dorvane.exe, else the\n"
           "                       installed data folder)\n";
}

}  // namespace host
