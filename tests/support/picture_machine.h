// A virtual PC in mode 13h with a folder of its own, where a test puts the
// intro's executable: program bytes up to PictureOffset, then a picture file.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "support/host_machine.h"
#include "intro/load_picture.h"
#include "intro/screen.h"

class PictureMachine : public HostMachine {
protected:
    static constexpr uint8_t Untouched = 0x55;     // every pixel before the load
    static constexpr uint8_t ProgramFiller = 0xAA;  // the bytes before the picture
    using Registers = std::array<std::array<uint8_t, 3>, 256>;

    PictureMachine() {
        machine.vga.SetMode(GraphicsMode);
        std::fill_n(machine.memory.Video(), pc::Memory::VideoSize, Untouched);
        for (int i = 0; i < 256; ++i)
            machine.vga.SetDac(i, {uint8_t(i & 63), uint8_t(63 - (i & 63)), uint8_t(i >> 2)});
        before = machine.vga.Dac();
    }

    void WriteExecutable(const std::vector<uint8_t>& picture) {
        std::vector<uint8_t> file(PictureOffset + picture.size(), ProgramFiller);
        std::ranges::copy(picture, file.begin() + PictureOffset);
        WriteFile("dorvane.exe", file);
    }

    // Loads the picture; the executable is closed again on every path that returns.
    void Load() {
        LoadPicture(MakeText("dorvane.exe"));
        EXPECT_EQ(machine.files.OpenCount(), 0);
    }

    uint8_t Pixel(uint16_t x, uint16_t y) { return machine.memory.Video()[y * ScreenWidth + x]; }

    Registers before;  // the colour registers before the load
};
