/*
 * Builds a PCX file in memory: the header, the run-length coded rows, then a marker and the
 * 256-colour palette. Encode joins the parts, whose order is fixed by the format.
 */
#include "tools/picture/pcx.h"

#include "hardware/text_colours.h"
#include "hardware/vga_registers.h"

namespace pcx {
namespace {

// Low byte first, whatever the byte order of the machine that runs the tool.
void PutWord(uint8_t* at, uint16_t value) {
    at[0] = uint8_t(value);
    at[1] = uint8_t(value >> 8);
}


}  // namespace

Image Blank(uint16_t width, uint16_t height) {
    return Image{width, height, std::vector<uint8_t>(std::size_t(width) * height, 0)};
}

std::array<uint8_t, HeaderSize> Header(uint16_t width, uint16_t height) {
    std::array<uint8_t, HeaderSize> header{};
    header[ManufacturerField] = Manufacturer;
    header[VersionField] = Version;
    header[EncodingField] = RunLengthEncoding;
    header[BitsPerPixelField] = BitsPerPixel;
    // The window's maximum is the last pixel, not the size: a width of 320 gives 319.
    PutWord(&header[WindowMaxXField], uint16_t(width - 1));
    PutWord(&header[WindowMaxYField], uint16_t(height - 1));
    PutWord(&header[HorizontalDpiField], width);
    PutWord(&header[VerticalDpiField], height);
    // The 16-colour palette: the text-mode colours.
    for (int colour = 0; colour < vga::TextColourCount; ++colour)
        for (int component = 0; component < 3; ++component)
            header[ColourMapField + colour * 3 + component] = vga::WidenLevel(vga::TextColours[colour][component]);
    header[PlanesField] = 1;
    // A row takes exactly its width in bytes, which matches EncodeRows adding no padding.
    PutWord(&header[BytesPerLineField], width);
    return header;
}

std::vector<uint8_t> EncodeRows(const Image& image) {
    std::vector<uint8_t> data;
    for (uint16_t y = 0; y < image.height; ++y) {
        for (uint16_t x = 0; x < image.width;) {
            const uint8_t colour = image.At(x, y);
            uint16_t run = 1;
            while (x + run < image.width && run < LongestRun && image.At(x + run, y) == colour) ++run;
            // Five pixels of 07h become C5h 07h and a single 07h stays one byte. A single C8h must
            // become C1h C8h, or a decoder would take it for a count.
            if (run > 1 || (colour & CountFlags) == CountFlags) data.push_back(uint8_t(CountFlags | run));
            data.push_back(colour);
            x += run;
        }
    }
    return data;
}

std::vector<uint8_t> Encode(const Image& image, const Palette& palette) {
    const auto header = Header(image.width, image.height);
    std::vector<uint8_t> file(header.begin(), header.end());
    const auto data = EncodeRows(image);
    file.insert(file.end(), data.begin(), data.end());
    file.push_back(PaletteMarker);
    file.insert(file.end(), palette.begin(), palette.end());
    return file;
}

}  // namespace pcx
