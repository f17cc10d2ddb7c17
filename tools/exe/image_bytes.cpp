// Where a DOS image's bytes go, from its link map:
//   image_bytes LINK.map [--files]
// one line a section in the image (bytes, area, name), largest first, or
// with --files one line a source file; then the areas' totals.
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "intro/load_picture.h"
#include "tools/exe/exe_image.h"
#include "tools/exe/link_map.h"

namespace {

// A printed line of the listing; with --files its bytes grow as more sections of the same source
// turn up, and its area is that of the first one.
struct Row {
    uint32_t bytes;
    link_map::Area area;
    std::string name;
};

// "CMakeFiles/dos_runtime.dir/src/player/mixer.cpp.obj" -> "player/mixer.cpp"
std::string SourceOf(const std::string& object) {
    // Without ".obj" rfind gives npos and substr keeps the whole path.
    std::string source = object.substr(0, object.rfind(".obj"));
    const size_t file = source.rfind('/');
    // For a slash at 0, file - 1 would wrap round to npos and search the whole string again.
    const size_t folder = file == std::string::npos || file == 0 ? std::string::npos : source.rfind('/', file - 1);
    if (folder != std::string::npos) source = source.substr(folder + 1);
    // Only the last folder and the file name are left here, so a source under machines/dos needs
    // its upper folder put back.
    return source.starts_with("dos/") ? "machines/" + source : source;
}

}  // namespace

int main(int argc, char** argv) {
    const bool byFile = argc == 3 && std::string(argv[2]) == "--files";
    if (argc != 2 && !byFile) {
        std::fprintf(stderr, "usage: image_bytes LINK.map [--files]\n");
        return 64;
    }
    const auto map = link_map::ReadLinkMapFile(argv[1]);
    if (!map || !map->symbols.contains("__image_end")) {
        std::fprintf(stderr, "image_bytes: %s is no link map of a DOS image\n", argv[1]);
        return 1;
    }
    const uint32_t image = map->symbols.at("__image_end");
    std::vector<Row> rows;
    std::map<std::string, size_t> fileRows;
    for (const link_map::Section& section : map->sections) {
        // CountImage skips the same sections, so rows and totals agree: empty ones, those at or
        // past the image's end, and fill, which has no object.
        if (section.size == 0 || section.address >= image || section.object.empty()) continue;
        const link_map::Area area = link_map::AreaOf(section.object);
        if (!byFile) {
            rows.push_back({section.size, area, link_map::SectionSymbol(section)});
            continue;
        }
        // rows.size() is the index a new row will get; for a source seen before, emplace keeps the
        // old index. Indices hold while rows grows, but not after the sort below.
        const auto [at, added] = fileRows.emplace(SourceOf(section.object), rows.size());
        if (added) rows.push_back({0, area, at->first});
        rows[at->second].bytes += section.size;
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.bytes > b.bytes; });
    for (const Row& row : rows) std::printf("%6u  %-7s %s\n", row.bytes, link_map::AreaName(row.area), row.name.c_str());
    std::printf("%s\n", exe::DescribeBudget(link_map::CountImage(*map, image), PictureOffset).c_str());
    return 0;
}
