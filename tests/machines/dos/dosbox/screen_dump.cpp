/*
 * Produces the pair of screens that the DOSBox tests compare, and reports their differences as
 * text. The DOS side comes from files a batch session leaves behind; the host side comes from a
 * fresh virtual PC that runs the intro with the DOS font until the same key test. AddScreenDump
 * therefore goes before the session's run and TakenScreens after it, both with the same key test
 * number. The two reports return an empty string only for a match, so a dump of the wrong size
 * yields a message instead.
 */
#include "screen_dump.h"

#include <algorithm>
#include <memory>
#include <sstream>

#include <utility>

#include "hardware/bios_rom.h"
#include "intro/intro_palette.h"
#include "intro/screen.h"
#include "machines/linux/engine_player.h"
#include "support/open_machine.h"

namespace {
constexpr std::size_t ScreenBytes = pc::Memory::VideoSize;
constexpr std::size_t ColourBytes = 256 * 3;
constexpr unsigned DotRows = 150;
constexpr uint8_t FirstPictureColour = 30;
constexpr uint16_t TypedKey = 0x2d78;  // the key DUMPAT types
constexpr int DifferencesShown = 5;
constexpr std::size_t GlyphTableBytes = 128 * 8;  // GLYPHS's file: codes 0-127, then 128-255
constexpr FarPtr HighGlyphsEntry = VectorEntry(bios::HighGlyphsVector);
constexpr uint64_t FramesACharacter = 8;  // the scroller's key tests come this many frames apart

// The DOS machine's font in place of the virtual PC's own.
void InstallGlyphs(pc::Memory& memory, const std::vector<uint8_t>& glyphs) {
    // The upper half of the font is found through its interrupt vector, offset word first and
    // segment word two bytes on, so the vector must be set up before this runs.
    const FarPtr high = {memory.Word(HighGlyphsEntry),
                         memory.Word({HighGlyphsEntry.offset + 2, HighGlyphsEntry.segment})};
    // There is no bounds check here: TakenScreens has made sure that both halves are present. Code
    // 128 starts at byte 1024 of the file.
    for (std::size_t i = 0; i < GlyphTableBytes; ++i) {
        memory.Byte(Linear(bios::RomGlyphs) + i) = glyphs[i];
        memory.Byte(Linear(high) + i) = glyphs[GlyphTableBytes + i];
    }
}

std::optional<ScreenDump> ParseScreenDump(const std::vector<uint8_t>& bytes) {
    // Exactly 64000 + 768 bytes; a missing file arrives as an empty vector and fails here too.
    if (bytes.size() != ScreenBytes + ColourBytes) return std::nullopt;
    return ScreenDump{{bytes.begin(), bytes.begin() + ScreenBytes}, {bytes.begin() + ScreenBytes, bytes.end()}};
}

// The intro on the virtual PC: at its `keyTest`th key test the screen is
// taken and a key typed, so the intro ends as under DUMPAT. The key tests
// come at the end of each character, right after its last frame.
class DumpAtKeyTest : public pc::FrontEnd {
public:
    DumpAtKeyTest(OpenMachine& machine, uint64_t keyTest, ScreenDump& dump)
        : machine_(machine), keyTest_(keyTest), dump_(dump) {}
    void ShowFrame(const pc::ShownFrame&, uint64_t framesShown) override {
        // Key test 40 means frame 320. The colours below are appended, not replaced, so the dump
        // must be taken only once.
        if (framesShown != keyTest_ * FramesACharacter) return;
        const uint8_t* video = machine_.memory.Video();
        dump_.pixels.assign(video, video + ScreenBytes);
        for (const auto& entry : machine_.vga.Dac()) dump_.colours.insert(dump_.colours.end(), entry.begin(), entry.end());
        typed_ = true;
    }
    std::optional<uint16_t> NextKey() override {
        // The exchange clears the flag, so the key is handed over once per dump.
        if (!std::exchange(typed_, false)) return std::nullopt;
        return TypedKey;
    }

private:
    OpenMachine& machine_;
    uint64_t keyTest_;
    ScreenDump& dump_;
    bool typed_ = false;
};

ScreenDump HostScreenAtKeyTest(uint64_t keyTest, const std::filesystem::path& directory,
                               const std::vector<uint8_t>& glyphs) {
    OpenMachine machine(std::make_unique<pc::VirtualClock>(), pc::SoundCard::Present,
                        std::make_unique<host::EnginePlayer>());
    // Folder, font and front end must all be in place before Run, which returns only when the
    // intro has ended.
    machine.files.SetDirectory(directory);
    InstallGlyphs(machine.memory, glyphs);
    ScreenDump dump;
    DumpAtKeyTest frontEnd(machine, keyTest, dump);
    machine.Connect(frontEnd);
    machine.Run(RunIntro);  // every run ends so
    return dump;
}

}  // namespace

std::string ScreenDifferences(const ScreenDump& dos, const ScreenDump& host) {
    if (dos.pixels.size() != ScreenBytes || host.pixels.size() != ScreenBytes) return "no screen taken";
    std::ostringstream report;
    int count = 0;
    for (std::size_t offset = 0; offset < ScreenBytes; ++offset) {
        const uint8_t a = dos.pixels[offset], b = host.pixels[offset];
        const unsigned row = offset / ScreenWidth;
        // One side at 30 or above is enough: 30 against 5 is compared, 12 against 7 is skipped.
        // Offset 48000 is row 150, where every pixel starts to count.
        const bool compared = row >= DotRows || a >= FirstPictureColour || b >= FirstPictureColour;
        if (!compared || a == b) continue;
        // Counting goes on past the limit, so eight differences give five lines and a total of 8.
        if (count++ < DifferencesShown)
            report << "(" << offset % ScreenWidth << ", " << row << "): DOS " << int(a) << ", host " << int(b) << "\n";
    }
    if (count > DifferencesShown) report << "... " << count << " pixels in all\n";
    return report.str();
}

void AddScreenDump(dosbox::Session& session, int keyTest) {
    session.Line("GLYPHS GLYPHS.BIN");
    session.Line("DUMPAT " + std::to_string(keyTest) + " DORVANE.EXE");
}

std::optional<Screens> TakenScreens(const dosbox::Session& session, int keyTest,
                                    const std::filesystem::path& directory) {
    const auto dos = ParseScreenDump(session.Bytes("SCREEN.BIN").value_or(std::vector<uint8_t>{}));
    const auto glyphs = session.Bytes("GLYPHS.BIN");
    // Checked before the host run, because InstallGlyphs indexes the font unchecked.
    if (!dos || !glyphs || glyphs->size() != 2 * GlyphTableBytes) return std::nullopt;
    return Screens{*dos, HostScreenAtKeyTest(keyTest, directory, *glyphs)};
}

std::string PaletteDifferences(const std::vector<uint8_t>& colours) {
    if (colours.size() != ColourBytes) return "no colour registers taken";
    std::ostringstream report;
    int count = 0;
    // Only the first PaletteEntries registers are compared; entry 10 is bytes 30 to 32 on both
    // sides.
    for (std::size_t entry = 0; entry < PaletteEntries; ++entry) {
        const uint8_t* got = &colours[entry * 3];
        const uint8_t* wanted = &IntroPalette[entry * 3];
        if (std::equal(got, got + 3, wanted)) continue;
        if (count++ < DifferencesShown)
            report << "register " << entry << ": " << int(got[0]) << ", " << int(got[1]) << ", " << int(got[2])
                   << " instead of " << int(wanted[0]) << ", " << int(wanted[1]) << ", " << int(wanted[2]) << "\n";
    }
    if (count > DifferencesShown) report << "... " << count << " registers in all\n";
    return report.str();
}
