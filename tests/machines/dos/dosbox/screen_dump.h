// The screen at one moment: DOSBox's, taken by DUMPAT at the Nth key test,
// and the host program's, taken at the same point of its run.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "dosbox_session.h"

struct ScreenDump {
    std::vector<uint8_t> pixels;   // the 64000 bytes of the frame buffer
    std::vector<uint8_t> colours;  // the 256 colour registers, red, green, blue (0-63)
};

// Batch lines that save the DOS machine's font (GLYPHS.BIN) and run
// dorvane.exe with DUMPAT to its `keyTest`th key test (SCREEN.BIN).
void AddScreenDump(dosbox::Session& session, int keyTest);

// After such a session: its screen, and the host program's at the same key
// test, run on the virtual PC from `directory` (where dorvane.exe is) with
// the DOS machine's font, so that both draw the same glyphs. Nullopt when
// the session left no screen or no font.
struct Screens {
    ScreenDump dos;
    ScreenDump host;
};
std::optional<Screens> TakenScreens(const dosbox::Session& session, int keyTest,
                                    const std::filesystem::path& directory);

// Where two screens differ, leaving the dots out: rows 0-149 are compared
// only where one of the two holds a colour of 30 or more (the dots draw and
// erase below 30). Describes the first few differences; empty when none.
std::string ScreenDifferences(const ScreenDump& dos, const ScreenDump& host);

// Colour registers that differ from IntroPalette, the first few described;
// empty when none.
std::string PaletteDifferences(const std::vector<uint8_t>& colours);
