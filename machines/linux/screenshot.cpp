/*
 * Encodes a shown frame as PNG straight into an output file's stream, and commits the file only
 * once libpng has written all of it.
 */
#include "machines/linux/screenshot.h"

#include <png.h>

#include <cerrno>
#include <cstring>

#include "hardware/vga_registers.h"

namespace host {

bool WriteScreenshot(const pc::ShownFrame& frame, OutputFile& file) {
    const std::vector<uint8_t> rgb = frame.Rgb();
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = vga::ScreenWidth;
    image.height = vga::ScreenHeight;
    image.format = PNG_FORMAT_RGB;
    if (!file.Stream()) return false;
    // Cleared so that an older error is not taken for this write's; without a stream error
    // libpng's own message is the reason.
    errno = 0;
    if (png_image_write_to_stdio(&image, file.Stream(), 0, rgb.data(), 0, nullptr) == 0) {
        file.Abandon(std::ferror(file.Stream()) && errno ? std::strerror(errno) : image.message);
        return false;
    }
    return file.Commit();
}

bool WriteScreenshot(const pc::ShownFrame& frame, const std::string& path) {
    OutputFile file(path);
    return WriteScreenshot(frame, file);
}

}  // namespace host
