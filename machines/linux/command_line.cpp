/*
 * Turns the argument list into Options or one error message. Each long option is a row of Table,
 * and the row's index ties the parts together: LongOptions gives getopt_long 256 plus the index,
 * Row turns that number back into the row, and the row's function checks the value and stores it.
 * ParseCommandLine repeats this until the first error, --help or --version, and checks
 * combinations of options last, when all are known. The scan works through getopt's global
 * variables, so two calls must not run at the same time. Usage and Version just build text.
 */
#include "machines/linux/command_line.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

#include <getopt.h>

#include "hardware/vga_registers.h"
#include "machines/linux/file_extension.h"
#include "machines/linux/video_recorder.h"

namespace host {
namespace {

// A row of the table: a long option, --name, getopt_long's way (a unique
// abbreviation will do, --name=value or --name value).
struct Option {
    const char* name;            // without the dashes
    std::string_view valueName;  // empty for a flag
    // Takes the option into `options`; returns an error or nothing.
    std::string (*take)(Options& options, std::string_view value);
    char shortName = 0;          // -x too, if not 0
};

// Automatic means that no front end has been chosen yet, so a second, different choice is an
// error. The same choice again passes here; ParseCommandLine refuses the repeated option itself.
std::string ChooseFrontEnd(Options& options, FrontEndChoice choice) {
    if (options.frontEnd != FrontEndChoice::Automatic && options.frontEnd != choice)
        return "choose only one of --window, --terminal and --headless";
    options.frontEnd = choice;
    return {};
}

// A file name of the format `extension` (".png": FILE.png, in either case).
std::string TakeFileName(std::string& name, std::string_view value, std::string_view option,
                         std::string_view extension) {
    if (value.empty()) return std::string(option) + " needs a file name";
    // The name is stored as typed, and only after both checks, so a refused value leaves the
    // option unset.
    if (LowerExtension(std::string(value)) != extension)
        return std::string(option) + " writes FILE" + std::string(extension) + ", not '" + std::string(value) + "'";
    name = value;
    return {};
}

// A video's picture is at most this many times the frame's size each way.
constexpr int MostVideoScale = 20;

// A whole number without sign, as the whole of `value`.
std::optional<uint64_t> WholeNumber(std::string_view value) {
    uint64_t number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    // from_chars takes no sign or leading space and stops at the first character that is no digit,
    // so the end has to be compared too: "50%" stops at the '%' and is refused. A number too large
    // for 64 bits comes back as an error, not wrapped round.
    if (error != std::errc() || end != value.data() + value.size() || value.empty()) return std::nullopt;
    return number;
}

// A new option needs a row here and its lines in Usage; the getopt_long table, the duplicate check
// and the error messages follow from the row. The lambdas capture nothing, as they must to become
// plain function pointers.
constexpr std::array Table = {
    Option{"window", "", [](Options& o, std::string_view) { return ChooseFrontEnd(o, FrontEndChoice::Window); }},
    Option{"terminal", "", [](Options& o, std::string_view) { return ChooseFrontEnd(o, FrontEndChoice::Terminal); }},
    Option{"headless", "", [](Options& o, std::string_view) { return ChooseFrontEnd(o, FrontEndChoice::Headless); }},
    Option{"key-after-frames", "N",
           [](Options& o, std::string_view value) -> std::string {
               o.keyAfterFrames = WholeNumber(value);
               // Tests whether there is a number, not its value: frame 0 is accepted and stays
               // distinct from an option not given.
               if (!o.keyAfterFrames)
                   return "--key-after-frames needs a whole number of frames, not '" + std::string(value) + "'";
               return {};
           }},
    Option{"screenshot", "FILE.png",
           [](Options& o, std::string_view value) { return TakeFileName(o.screenshot, value, "--screenshot", ".png"); }},
    Option{"no-sound-card", "", [](Options& o, std::string_view) -> std::string {
               o.soundCard = false;
               return {};
           }},
    Option{"volume", "PERCENT",
           [](Options& o, std::string_view value) -> std::string {
               const std::optional<uint64_t> percent = WholeNumber(value);
               // The range is checked in 64 bits, before the cast, so a huge number cannot shrink
               // into a valid int.
               if (!percent || *percent > FullVolume)
                   return "--volume needs a percentage from 0 to 100, not '" + std::string(value) + "'";
               o.volume = static_cast<int>(*percent);
               return {};
           }},
    Option{"smooth-sound", "", [](Options& o, std::string_view) -> std::string {
               o.smoothSound = true;
               return {};
           }},
    Option{"record-audio", "FILE.wav",
           [](Options& o, std::string_view value) {
               return TakeFileName(o.recordAudio, value, "--record-audio", ".wav");
           }},
    Option{"vsync", "", [](Options& o, std::string_view) -> std::string {
               o.vsync = true;
               return {};
           }},
    Option{"record-video", "FILE",
           [](Options& o, std::string_view value) -> std::string {
               // Looks at the name alone, so a wrong format is reported while the command line is
               // read, before any frame is shown.
               if (!IsVideoFileName(std::string(value)))
                   return "--record-video writes " + VideoFileNames() + ", not '" + std::string(value) + "'";
               o.recordVideo = value;
               return {};
           }},
    Option{"video-size", "WIDTHxHEIGHT",
           [](Options& o, std::string_view value) -> std::string {
               // "640x400" splits at index 3 into 640 and 400. Without an 'x' the height is
               // missing and the value is refused; in "640x400x2" the height would be "400x2",
               // which is no whole number.
               const size_t by = value.find('x');
               const std::optional<uint64_t> width = WholeNumber(value.substr(0, by));
               const std::optional<uint64_t> height =
                   by == std::string_view::npos ? std::nullopt : WholeNumber(value.substr(by + 1));
               // The same rule serves both directions: even, and from the frame's size to 20 times
               // that. For a width of 320 the range is 320 to 6400, for a height of 200 it is 200
               // to 4000.
               const auto fits = [](std::optional<uint64_t> size, uint64_t least) {
                   return size && *size >= least && *size <= least * MostVideoScale && *size % 2 == 0;
               };
               if (!fits(width, vga::ScreenWidth) || !fits(height, vga::ScreenHeight))
                   return "--video-size needs WIDTHxHEIGHT, even numbers from 320x200 to " +
                          std::to_string(vga::ScreenWidth * MostVideoScale) + "x" +
                          std::to_string(vga::ScreenHeight * MostVideoScale) + ", not '" + std::string(value) + "'";
               o.videoWidth = int(*width);
               o.videoHeight = int(*height);
               return {};
           }},
    Option{"drive", "DIR",
           [](Options& o, std::string_view value) -> std::string {
               // An empty string in Options::drive means that no folder was given, so an empty
               // value cannot be let through as a choice.
               if (value.empty()) return "--drive needs a folder";
               o.drive = value;
               return {};
           }},
    Option{"help", "",
           [](Options& o, std::string_view) -> std::string {
               o.help = true;
               return {};
           },
           'h'},
    Option{"version", "", [](Options& o, std::string_view) -> std::string {
               o.version = true;
               return {};
           }},
};

// getopt_long's table: each row's value is 256 + its index, above every
// short option's character.
constexpr int FirstLongValue = 256;

// Keeps Table's order, because Row finds the row from the number alone: "window" gets 256,
// "terminal" 257 and "volume", at index 6, gets 262. The null flag pointer makes getopt_long
// return that number instead of storing it.
std::vector<option> LongOptions() {
    std::vector<option> options;
    for (const Option& row : Table)
        options.push_back({row.name, row.valueName.empty() ? no_argument : required_argument, nullptr,
                           FirstLongValue + static_cast<int>(options.size())});
    // getopt_long has no count of the entries; it stops at this one, which is all zeros.
    options.push_back({});
    return options;
}

// With the one letter in Table this gives ":h". No letter is followed by a ':' of its own, so a
// short option cannot take a value.
std::string ShortOptions() {
    std::string letters = ":";  // ':' for a missing value, '?' for the rest
    for (const Option& row : Table)
        if (row.shortName) letters += row.shortName;
    return letters;
}

// Takes either kind of number getopt_long returns: 256 and up is an index into Table, anything
// below is a short option's character. Returns null when no row matches, as for an unknown letter.
const Option* Row(int value) {
    if (value >= FirstLongValue && value < FirstLongValue + static_cast<int>(Table.size()))
        return &Table[static_cast<size_t>(value - FirstLongValue)];
    const auto row = std::ranges::find(Table, value, [](const Option& o) { return int{o.shortName}; });
    // Rows without a short option hold 0 there, so looking for 0 would find the first of them; it
    // has to count as no match.
    return value == 0 || row == Table.end() ? nullptr : &*row;
}

std::string Dashed(const Option& option) { return std::string("--") + option.name; }

// What getopt_long refused in `argument` (-x, --name or --name=value): an
// unknown name, or an abbreviation of more than one.
std::string Refused(std::string_view argument) {
    if (!argument.starts_with("--")) return "unknown option '" + std::string(argument) + "'";
    // Cuts off a value: "--rec=5" gives "rec". Without an equals sign the length comes out far too
    // large, and substr stops at the end of the string.
    const std::string_view name = argument.substr(2, argument.find('=') - 2);
    std::string matches;
    int count = 0;
    for (const Option& row : Table)
        if (std::string_view(row.name).starts_with(name)) {
            // The first match follows the message's colon after a space, later ones after a comma.
            // For "--v" the list reads " --volume, --vsync, --video-size, --version".
            matches += (count++ == 0 ? " " : ", ") + Dashed(row);
        }
    if (count > 1) return "'--" + std::string(name) + "' is the start of more than one option:" + matches;
    return "unknown option '--" + std::string(name) + "'";
}

}  // namespace

// Stops at the first error, so `error` holds one message, and `options` may then be partly filled.
// The caller has to look at `error` before using them.
ParsedCommandLine ParseCommandLine(std::span<const char* const> arguments) {
    ParsedCommandLine parsed;
    // getopt_long reorders the pointers, never the strings they point at.
    std::vector<char*> argv{const_cast<char*>("dorvane")};
    for (const char* argument : arguments) argv.push_back(const_cast<char*>(argument));
    // getopt_long expects an array like main's: the program's name first and a null pointer last,
    // which argc does not count.
    argv.push_back(nullptr);
    const int argc = static_cast<int>(arguments.size() + 1);
    const std::vector<option> longOptions = LongOptions();
    const std::string shortOptions = ShortOptions();
    // One flag for each row, not for each spelling, so --vol 50 and --volume=60 count as the same
    // option.
    std::array<bool, Table.size()> given{};
    Options& options = parsed.options;
    // The position is a global that an earlier call leaves at the end of its own arguments.
    optind = 0;  // a fresh scan
    opterr = 0;  // the messages are ours
    // The first --help or --version ends the scan: it wins over what follows.
    while (parsed.error.empty() && !options.help && !options.version) {
        const int value = getopt_long(argc, argv.data(), shortOptions.c_str(), longOptions.data(), nullptr);
        // No options are left, or "--" ended them.
        if (value == -1) break;
        // For ':' and '?' the return value tells just the kind of error; optopt holds the number
        // of the option concerned, or 0 for a long name that was not recognised.
        const Option* row = Row(value == ':' || value == '?' ? optopt : value);
        // Row finds a row here: short options take no value, so one can be missing from a long
        // option only.
        if (value == ':') {
            parsed.error = Dashed(*row) + " needs " + std::string(row->valueName);
        } else if (value == '?' && row && optopt >= FirstLongValue) {
            // getopt_long knew the name but met a value on a flag, as in --vsync=1, and left the
            // flag's number in optopt.
            parsed.error = Dashed(*row) + " takes no value";
        } else if (value == '?') {
            // An unknown letter is in optopt, and has to be taken from there since it may stand
            // inside a group such as -xh. For a long name optopt is 0, and the argument refused is
            // the one just passed.
            parsed.error = Refused(optopt ? std::string{'-', static_cast<char>(optopt)} : argv[optind - 1]);
        } else if (std::exchange(given[static_cast<size_t>(row - Table.data())], true)) {
            // exchange marks the row and returns the earlier mark, so the second use is refused
            // before its value is looked at.
            parsed.error = Dashed(*row) + " given twice";
        } else {
            // optarg is null for a flag, and a string_view must not be made from a null pointer.
            parsed.error = row->take(options, optarg ? optarg : "");
        }
    }
    // Help and version skip the checks below: --headless --help is accepted although
    // --key-after-frames is missing.
    if (!parsed.error.empty() || options.help || options.version) return parsed;
    // These rules wait for the end of the scan because options may come in any order:
    // --key-after-frames may follow --headless. optind now stands at the first argument that is
    // not an option, if there is one.
    if (optind < argc)
        parsed.error = "unexpected argument '" + std::string(argv[optind]) + "': dorvane takes options only";
    else if (options.frontEnd == FrontEndChoice::Headless && !options.keyAfterFrames)
        parsed.error = "--headless needs --key-after-frames N: no key can end it otherwise";
    else if (options.videoWidth && !IsMovieFileName(options.recordVideo))
        parsed.error = "--video-size sizes a video of --record-video FILE.mkv, FILE.mp4 or FILE.webm";
    return parsed;
}

namespace {
// The VGA's refresh rate as people write it.
std::string RefreshRateText() {
    // For a floating-point value the stream's default format drops trailing zeros: 70.5 stays
    // 70.5, where std::to_string would give 70.500000.
    std::ostringstream text;
    text << vga::RefreshRate;
    return text.str();
}
}  // namespace

// Written by hand beside Table, so changes there have to be repeated here. The sizes in the text,
// such as 6400x4000, follow from MostVideoScale but are not computed; the refresh rate is.
std::string Usage() {
    return "Usage: dorvane [--window | --terminal] [--key-after-frames N] [OPTION]...\n"
           "  or:  dorvane --headless --key-after-frames N [OPTION]...\n"
           "  or:  dorvane --help | -h | --version\n"
           "The DOS intro dorvane.exe on a virtual PC of its own (a VGA, a Sound Blaster,\n"
           "a BIOS and DOS files): the picture KELP GARDENS, drifting dots, two greetings\n"
           "scrolling and the tune tolvu.mod, until a key is pressed.\n"
           "\n"
           "OPTION is --volume PERCENT, --smooth-sound, --no-sound-card, --screenshot\n"
           "FILE.png, --record-audio FILE.wav, --record-video FILE, --video-size\n"
           "WIDTHxHEIGHT, --vsync or --drive DIR. A value may also follow an equals sign\n"
           "(--volume=50), a long option may be shortened to any start that no other\n"
           "option shares (--vol 50), and -- ends the options.\n"
           "\n"
           "Options:\n"
           "  --window             an SDL2 window (the default where a display exists);\n"
           "                       Alt+Enter or F11 toggles full screen, F12 or\n"
           "                       PrintScreen writes dorvane-NNNN.png here, F9\n"
           "                       starts and ends a video of it, dorvane-NNNN.mkv\n"
           "  --terminal           half-block characters in this terminal (the default\n"
           "                       without a display), in as many colours as it has\n"
           "  --headless           no output, virtual time, as fast as the CPU allows;\n"
           "                       needs --key-after-frames, as nothing else can end it\n"
           "  --key-after-frames N\n"
           "                       a key press after frame N\n"
           "  --volume PERCENT     the music's loudness, 0 (silent) to 100 (the default)\n"
           "  --smooth-sound       the music smoother than the Sound Blaster plays it: each\n"
           "                       voice interpolated at the sound device's own rate\n"
           "                       (48000 Hz for --record-audio), in 16 bits; by default\n"
           "                       the Sound Blaster's 8-bit samples at 12000 Hz, as\n"
           "                       the DOS program plays them\n"
           "  --no-sound-card      a machine without a Sound Blaster: no music\n"
           "  --screenshot FILE.png\n"
           "                       the last frame shown in mode 13h, as a PNG\n"
           "  --record-audio FILE.wav\n"
           "                       the music into a WAV file instead of the speakers\n"
           "  --record-video FILE  the frames shown: FILE.gif or FILE.webp, an animation\n"
           "                       with their timing; FILE.mkv (lossless: ZMBV and\n"
           "                       FLAC, 320x200 shown at 4:3), FILE.mp4 (H.264 and\n"
           "                       AAC) or FILE.webm (VP9 and Opus), 1600x1200, a video\n"
           "                       at the VGA's " + RefreshRateText() + " frames a second with the music\n"
           "                       (no sound track without a card or a module); in\n"
           "                       the window it replaces the speakers, as\n"
           "                       --record-audio does\n"
           "  --video-size WIDTHxHEIGHT\n"
           "                       the picture of an .mkv, .mp4 or .webm video, even\n"
           "                       numbers up to 6400x4000, shown at 4:3; each pixel\n"
           "                       the same block where WIDTH is a multiple of 320 and\n"
           "                       HEIGHT of 200 (640x400, 1280x1200, 1600x1200,\n"
           "                       3200x2400), else some blocks a row or column larger\n"
           "  --vsync              in the window, frames at the display's refresh rate\n"
           "                       instead of the VGA's " + RefreshRateText() + " Hz: smooth text on a\n"
           "                       60 Hz display, which shows every 7th frame twice\n"
           "                       otherwise; the text then moves at the display's\n"
           "                       rate, the music keeps its tempo. Leave it off for\n"
           "                       the speed of the original, or on a 70 Hz display\n"
           "  --drive DIR          the folder DOS sees as its current directory, where\n"
           "                       the intro reads dorvane.exe and tolvu.mod (default:\n"
           "                       this folder if it holds dorvane.exe, else the\n"
           "                       program's own folder if it does, else the installed\n"
           "                       data folder)\n"
           "  -h, --help           print this help (the options, and where to report\n"
           "                       bugs) and exit, whatever follows it\n"
           "  --version            print the version and the licence and exit\n"
           "\n"
           "Report bugs to: <" DORVANE_HOME_PAGE "/issues>\n"
           "dorvane home page: <" DORVANE_HOME_PAGE ">\n";
}

// DORVANE_VERSION has to be defined as a quoted string, since the compiler joins it to the
// literals beside it.
std::string Version() {
    return "dorvane " DORVANE_VERSION "\n"
           "Copyright (C) 2026 the dorvane authors.\n"
           "Free software under the MIT licence (the file LICENSE, installed as\n"
           "/usr/share/doc/dorvane/copyright): there is NO WARRANTY.\n";
}

}  // namespace host
