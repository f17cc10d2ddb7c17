// LoadPicture of the intro's own picture on the virtual PC: 12 block reads,
// 64,000 pixels, the palette.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "support/host_machine.h"
#include "intro/load_picture.h"
#include "machines/pc/virtual_pc.h"

namespace {

void LoadPictureOfTheIntro(benchmark::State& state) {
    // mkdtemp writes the folder's real name over the six X's, so the pattern has to be a writable
    // string.
    std::string pattern = (std::filesystem::temp_directory_path() / "dorvane-bench-XXXXXX").string();
    const std::filesystem::path folder = mkdtemp(pattern.data());
    {
        std::ifstream picture(PICTURE_PCX_FILE, std::ios::binary);
        // Zero bytes fill the place of the program, because LoadPicture seeks to PictureOffset for
        // the header. The picture must end the file, since its palette is sought from the end.
        std::vector<char> file(PictureOffset, 0);
        file.insert(file.end(), std::istreambuf_iterator<char>(picture), {});
        std::ofstream(folder / "dorvane.exe", std::ios::binary).write(file.data(), std::streamsize(file.size()));
    }
    TestMachine machine;
    machine.files.SetDirectory(folder);
    pc::Attach(machine);
    machine.vga.SetMode(0x13);
    constexpr ScrollText name = MakeText("dorvane.exe");
    for (auto _ : state) {
        LoadPicture(name);
        // Reads the last of the 320 * 200 pixels, at offset 63999.
        benchmark::DoNotOptimize(machine.memory.Video()[64000 - 1]);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(LoadPictureOfTheIntro)->Unit(benchmark::kMicrosecond);

}  // namespace
