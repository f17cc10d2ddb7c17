/*
 * Probes an output path and saves a shown frame as a PNG through libpng's simplified API; both
 * functions report failure by returning false.
 */
#include "platform/host/program/screenshot.h"

#include <png.h>

#include <cstdio>
#include <filesystem>

#include "screen/screen.h"

namespace host {

bool CanWrite(const std::string& path) {
    std::error_code error;
    const bool existed = std::filesystem::exists(path, error);
    // Append mode creates a missing file but leaves an existing one's contents alone, so the probe
    // destroys nothing.
    std::FILE* file = std::fopen(path.c_str(), "ab");
    if (!file) return false;
    std::fclose(file);
    if (!existed) std::filesystem::remove(path, error);
    return true;
}

bool WriteScreenshot(const ShownFrame& frame, const std::string& path) {
    const std::vector<uint8_t> rgb = frame.Rgb();
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = ScreenWidth;
    image.height = ScreenHeight;
    image.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

}  // namespace host
