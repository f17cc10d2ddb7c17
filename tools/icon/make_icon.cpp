// Draws the program's icon from the picture's letters and an icon scene and
// writes it SIZE pixels square as a PNG file, or as C++ source for the window:
//   make_icon LETTERS SCENE SIZE OUTPUT.png|OUTPUT.cpp
#include <png.h>

#include <cstdio>
#include <exception>
#include <fstream>
#include <stdexcept>
#include <string>

#include "tools/icon/icon_art.h"

namespace {

void WritePng(const icon::RgbaImage& image, const std::string& path) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(image.width);
    png.height = png_uint_32(image.height);
    png.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&png, path.c_str(), 0, image.rgba.data(), 0, nullptr))
        throw std::runtime_error(path + ": cannot be written");
}

// The pixels as the definitions machines/linux/window_icon.h declares.
void WriteSource(const icon::RgbaImage& image, const std::string& path) {
    std::ofstream out(path);
    out << "// Written by tools/icon/make_icon from assets/icon/: do not edit.\n"
           "#include \"machines/linux/window_icon.h\"\n\n"
           "namespace host {\n"
           "const int WindowIconSize = "
        << image.width << ";\nconst uint8_t WindowIconPixels[] = {";
    for (size_t i = 0; i < image.rgba.size(); ++i) out << (i % 16 ? " " : "\n    ") << int(image.rgba[i]) << ",";
    out << "\n};\n}  // namespace host\n";
    if (!out.flush()) throw std::runtime_error(path + ": cannot be written");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s LETTERS SCENE SIZE OUTPUT.png|OUTPUT.cpp\n", argv[0]);
        return 64;
    }
    try {
        const icon::RgbaImage master = icon::DrawMaster(picture::ReadSources(argv[1], argv[2]));
        const int size = std::stoi(argv[3]);
        const icon::RgbaImage image = size == icon::MasterSize ? master : icon::ScaleDown(master, size);
        const std::string output = argv[4];
        if (output.ends_with(".cpp"))
            WriteSource(image, output);
        else
            WritePng(image, output);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_icon: %s\n", error.what());
        return 1;
    }
    return 0;
}
