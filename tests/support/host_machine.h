// A virtual PC on a virtual clock, attached, with a folder of its own for
// the files a test gives it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "machines/pc/machine.h"
#include "machines/pc/runtime.h"

class HostMachine : public ::testing::Test {
protected:
    explicit HostMachine(host::SoundCard card = host::SoundCard::Present)
        : machine(std::make_unique<host::VirtualClock>(), card) {
        std::string pattern = (std::filesystem::temp_directory_path() / "dorvane-host-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        machine.files.directory = folder;
        host::Attach(machine);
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
        } catch (const host::ProgramExit& exit) {
            return exit.code;
        }
        return -1;
    }

    std::filesystem::path folder;
    host::Machine machine;
};
