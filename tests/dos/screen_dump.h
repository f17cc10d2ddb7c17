// The screen at one moment: what DUMPAT writes on DOS, and the host program's
// screen taken at the same point of its run.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct ScreenDump {
    std::vector<uint8_t> pixels;   // the 64000 bytes of the frame buffer
    std::vector<uint8_t> colours;  // the 256 colour registers, red, green, blue (0-63)
};

// DUMPAT's file: the frame buffer, then the colour registers.
std::optional<ScreenDump> ParseScreenDump(const std::vector<uint8_t>& bytes);

// GLYPHS's file: the 8x8 glyphs of codes 0-127, then of 128-255.
constexpr std::size_t GlyphFileBytes = 2 * 128 * 8;

// Runs the intro on the virtual PC from `directory` (where dorvane.exe is),
// with `glyphs` (GlyphFileBytes) as the machine's font, so that it draws the
// same text as the DOS machine they came from.
// At its `keyTest`th key test takes the screen and puts a key into the buffer.
ScreenDump HostScreenAtKeyTest(uint64_t keyTest, const std::filesystem::path& directory,
                               const std::vector<uint8_t>& glyphs);

// Where two screens differ, leaving the dots out: rows 0-149 are compared
// only where one of the two holds a colour of 30 or more (the dots draw and
// erase below 30). Describes the first few differences; empty when none.
std::string ScreenDifferences(const ScreenDump& dos, const ScreenDump& host);
