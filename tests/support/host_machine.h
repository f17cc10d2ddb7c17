// A virtual PC on a virtual clock, attached, with our engine as its module
// player (playing into nothing), a test front end connected, and a folder
// of its own for the files a test gives it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "machines/linux/engine_player.h"
#include "support/open_machine.h"
#include "machines/pc/runtime.h"
#include "support/test_front_end.h"

class HostMachine : public ::testing::Test {
protected:
    explicit HostMachine(pc::SoundCard card = pc::SoundCard::Present,
                         std::unique_ptr<host::EnginePlayer> engine = std::make_unique<host::EnginePlayer>())
        : machine(std::make_unique<pc::VirtualClock>(), card, std::move(engine)),
          player(static_cast<host::EnginePlayer&>(machine.Player())) {
        std::string pattern = (std::filesystem::temp_directory_path() / "dorvane-host-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        machine.files.SetDirectory(folder);
        machine.Connect(frontEnd);
        pc::Attach(machine);
    }
    ~HostMachine() override { std::filesystem::remove_all(folder); }

    void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::filesystem::create_directories((folder / name).parent_path());
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    double Now() const { return machine.clock->Now(); }

    // Runs `call`; returns the exit code it ended the program with, or -1.
    static int ExitCodeOf(const std::function<void()>& call) {
        try {
            call();
        } catch (const pc::ProgramExit& exit) {
            return exit.code;
        }
        return -1;
    }

    std::filesystem::path folder;
    TestFrontEnd frontEnd;
    OpenMachine machine;
    host::EnginePlayer& player;  // the machine's
};

// A machine as tests build their own: a virtual clock starting
// `startOfDay` seconds after midnight, our engine, no front end.
struct TestMachine : OpenMachine {
    explicit TestMachine(double startOfDay = 0, pc::SoundCard card = pc::SoundCard::Present)
        : OpenMachine(std::make_unique<pc::VirtualClock>(startOfDay), card, std::make_unique<host::EnginePlayer>()) {}
    explicit TestMachine(pc::SoundCard card) : TestMachine(0, card) {}
};
