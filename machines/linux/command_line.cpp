/*
 * Turns the arguments into Options with the help of a table whose entries each carry a function
 * that checks and stores one value. The parser looks up the name, settles whether a value belongs
 * to it and where it stands, and calls that function. An error is a non-empty string: the first
 * one ends the loop and is returned beside the options taken so far. A rule that spans several
 * options is tested after the loop. The help and version texts are kept here too.
 */
#include "machines/linux/command_line.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>
#include <utility>

#include "machines/linux/file_extension.h"
#include "machines/linux/video_recorder.h"

namespace host {
namespace {

// One row of the table. `take` is a plain function pointer, so the lambdas in the table must not
// capture anything.
struct Option {
    std::string_view name;
    std::string_view valueName;  // empty for a flag
    // Takes the option into `options`; returns an error or nothing.
    std::string (*take)(Options& options, std::string_view value);
    std::string_view shortName = {};
};

// Automatic means that nothing has been chosen yet. After --window, --terminal finds Window here
// and fails. The same option given twice does not get this far, as the parser rejects it.
std::string ChooseFrontEnd(Options& options, FrontEndChoice choice) {
    if (options.frontEnd != FrontEndChoice::Automatic && options.frontEnd != choice)
        return "choose only one of --window, --terminal and --headless";
    options.frontEnd = choice;
    return {};
}

// An empty name must be refused, because an empty string in Options stands for an option that was
// not given. `--record-audio=` ends here.
std::string TakeFileName(std::string& name, std::string_view value, std::string_view option) {
    if (value.empty()) return std::string(option) + " needs a file name";
    name = value;
    return {};
}

// A whole number without sign, as the whole of `value`.
std::optional<uint64_t> WholeNumber(std::string_view value) {
    uint64_t number = 0;
    // from_chars stops at the first character that is no digit, so `end` must be compared with the
    // end of the value: 12x stops after 12 and is refused. A minus sign is not accepted for an
    // unsigned type, and a number too large for 64 bits gives an error.
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error != std::errc() || end != value.data() + value.size() || value.empty()) return std::nullopt;
    return number;
}

// The position of a row is also its index into the parser's `given` flags. Usage lists the options
// separately, so a new row needs its text there as well.
constexpr std::array Table = {
    Option{"--window", "", [](Options& o, std::string_view) { return ChooseFrontEnd(o, FrontEndChoice::Window); }},
    Option{"--terminal", "", [](Options& o, std::string_view) { return ChooseFrontEnd(o, FrontEndChoice::Terminal); }},
    Option{"--headless", "", [](Options& o, std::string_view) { return ChooseFrontEnd(o, FrontEndChoice::Headless); }},
    Option{"--key-after-frames", "N",
           [](Options& o, std::string_view value) -> std::string {
               // Zero is accepted and differs from an option that was not given, which leaves the
               // optional empty.
               o.keyAfterFrames = WholeNumber(value);
               if (!o.keyAfterFrames)
                   return "--key-after-frames needs a whole number of frames, not '" + std::string(value) + "'";
               return {};
           }},
    Option{"--screenshot", "FILE.png",
           [](Options& o, std::string_view value) -> std::string {
               // The comparison ignores case, so SHOT.PNG passes. An empty value has no extension
               // and is refused here already.
               if (LowerExtension(std::string(value)) != ".png")
                   return "--screenshot writes FILE.png, not '" + std::string(value) + "'";
               return TakeFileName(o.screenshot, value, "--screenshot");
           }},
    Option{"--no-sound-card", "", [](Options& o, std::string_view) -> std::string {
               o.soundCard = false;
               return {};
           }},
    Option{"--volume", "PERCENT",
           [](Options& o, std::string_view value) -> std::string {
               const std::optional<uint64_t> percent = WholeNumber(value);
               // The limit is tested on the 64-bit number, before the cast to int: 4294967396
               // would otherwise wrap to 100 and pass.
               if (!percent || *percent > FullVolume)
                   return "--volume needs a percentage from 0 to 100, not '" + std::string(value) + "'";
               o.volume = static_cast<int>(*percent);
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
               // The file type follows from the name alone, so an unsuitable one is refused before
               // anything is recorded.
               if (!IsVideoFileName(std::string(value)))
                   return "--record-video writes FILE.gif or FILE.webp, not '" + std::string(value) + "'";
               o.recordVideo = value;
               return {};
           }},
    Option{"--drive", "DIR",
           [](Options& o, std::string_view value) -> std::string {
               // An empty folder would look the same as no --drive at all.
               if (value.empty()) return "--drive needs a folder";
               o.drive = value;
               return {};
           }},
    Option{"--help", "",
           [](Options& o, std::string_view) -> std::string {
               o.help = true;
               return {};
           },
           "-h"},
    Option{"--version", "", [](Options& o, std::string_view) -> std::string {
               o.version = true;
               return {};
           }},
};

// Names must match in full; abbreviations are not recognised. The test for an empty short name
// matters when an argument is itself empty: it would otherwise match the first row without a short
// name.
const Option* Find(std::string_view name) {
    const auto option = std::ranges::find_if(
        Table, [name](const Option& o) { return o.name == name || (!o.shortName.empty() && o.shortName == name); });
    // The pointer leads into Table, which lets the parser work out the row's index from it.
    return option == Table.end() ? nullptr : &*option;
}

}  // namespace

ParsedCommandLine ParseCommandLine(std::span<const char* const> arguments) {
    ParsedCommandLine parsed;
    // One flag for each row, not for each spelling, so -h followed by --help counts as given
    // twice.
    std::array<bool, Table.size()> given{};
    for (size_t i = 0; i < arguments.size() && parsed.error.empty(); ++i) {
        std::string_view name = arguments[i];
        // The optional tells `--drive=`, with an empty value, from `--drive` with none attached.
        std::optional<std::string_view> attached;  // the value of --option=value
        // Only names with two dashes are split, and at the first equals sign: --drive=a=b gives
        // the value a=b, while -h=1 is looked up whole and is unknown.
        if (const size_t equals = name.find('='); name.starts_with("--") && equals != std::string_view::npos) {
            attached = name.substr(equals + 1);
            name = name.substr(0, equals);
        }
        const Option* option = Find(name);
        if (!option) {
            parsed.error = "unknown option '" + std::string(name) + "'";
        } else if (std::exchange(given[static_cast<size_t>(option - Table.data())], true)) {
            parsed.error = std::string(option->name) + " given twice";
        } else if (option->valueName.empty()) {
            // Even an empty attached value is an error for a flag: `--vsync=` takes no value.
            parsed.error = attached ? std::string(option->name) + " takes no value" : option->take(parsed.options, {});
        } else if (attached) {
            parsed.error = option->take(parsed.options, *attached);
        } else if (i + 1 == arguments.size()) {
            parsed.error = std::string(name) + " needs " + std::string(option->valueName);
        } else {
            // The next argument is the value whatever it looks like, and the increment keeps the
            // loop from reading it as an option: in `--drive --vsync` the folder is named --vsync.
            parsed.error = option->take(parsed.options, arguments[++i]);
        }
    }
    const Options& options = parsed.options;
    // This has to wait for the end of the loop, since --key-after-frames may come after
    // --headless. With --help or --version the frame count is not required.
    if (parsed.error.empty() && options.frontEnd == FrontEndChoice::Headless && !options.keyAfterFrames &&
        !options.help && !options.version)
        parsed.error = "--headless needs --key-after-frames N: no key can end it otherwise";
    return parsed;
}

// The text repeats facts kept elsewhere: the names in Table, the range up to FullVolume and the
// order of folders in DriveCandidates. A change to one of them must be made here too.
std::string Usage() {
    return "Usage: dorvane [--window | --terminal] [--key-after-frames N] [OPTION]...\n"
           "  or:  dorvane --headless --key-after-frames N [OPTION]...\n"
           "  or:  dorvane --help | -h | --version\n"
           "The DOS intro dorvane.exe on a virtual PC of its own (a VGA, a Sound Blaster,\n"
           "a BIOS and DOS files): the picture KELP GARDENS, drifting dots, two greetings\n"
           "scrolling and the tune tolvu.mod, until a key is pressed.\n"
           "\n"
           "OPTION is --volume PERCENT, --no-sound-card, --screenshot FILE.png,\n"
           "--record-audio FILE.wav, --record-video FILE.gif|FILE.webp, --vsync or\n"
           "--drive DIR; a value may also follow an equals sign: --volume=50.\n"
           "\n"
           "Options:\n"
           "  --window             an SDL2 window (the default where a display exists);\n"
           "                       Alt+Enter or F11 toggles full screen, F12 or\n"
           "                       PrintScreen writes dorvane-NNNN.png here\n"
           "  --terminal           half-block characters in this terminal (the default\n"
           "                       without a display), in as many colours as it has\n"
           "  --headless           no output, virtual time, as fast as the CPU allows;\n"
           "                       needs --key-after-frames, as nothing else can end it\n"
           "  --key-after-frames N\n"
           "                       a key press after frame N\n"
           "  --volume PERCENT     the music's loudness, 0 (silent) to 100 (the default)\n"
           "  --no-sound-card      a machine without a Sound Blaster: no music\n"
           "  --screenshot FILE.png\n"
           "                       the last frame shown in mode 13h, as a PNG\n"
           "  --record-audio FILE.wav\n"
           "                       the music into a WAV file instead of the speakers\n"
           "  --record-video FILE.gif|FILE.webp\n"
           "                       the frames shown, as an animated GIF or WebP, with\n"
           "                       their timing\n"
           "  --vsync              in the window, frames at the display's refresh rate\n"
           "                       instead of the VGA's 70.086 Hz: smooth text on a\n"
           "                       60 Hz display, which shows every 7th frame twice\n"
           "                       otherwise; the text then moves at the display's\n"
           "                       rate, the music keeps its tempo. Leave it off for\n"
           "                       the speed of the original, or on a 70 Hz display\n"
           "  --drive DIR          the folder DOS sees as its current directory, where\n"
           "                       the intro reads dorvane.exe and tolvu.mod (default:\n"
           "                       this folder if it holds dorvane.exe, else the\n"
           "                       program's own folder if it does, else the installed\n"
           "                       data folder)\n"
           "  -h, --help           this text\n"
           "  --version            the version\n";
}

// DORVANE_VERSION has to be a string literal, because the compiler joins it with the literals
// around it.
std::string Version() {
    return "dorvane " DORVANE_VERSION "\n"
           "Copyright (C) 2026 the dorvane authors.\n"
           "Free software under the MIT licence (the file LICENSE, installed as\n"
           "/usr/share/doc/dorvane/copyright): there is NO WARRANTY.\n";
}

}  // namespace host
