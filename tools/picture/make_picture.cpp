// Paints the intro's picture from assets/picture/ and writes it as PCX.
//   make_picture SOURCE_FOLDER OUTPUT.pcx
#include <cstdio>
#include <exception>
#include <fstream>

#include "tools/picture/pcx.h"
#include "tools/picture/picture_art.h"
#include "tools/picture/picture_palette.h"
#include "tools/picture/picture_sources.h"

// Reads the sources, draws the picture and encodes it in memory before the output is opened, so a
// fault in the sources leaves an existing file untouched.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SOURCE_FOLDER OUTPUT.pcx\n", argv[0]);
        return 64;
    }
    try {
        const auto file = pcx::Encode(picture::DrawPicture(picture::ReadSources(argv[1])), PicturePalette());
        std::ofstream out(argv[2], std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
        // Writes are buffered, so a failure may show only at the flush; a file that did not open
        // fails here too.
        if (!out.flush()) throw std::runtime_error(std::string(argv[2]) + ": cannot be written");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_picture: %s\n", error.what());
        return 1;
    }
    return 0;
}
