// The machine as the intro sees it, and the intro as a machine starts it.
// Freestanding: machines/dos/ and machines/pc/ each implement every machine
// function declared here; the random generator is the intro's own
// (intro/random.cpp), over the clock seed each machine reads.
#pragma once

#include <stdint.h>

#include "hardware/real_mode.h"
#include "hardware/vga_registers.h"

// A length-prefixed text: `length` characters (0-255) follow in `chars`.
struct ScrollText {
    uint8_t length;
    char chars[255];
};
static_assert(sizeof(ScrollText) == 256, "the characters right after the length");

// A text whose characters never change: its length and exactly those
// characters, no room to spare (in the DOS image, every byte counts).
template <unsigned Length>
struct FixedText {
    static_assert(Length <= 255, "a text holds at most 255 characters");
    uint8_t length;
    char chars[Length];
};

// Either text as it is stored, its length byte and then its characters:
// what reads a text reads it through this, whichever of the two holds it.
class TextView {
public:
    TextView(const ScrollText& text) : bytes(reinterpret_cast<const uint8_t*>(&text)) {}
    template <unsigned Characters>
    TextView(const FixedText<Characters>& text) : bytes(reinterpret_cast<const uint8_t*>(&text)) {
        static_assert(sizeof text == Characters + 1, "the characters right after the length");
    }
    uint8_t Length() const { return bytes[0]; }
    const char* Chars() const { return reinterpret_cast<const char*>(bytes + 1); }

private:
    const uint8_t* bytes;
};

// Builds a ScrollText from pieces at compile time; the pieces must add up to
// at most 255 characters.
template <unsigned... Sizes>
constexpr ScrollText MakeText(const char (&... pieces)[Sizes]) {
    ScrollText text{};
    auto append = [&text](const char* piece, unsigned size) {
        for (unsigned i = 0; i + 1 < size; ++i) text.chars[text.length++] = piece[i];
    };
    (append(pieces, Sizes), ...);
    return text;
}

// The same pieces as a FixedText of their length.
template <unsigned... Sizes>
constexpr FixedText<((Sizes - 1) + ...)> MakeFixedText(const char (&... pieces)[Sizes]) {
    const ScrollText text = MakeText(pieces...);
    FixedText<((Sizes - 1) + ...)> fixed{text.length, {}};
    for (unsigned i = 0; i < text.length; ++i) fixed.chars[i] = text.chars[i];
    return fixed;
}

// The intro's one sequence, from start-up to exit: each machine calls it once.
[[noreturn]] void RunIntro();

// The files the intro reads from the machine's current directory: its
// picture is appended to its own executable, its music beside it.
constexpr char ExecutableFileName[] = "dorvane.exe";
constexpr char ModuleFileName[] = "tolvu.mod";

// Start-up of the run-time library: interrupt vectors saved and handlers set.
void StartPlatform();

// Ends the program with `code`; every exit path restores the saved vectors.
[[noreturn]] void ExitProgram(uint8_t code);

// I/O ports.
uint8_t PortIn(uint16_t port);
void PortOut(uint16_t port, uint8_t value);

// Conventional memory.
uint8_t ReadFarByte(FarPtr address);
uint16_t ReadFarWord(FarPtr address);

// The frame buffer at A000:0000.
uint8_t ReadVideo(uint16_t offset);
void WriteVideo(uint16_t offset, uint8_t colour);
// Copies `count` bytes from `source` to `target` in ascending order: what a
// copy one byte at a time gives when `target` lies below `source` or apart
// from its bytes (the band's shift). Neither end wraps the segment.
void CopyVideo(uint16_t target, uint16_t source, uint16_t count);

// Video BIOS, interrupt 10h.
using vga::GraphicsMode;
using vga::TextMode;
void SetVideoMode(uint8_t mode);
void SetDisplayRefresh(bool enabled);
// Loads `count` colour registers from `first` on from 3-byte entries of `table`.
void SetDacRegisters(uint16_t first, uint16_t count, const uint8_t* table);

// Keyboard BIOS, interrupt 16h: whether a key waits; it stays in the buffer.
bool KeyWaiting();

// Random numbers: seeded once from the DOS clock; Random(n) is in 0 .. n-1.
void Randomize();
uint16_t Random(uint16_t range);
// The seed, read from the DOS clock (int 21h AH=2Ch: CX = hour and minute,
// DX = second and hundredths) as CX << 16 | DX.
uint32_t ReadClockSeed();

// DOS files, read-only, in bytes. Every call that fails ends the program with
// the run-time error report and the error number as exit code.
struct DosFile {
    uint16_t handle;
};
void OpenFile(DosFile& file, TextView name);
void SeekFile(DosFile& file, uint32_t position);
// Reads up to `count` bytes; returns how many arrived (0 at the end).
uint16_t ReadBlock(DosFile& file, void* buffer, uint16_t count);
// Reads exactly `count` bytes; fewer is run-time error 100.
void ReadExact(DosFile& file, void* buffer, uint16_t count);
uint32_t FileSize(DosFile& file);
void CloseFile(DosFile& file);
