#include "machines/linux/screenshot.h"

#include <png.h>

#include <cstdio>
#include <filesystem>

#include "hardware/vga_registers.h"

namespace host {

bool CanWrite(const std::string& path) {
    std::error_code error;
    const bool existed = std::filesystem::exists(path, error);
    std::FILE* file = std::fopen(path.c_str(), "ab");
    if (!file) return false;
    std::fclose(file);
    if (!existed) std::filesystem::remove(path, error);
    return true;
}

bool WriteScreenshot(const pc::ShownFrame& frame, const std::string& path) {
    const std::vector<uint8_t> rgb = frame.Rgb();
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = vga::ScreenWidth;
    image.height = vga::ScreenHeight;
    image.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

RgbImage ReadScreenshot(const std::string& path) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return {};
    png.format = PNG_FORMAT_RGB;
    RgbImage image{int(png.width), int(png.height), std::vector<uint8_t>(PNG_IMAGE_SIZE(png))};
    if (!png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr)) return {};
    return image;
}

}  // namespace host
