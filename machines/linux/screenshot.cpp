#include "machines/linux/screenshot.h"

#include <png.h>

#include "hardware/vga_registers.h"
#include "machines/linux/output_file.h"

namespace host {

bool WriteScreenshot(const pc::ShownFrame& frame, const std::string& path) {
    const std::vector<uint8_t> rgb = frame.Rgb();
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = vga::ScreenWidth;
    image.height = vga::ScreenHeight;
    image.format = PNG_FORMAT_RGB;
    OutputFile file(path);
    return file.Stream() && png_image_write_to_stdio(&image, file.Stream(), 0, rgb.data(), 0, nullptr) != 0 &&
           file.Commit();
}

}  // namespace host
