#include "intro/load_picture.h"

#include "intro/pcx_format.h"
#include "hardware/vga_registers.h"
#include "intro/screen.h"

namespace {
using namespace pcx;

constexpr uint16_t BlockSize = 2048;
constexpr uint32_t PaletteFromEnd = 1 + PaletteSize;  // the marker and the palette
constexpr uint16_t PaletteRead = PaletteSize;         // the marker and entries 0-254, and two bytes of 255
constexpr uint16_t PictureColours = 255;  // register 255 is never loaded

// Static: the DOS program's stack is small.
uint8_t Block[BlockSize];

// Window extent in the picture's own 16-bit arithmetic: max - min + 1.
uint16_t Extent(const uint8_t* minimum, const uint8_t* maximum) {
    return uint16_t((maximum[1] - minimum[1]) * 256 + maximum[0] - minimum[0] + 1);
}

// Where the next pixel goes: rows of `width` pixels from the top-left corner;
// pixels off the screen are decoded but not drawn.
struct Cursor {
    uint16_t width;
    uint16_t column;
    uint16_t row;
    void Put(uint8_t colour) {
        if (column < ScreenWidth && row < ScreenHeight) PutPixel(column, row, colour);
        if (++column == width) {
            column = 0;
            ++row;
        }
    }
};

void LoadPalette() {
    if (Block[0] != PaletteMarker) return;
    uint8_t* table = Block + 1;
    for (uint16_t i = 0; i < PictureColours * 3; ++i) table[i] = vga::NarrowLevel(table[i]);
    SetDacBlock(0, PictureColours, table);
}
}  // namespace

void LoadPicture(TextView name) {
    DisplayOff();
    DosFile file;
    OpenFile(file, name);
    SeekFile(file, PictureOffset);
    if (ReadBlock(file, Block, HeaderSize) == HeaderSize && Block[ManufacturerField] == Manufacturer &&
        Block[BitsPerPixelField] == BitsPerPixel) {
        Cursor cursor = {Extent(&Block[WindowMinXField], &Block[WindowMaxXField]), 0, 0};
        const uint16_t endRow = Extent(&Block[WindowMinYField], &Block[WindowMaxYField]);
        // Its colours black until its palette comes: a display that ignores
        // the blank (as DOSBox does) shows nothing of the drawing either.
        for (uint16_t i = 0; i < PictureColours * 3; ++i) Block[i] = 0;
        SetDacBlock(0, PictureColours, Block);
        uint8_t pending = 0;  // a count byte whose colour is still to come
        uint16_t got;
        do {
            got = ReadBlock(file, Block, BlockSize);
            for (uint16_t index = 0; index < got && cursor.row < endRow; ++index) {
                const uint8_t byte = Block[index];
                if (pending != 0) {
                    for (uint8_t count = pending & CountBits; count != 0 && cursor.row < endRow; --count)
                        cursor.Put(byte);
                    pending = 0;
                } else if ((byte & CountFlags) == CountFlags) {
                    pending = byte;
                } else {
                    cursor.Put(byte);
                }
            }
        } while (got != 0 && cursor.row < endRow);
        SeekFile(file, FileSize(file) - PaletteFromEnd);
        ReadExact(file, Block, PaletteRead);
        LoadPalette();
    }
    CloseFile(file);
    DisplayOn();
}
