#include "platform/host/program/host_program.h"

#include <cstdio>
#include <memory>
#include <stdexcept>

#include "core/intro.h"
#include "platform/host/ctrl_c.h"
#include "platform/host/machine.h"
#include "platform/host/program/command_line.h"
#include "platform/host/program/screenshot.h"
#include "platform/host/program/terminal.h"
#include "platform/host/program/window.h"

namespace host {
namespace {

std::unique_ptr<FrontEnd> StartFrontEnd(FrontEndChoice choice) {
    if (choice == FrontEndChoice::Automatic)
        choice = DisplayAvailable() ? FrontEndChoice::Window : FrontEndChoice::Terminal;
    switch (choice) {
        case FrontEndChoice::Window:
            return std::make_unique<Window>();
        case FrontEndChoice::Terminal:
            return std::make_unique<Terminal>();
        default:
            return nullptr;
    }
}

std::unique_ptr<Clock> ClockFor(FrontEndChoice choice) {
    if (choice == FrontEndChoice::Headless) return std::make_unique<VirtualClock>();
    return std::make_unique<RealClock>();
}

int RunMachine(const Options& options) {
    std::unique_ptr<FrontEnd> frontEnd;
    try {
        frontEnd = StartFrontEnd(options.frontEnd);
    } catch (const std::runtime_error& error) {
        std::fprintf(stderr, "dorvane: %s\n", error.what());
        return UnavailableExitCode;
    }
    Machine machine(ClockFor(options.frontEnd));
    if (frontEnd) machine.Connect(*frontEnd);
    if (options.keyAfterFrames) {
        machine.vga.onRetrace = [&machine, frame = *options.keyAfterFrames](uint64_t shown) {
            if (shown == frame) machine.keyboard.Push(Keyboard::Space);
        };
    }
    Attach(machine);
    InstallCtrlCHandler();
    int code = 0;
    try {
        RunIntro();
    } catch (const ProgramExit& exit) {
        code = exit.code;
    }
    frontEnd.reset();  // the terminal is ours again before the program's output
    std::fwrite(machine.output.data(), 1, machine.output.size(), stdout);
    std::fflush(stdout);
    if (!options.screenshot.empty()) {
        if (!machine.vga.hasShownFrame) {
            std::fprintf(stderr, "dorvane: no frame was shown in mode 13h for %s\n",
                         options.screenshot.c_str());
            return ScreenshotExitCode;
        }
        if (!WriteScreenshot(machine.vga.shown, options.screenshot)) {
            std::fprintf(stderr, "dorvane: cannot write %s\n", options.screenshot.c_str());
            return ScreenshotExitCode;
        }
    }
    return code;
}
}  // namespace

int RunHostProgram(std::span<const char* const> arguments) {
    const ParsedCommandLine parsed = ParseCommandLine(arguments);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "dorvane: %s (see dorvane --help)\n", parsed.error.c_str());
        return UsageExitCode;
    }
    if (parsed.options.help) {
        std::fputs(Usage().c_str(), stdout);
        return 0;
    }
    if (!parsed.options.screenshot.empty() && !CanWrite(parsed.options.screenshot)) {
        std::fprintf(stderr, "dorvane: cannot write the screenshot %s\n",
                     parsed.options.screenshot.c_str());
        return UsageExitCode;
    }
    return RunMachine(parsed.options);
}

}  // namespace host
