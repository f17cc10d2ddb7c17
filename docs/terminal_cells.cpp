// The terminal view's cells for a frame, as the view draws them in 24-bit
// colour in a terminal of COLUMNS x ROWS: the picture's place, then each row
// of cells as top/bottom colours (RRGGBB/RRGGBB), for terminal_picture.py.
//   terminal_cells FRAME.png COLUMNS ROWS
#include <cstdio>
#include <string>

#include "support/png_image.h"
#include "machines/linux/terminal.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: terminal_cells FRAME.png COLUMNS ROWS\n");
        return 64;
    }
    const support::RgbImage frame = support::ReadPng(argv[1]);
    if (frame.width != 320 || frame.height != 200) {
        std::fprintf(stderr, "terminal_cells: cannot read %s\n", argv[1]);
        return 66;
    }
    const host::PictureCells fit = host::FitPicture(std::stoi(argv[2]), std::stoi(argv[3]));
    const auto cells = host::ScaleToCells(frame.rgb.data(), fit.columns, fit.rows);
    std::printf("%d %d %d %d\n", fit.columns, fit.rows, fit.left, fit.top);
    for (int row = 0; row < fit.rows; ++row)
        for (int column = 0; column < fit.columns; ++column) {
            const auto& [top, bottom] = cells[static_cast<size_t>(row * fit.columns + column)];
            std::printf("%02x%02x%02x/%02x%02x%02x%c", top.r, top.g, top.b, bottom.r, bottom.g, bottom.b,
                        column + 1 == fit.columns ? '\n' : ' ');
        }
}
