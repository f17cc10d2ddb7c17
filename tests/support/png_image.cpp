/*
 * Decodes a PNG file through libpng's simplified API into packed 8-bit RGB; a failure at either
 * step gives an empty image, not an error.
 */
#include "support/png_image.h"

#include <png.h>

namespace support {

RgbImage ReadPng(const std::string& path) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return {};
    png.format = PNG_FORMAT_RGB;
    RgbImage image{int(png.width), int(png.height), std::vector<uint8_t>(PNG_IMAGE_SIZE(png))};
    if (!png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr)) return {};
    return image;
}

}  // namespace support
